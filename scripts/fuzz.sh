#!/usr/bin/env bash
# fuzz.sh [SECONDS [TARGET...]]: builds the fuzz targets of the file loaders
# (build-fuzz, clang with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every target, or the ones named
# (fuzz_sprac ...), all at once for SECONDS seconds each (default 20). Each
# target first writes its seed, made from the demo program directory. Ends
# with 1 when a target found a crash, a hang (60 s for one input) or ran out
# of memory; the input that did it and the target's log are in
# build-fuzz/fuzz-out/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
[ $# -gt 0 ] && shift
bash scripts/build.sh build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DDOCHAZKA_FUZZ=ON -DDOCHAZKA_TESTS=OFF -DDOCHAZKA_BENCH=OFF

out=$PWD/build-fuzz/fuzz-out
rm -rf "$out"
mkdir -p "$out"
# The targets' demo directories live in memory where it can be had: their
# files are rewritten at every input, and a busy disk would make an input
# look hung. A target stopped by a crash leaves its directory; all go at the end.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  TMPDIR=$(mktemp -d /dev/shm/dochazka-fuzz.XXXXXX)
else
  TMPDIR=$(mktemp -d "$out/tmp.XXXXXX")
fi
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
# A small quarantine: some thirty targets run at once.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:quarantine_size_mb=32
export UBSAN_OPTIONS=print_stacktrace=1

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in build-fuzz/fuzz_*; do
    [ -x "$exe" ] && [ -f "$exe" ] && targets+=("$(basename "$exe")")
  done
fi

declare -A pids
for t in "${targets[@]}"; do
  dir=$out/$t
  mkdir -p "$dir/corpus"
  (
    DOCHAZKA_FUZZ_SEED_DIR=$dir/corpus "build-fuzz/$t" > "$dir/log" 2>&1 &&
      exec "build-fuzz/$t" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 \
        -artifact_prefix="$dir/" -print_final_stats=1 "$dir/corpus" >> "$dir/log" 2>&1
  ) &
  pids[$t]=$!
done

failed=()
for t in "${targets[@]}"; do
  if ! wait "${pids[$t]}"; then failed+=("$t"); fi
done
for t in "${targets[@]}"; do
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$t/log" | grep -o '[0-9]*$' || true)
  printf '%-24s %10s inputs\n' "$t" "${runs:-?}"
done
if [ ${#failed[@]} -gt 0 ]; then
  for t in "${failed[@]}"; do
    echo "== $t failed; its log ends:"
    tail -n 40 "$out/$t/log"
  done
  echo "fuzz: ${#failed[@]} target(s) failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: ${#targets[@]} targets, no crash in $seconds s each"
