#!/usr/bin/env bash
# Makes a program directory of your own ready for the program: installs what
# is missing, builds, and adds to DIR the icons and logos and the lock
# settings (ZAMEK.CFG, master code MASTER_CODE or 746193) that it lacks. No
# register, setting, year or month file is touched; running it again changes
# nothing. An existing ZAMEK.CFG is kept unless MASTER_CODE is given, which
# then sets its master code.
# Usage: bash scripts/install-dir.sh DIR [MASTER_CODE]
set -euo pipefail
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 DIR [MASTER_CODE]" >&2
  exit 2
fi
case $1 in
  /*) dir=$1 ;;
  *) dir=$PWD/$1 ;;
esac
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
exec ./build/dochazka_demo --install "$dir" "${@:2}"
