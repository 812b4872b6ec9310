#!/usr/bin/env bash
# Runs every bench of bench/ with its floor and prints the table of the
# README's Benchmarks section, each figure measured in this one run.
#
#   bash bench/run.sh BUILD_DIR [SECONDS]
#
# BUILD_DIR is a Release tree (bash scripts/build.sh build-rel
# -DCMAKE_BUILD_TYPE=Release) holding dochazka_bench, dochazka and
# dochazka_demo. The benches run in a scratch folder of their own. For the
# worksheets to a print queue a print service of the bench's own is started
# (cupsd with its configuration, spool, logs and socket in the scratch
# folder, as the printing tests do; as root only) with one raw queue whose
# device throws the bytes away, and stopped by its PID at the end; without it
# that row says "skipped". The idle window row needs xvfb-run (SECONDS of
# measuring, 10 unless given). REPETITIONS (environment, 3 unless set) is how
# often each case runs; the table shows medians. The raw output of the benches stays in
# SCRATCH/bench.json, whose path is printed last.
set -uo pipefail
build=$(cd "${1:?usage: run.sh BUILD_DIR [SECONDS]}" && pwd)
idle_seconds=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d /tmp/dochazka-bench-run-XXXXXX)
chmod 755 "$scratch"
. "$here/../scripts/print-service.sh"
trap print_service_stop EXIT
trap 'exit 1' INT TERM

start_print_service() {
  print_service_start "$scratch/cups" No || return 1
  lpadmin -p dochazka-bench -E -v file:///dev/null >/dev/null 2>&1 || return 1
  export DOCHAZKA_BENCH_QUEUE=dochazka-bench
}
start_print_service || echo "no print service of the bench: the queue row is skipped" >&2

# Each case runs REPETITIONS times (3 unless set); the table shows the
# medians, each ratio the median of the ratios measured beside their floors.
(cd "$scratch" && "$build/dochazka_bench" --benchmark_repetitions="${REPETITIONS:-3}" \
  --benchmark_report_aggregates_only=true --benchmark_format=json --benchmark_out="$scratch/bench.json" \
  --benchmark_out_format=json >/dev/null 2>"$scratch/bench.err")
idle=""
if command -v xvfb-run >/dev/null 2>&1; then
  idle=$(bash "$here/idle-window-cpu.sh" "$build/dochazka" "$build/dochazka_demo" "$idle_seconds" 2>/dev/null | tail -1)
fi
print_service_stop

python3 - "$scratch/bench.json" "$idle" <<'PY'
import json, re, sys
runs = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name", "median") != "median":
        continue
    runs[re.sub(r"/min_time:[0-9.]+$", "", b.get("run_name", b["name"]))] = b
idle = sys.argv[2]

def t(b):
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
    s = b["real_time"] * scale
    return f"{s * 1e3:.3g} ms" if s < 1 else f"{s:.3g} s"

def row(name, what, counter, target, show_time=True):
    b = runs.get(name)
    if b is None or b.get("error_occurred"):
        why = b.get("error_message", "skipped") if b else "not run"
        print(f"| `{name}` | {what} | skipped ({why}) | {target} |")
        return
    parts = [t(b)] if show_time else []
    if counter:
        v = b.get(counter)
        parts.append(f"`{counter}` {v:.3g}" if v is not None else f"`{counter}` -")
    print(f"| `{name}` | {what} | {', '.join(parts)} | {target} |")

print("| case | what | figure | target |")
print("|---|---|---|---|")
row("BM_BrowserList/250000", "passage browser's list, 250k passages, centre of 499 workers", "x_floor", "`x_floor` <= 20")
row("BM_BrowserList/1000000", "the same with 1M passages", "x_floor", "under 100 ms")
row("BM_OpenWorkerRunningMonth/0", "opening a worker in the running month: record file of 499 workers rebuilt from 250k passages in time order, his block loaded", "of_tick", "`of_tick` < 1")
row("BM_OpenWorkerRunningMonth/1", "the same from the passage file as delivered (by station), each worker's passages put in time order by the builder", "of_tick", "`of_tick` < 1")
row("BM_BuildCentreRecords", "the record file alone, against a flushed copy of its bytes", "x_copy", "`x_copy` <= 3")
row("BM_CentreWorksheetsToFile", "worksheets of a whole centre (the demo plant) into one job file through the print dialog, against reading the centre's record file and writing the same bytes, flushed like the job file", "x_floor", "`x_floor` <= 5")
row("BM_CentreWorksheetsToQueue", "the same sheets to a raw queue of a print service of the bench's own, until the dialog returns, against `lp` of the same text to the same queue", "x_lp", "`x_lp` <= 3")
row("BM_DbfExportAllCentres", "DBF export of all centres (500 workers), against reading each file it reads once and writing the file's bytes, flushed and renamed", "x_floor", "`x_floor` <= 5")
row("BM_DbfExportOneCentre", "DBF export of the demo plant alone, the same floor", "x_floor", "`x_floor` <= 5")
row("BM_EvaluateCentre", "evaluating every worker of a centre of 499 realistic months, each block loaded first", "of_tick", "below 0.05")
row("BM_EvaluateCentreFullBlocks", "the same with every block full (620 records)", "of_tick", "below 0.1")
stages = [runs.get(f"BM_EvaluateCentreFullBlocksStages/{k}") for k in range(7)]
if all(s and not s.get("error_occurred") for s in stages):
    us = ", ".join(f"{s['real_time'] * {'ns': 1e-3, 'us': 1, 'ms': 1e3, 's': 1e6}[s['time_unit']]:.0f}" for s in stages)
    print(f"| `BM_EvaluateCentreFullBlocksStages/K` | the full blocks with the first K stages of the evaluation only | {us} us | - |")
if idle:
    m = re.search(r"([0-9.]+)\s*%", idle)
    print(f"| `bench/idle-window-cpu.sh` | the main screen idle in the window (Xvfb, scale 2, dummy audio) | {m.group(1) + ' %' if m else idle} of one core | below 2 % |")
PY
echo
echo "raw figures: $scratch/bench.json"
