#!/usr/bin/env bash
# The window test, on a virtual X display:
# - the program in a window on a fresh demo program directory, closed with
#   Alt-X, ends with code 0;
# - scripts/run-demo.sh without a display ends at once with its message and
#   code 1;
# - scripts/run-demo.sh started twice (closed with Alt-X each time) keeps the
#   demo directory and a correction made in it in between, and --fresh
#   writes it anew.
# run-demo.sh installs and builds as it always does (the repository's build/;
# nothing to do once the tests have been built there).
# Usage: scripts/window-test.sh DOCHAZKA_EXE DEMO_EXE
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 DOCHAZKA_EXE DEMO_EXE" >&2
  exit 2
fi
exe=$(readlink -f "$1")
demo=$(readlink -f "$2")
repo=$(cd "$(dirname "$0")/.." && pwd)
for f in "$exe" "$demo"; do
  if [ ! -x "$f" ]; then
    echo "window test: $f is not an executable" >&2
    exit 1
  fi
done
for tool in xvfb-run xdotool timeout; do
  if ! command -v "$tool" >/dev/null; then
    echo "window test: $tool is missing (bash scripts/install-deps.sh)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clock="2026-12-27 10:00:00"
mkdir "$work/prog"
if ! DOCHAZKA_CLOCK="$clock" "$demo" "$work/prog" >"$work/demo.log" 2>&1; then
  echo "window test: the demo generator failed:" >&2
  cat "$work/demo.log" >&2
  exit 1
fi

# Runs inside the virtual display: starts the command given in the directory
# given, waits for its window (at most WAIT seconds, as long as the command
# runs), sends Alt-X, and gives back the command's exit code.
cat >"$work/inner.sh" <<'INNER'
#!/usr/bin/env bash
set -u
log=$1 dir=$2 wait=$3
shift 3
cd "$dir" || exit 90
SDL_AUDIODRIVER=dummy DOCHAZKA_BACKEND=sdl DOCHAZKA_SCALE=1 "$@" >"$log" 2>&1 &
pid=$!
win=
for _ in $(seq 1 $((wait * 5))); do
  win=$(xdotool search --name '^Dochazka$' 2>/dev/null | head -n 1)
  [ -n "$win" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
if [ -z "$win" ]; then
  echo "window test: no window appeared within $wait s" >&2
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  exit 91
fi
# Let the program reach its main loop, then close it as the operator does.
sleep 1
xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key --clearmodifiers alt+x
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "window test: the program did not end within 10 s of Alt-X" >&2
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  exit 92
fi
wait "$pid"
exit $?
INNER

# in_window WHAT LIMIT DIR WAIT COMMAND...: the command in a window as above;
# false, with the reason and the command's output, unless it ended with 0.
in_window() {
  local what=$1 limit=$2 dir=$3 wait=$4
  shift 4
  local log="$work/$what.log"
  : >"$log"
  timeout "$limit" xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/inner.sh" "$log" "$dir" "$wait" "$@"
  local rc=$?
  [ "$rc" -eq 0 ] && return 0
  case $rc in
    90) echo "window test ($what): cannot enter $dir" >&2 ;;
    91|92) ;;
    124) echo "window test ($what): timed out" >&2 ;;
    *) echo "window test ($what): ended with code $rc instead of 0" >&2 ;;
  esac
  if [ -s "$log" ]; then
    echo "--- output ---" >&2
    cat "$log" >&2
  fi
  return 1
}

failed=0
fail() {
  echo "window test: $*" >&2
  failed=1
}

export DOCHAZKA_CLOCK="$clock"
in_window program 60 "$work/prog" 20 "$exe" || fail "the program in its window did not end with Alt-X"

# run-demo.sh without a display: at once, code 1, a message that names
# DISPLAY and the headless backend, and no demo directory written.
start=$SECONDS
env -u DISPLAY -u WAYLAND_DISPLAY -u DOCHAZKA_BACKEND DEMO_DIR="$work/nodisplay" \
  timeout 20 bash "$repo/scripts/run-demo.sh" >"$work/nodisplay.log" 2>&1
rc=$?
if [ "$rc" -ne 1 ]; then fail "run-demo.sh without a display ended with code $rc instead of 1"; fi
if [ $((SECONDS - start)) -gt 3 ]; then fail "run-demo.sh without a display took $((SECONDS - start)) s"; fi
for said in DISPLAY DOCHAZKA_BACKEND=headless; do
  grep -qF -- "$said" "$work/nodisplay.log" || fail "run-demo.sh without a display does not name $said"
done
if [ -e "$work/nodisplay" ]; then fail "run-demo.sh without a display wrote a demo directory"; fi
if [ "$failed" -ne 0 ]; then
  echo "--- run-demo.sh output ---" >&2
  cat "$work/nodisplay.log" >&2
fi

# The passage files of the demo directory, one checksum line each.
passages() { (cd "$work/demo" && find . -iname 'mz*.dat' -type f | sort | xargs -r md5sum); }

# run-demo.sh twice, a correction in between: the first arrival of the first
# worker of centre 1 moved to 6:11 in the record editor and carried into the
# passage file, as the operator does it.
run_demo() { DEMO_DIR="$work/demo" in_window "$1" 900 "$repo" 600 bash "$repo/scripts/run-demo.sh" "${@:2}"; }
if run_demo first-start; then
  written=$(passages)
  keypad=
  for d in 7 4 6 1 9 3; do
    keypad+="click $((60 + 20 * (d % 5))) $([ "$d" -lt 5 ] && echo 280 || echo 300)"$'\n'
  done
  cat >"$work/correction.txt" <<SCRIPT
wait 300
key u
wait 500
key enter
wait 500
key h
wait 300
${keypad}wait 300
key enter
wait 300
text 0611
key enter
wait 300
key enter
wait 300
key enter
wait 300
key a
wait 500
key esc
wait 500
key esc
wait 500
key alt-x
wait 1000
SCRIPT
  (cd "$work/demo" && DOCHAZKA_BACKEND=headless DOCHAZKA_SCRIPT="$work/correction.txt" DOCHAZKA_SNAPSHOTS="$work" \
    "$repo/build/dochazka" >"$work/correction.log" 2>&1)
  rc=$?
  corrected=$(passages)
  if [ "$rc" -ne 0 ]; then
    fail "the correction run ended with code $rc: $(cat "$work/correction.log")"
  elif [ "$corrected" = "$written" ]; then
    fail "the correction run left the passage files as they were"
  elif run_demo second-start; then
    [ "$(passages)" = "$corrected" ] || fail "the second run-demo.sh did not keep the corrected passage file"
    if run_demo fresh-start --fresh; then
      [ "$(passages)" = "$written" ] || fail "run-demo.sh --fresh did not write the demo anew"
    else
      fail "run-demo.sh --fresh did not end with Alt-X"
    fi
  else
    fail "the second run-demo.sh did not end with Alt-X"
  fi
else
  fail "the first run-demo.sh did not end with Alt-X"
fi

if [ "$failed" -ne 0 ]; then exit 1; fi
echo "window test: passed"
