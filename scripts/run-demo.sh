#!/usr/bin/env bash
# Starts the program in a window on the demo program directory (demo/, or
# DEMO_DIR). A demo directory that is there already is kept, with every
# correction and closing made in it; a fresh one is written only when there
# is none or when asked with --fresh. Installs what is missing and builds the
# program and the demo generator first (not the tests).
# Usage: bash scripts/run-demo.sh [--fresh]
set -euo pipefail
usage() {
  echo "usage: $0 [--fresh]" >&2
  exit 2
}
fresh=0
if [ $# -gt 1 ]; then usage; fi
case ${1:-} in
  "") ;;
  --fresh) fresh=1 ;;
  *) usage ;;
esac

# Without a display the window cannot open: say so at once rather than
# install, build and then run where nobody sees it.
if [ "${DOCHAZKA_BACKEND:-sdl}" = sdl ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'MSG'
run-demo.sh: no display: DISPLAY is not set, so the program's window cannot open.
Start it from a desktop session (or with DISPLAY set), or run it without a
window on the headless backend, its input taken from a script:
    DOCHAZKA_BACKEND=headless DOCHAZKA_SCRIPT=FILE bash scripts/run-demo.sh
(README: "The input script (headless)").
MSG
  exit 1
fi

cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_TARGETS="dochazka dochazka_demo" bash scripts/build.sh build
# Its path as written (no trailing slash), from the repository when relative.
demo=$(realpath -ms -- "${DEMO_DIR:-demo}")
if [ -e "$demo" ] && [ ! -d "$demo" ]; then
  echo "run-demo.sh: $demo is there but is not a directory" >&2
  exit 1
fi
if [ "$fresh" = 1 ] || [ ! -e "$demo" ]; then
  # The fresh demo is written beside the old one and takes its place only
  # when it is whole: a generator that fails leaves what was there.
  new="$demo.new.$$"
  old="$demo.old.$$"
  trap 'rm -rf "$new" "$old"' EXIT
  ./build/dochazka_demo "$new"
  if [ -e "$demo" ]; then mv "$demo" "$old"; fi
  mv "$new" "$demo"
  rm -rf "$old"
  trap - EXIT
fi
cd "$demo"
exec "$OLDPWD/build/dochazka"
