#!/usr/bin/env bash
# Starts the program in a window on a virtual X display, on a fresh demo
# program directory, closes it with Alt-X and checks it ends with code 0.
# Usage: scripts/window-test.sh BUILD_EXE DEMO_EXE
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 DOCHAZKA_EXE DEMO_EXE" >&2
  exit 2
fi
exe=$(readlink -f "$1")
demo=$(readlink -f "$2")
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
mkdir "$work/prog"
if ! "$demo" "$work/prog" >"$work/demo.log" 2>&1; then
  echo "window test: the demo generator failed:" >&2
  cat "$work/demo.log" >&2
  exit 1
fi

# Runs inside the virtual display: start the program, wait for its window,
# send Alt-X, and give back the program's exit code.
cat >"$work/inner.sh" <<'INNER'
#!/usr/bin/env bash
set -u
exe=$1
cd "$2" || exit 90
SDL_AUDIODRIVER=dummy DOCHAZKA_BACKEND=sdl DOCHAZKA_SCALE=1 DOCHAZKA_CLOCK="2026-12-27 10:00:00" \
  "$exe" >"$3/program.log" 2>&1 &
pid=$!
win=$(timeout 20 xdotool search --sync --name '^Dochazka$' 2>/dev/null | head -n 1)
if [ -z "$win" ]; then
  echo "window test: no window appeared within 20 s" >&2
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

timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/inner.sh" "$exe" "$work/prog" "$work"
rc=$?
if [ "$rc" -ne 0 ]; then
  case $rc in
    90) echo "window test: cannot enter the program directory" >&2 ;;
    91|92) ;;
    124) echo "window test: timed out" >&2 ;;
    *) echo "window test: the program ended with code $rc instead of 0" >&2 ;;
  esac
  if [ -s "$work/program.log" ]; then
    echo "--- program output ---" >&2
    cat "$work/program.log" >&2
  fi
  exit 1
fi
echo "window test: passed"
