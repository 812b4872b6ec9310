#!/usr/bin/env bash
# The CPU the window costs while the operator does nothing: starts the
# program in a window on a virtual X display (xvfb-run) on a fresh demo
# program directory, lets it settle on its main screen, then reads its CPU
# time (user + system, /proc/PID/stat) over SECONDS of wall time and prints
# it as a share of one core. The target is below 2 %.
# Usage: bench/idle-window-cpu.sh DOCHAZKA_EXE DEMO_EXE [SECONDS]
set -uo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 DOCHAZKA_EXE DEMO_EXE [SECONDS]" >&2
  exit 2
fi
exe=$(readlink -f "$1")
demo=$(readlink -f "$2")
seconds=${3:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/prog"
"$demo" "$work/prog" >"$work/demo.log" 2>&1 || { cat "$work/demo.log" >&2; exit 1; }

cat >"$work/inner.sh" <<'INNER'
#!/usr/bin/env bash
set -u
exe=$1 seconds=$3
cd "$2" || exit 90
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} DOCHAZKA_BACKEND=sdl DOCHAZKA_SCALE=2 DOCHAZKA_CLOCK="2026-12-27 10:00:00" "$exe" \
  >/dev/null 2>&1 &
pid=$!
win=$(timeout 20 xdotool search --sync --name '^Dochazka$' 2>/dev/null | head -n 1)
if [ -z "$win" ]; then
  kill "$pid" 2>/dev/null
  exit 91
fi
sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks) s0=$(date +%s.%N)
sleep "$seconds"
t1=$(ticks) s1=$(date +%s.%N)
awk -v t="$((t1 - t0))" -v hz="$hz" -v a="$s0" -v b="$s1" \
  'BEGIN { printf "idle window: %.2f s of CPU in %.1f s, %.1f %% of one core\n", t / hz, b - a, 100 * t / hz / (b - a) }'
xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key --clearmodifiers alt+x
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit 0
INNER
timeout $((seconds + 60)) xvfb-run -a -s "-screen 0 1600x1200x24" bash "$work/inner.sh" "$exe" "$work/prog" "$seconds"
