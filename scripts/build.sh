#!/usr/bin/env bash
# build.sh DIR [cmake options...]: configures and builds into DIR; with
# BUILD_TARGETS set (names separated by blanks), only those targets. The
# configure step shows its warnings and errors only.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo --log-level=WARNING "$@"
cmake --build "$dir" -j"$(nproc)" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
