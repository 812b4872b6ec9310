#!/usr/bin/env bash
# Installs the Debian packages the program, its tests and its benchmarks need.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libpng-dev zlib1g-dev
  hershey-fonts-data console-setup-linux
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool
  gdal-bin shapelib dbview python3-dbfread
  python3 tesseract-ocr
  clang libclang-rt-14-dev
  libcups2-dev cups cups-client cups-bsd cups-filters printer-driver-cups-pdf poppler-utils
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
