#!/usr/bin/env bash
# Installs what is missing, builds, writes the demo program directory and
# starts the program in it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
demo=${DEMO_DIR:-"$PWD/demo"}
rm -rf "$demo"
./build/dochazka_demo "$demo"
cd "$demo"
exec "$OLDPWD/build/dochazka"
