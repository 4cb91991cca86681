#!/usr/bin/env bash
# Installs the system packages the build, the programs and the tests need.
# Idempotent: says nothing and changes nothing when every package is present.
# `install-deps.sh fuzz` adds clang with libFuzzer, which only `make fuzz` needs;
# `install-deps.sh bench` adds the X server and X library the start-up harness needs;
# `install-deps.sh package` adds the tools that build and check the Debian package.
set -euo pipefail

# xmllint (libxml2-utils) checks the QTI packages the tests write against their schemas.
# The charts library's CMake files need those of Qt's OpenGL module, which its package
# does not pull in.
packages=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-charts-dev libqt6opengl6-dev libgl-dev
  libgtest-dev libbenchmark-dev libcli11-dev libfontconfig-dev libpugixml-dev libzip-dev
  libxml2-utils
  fontconfig fonts-dejavu-core
)
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-14-dev)
fi
if [ "${1:-}" = package ]; then
  packages+=(dpkg-dev file desktop-file-utils appstream)
fi
if [ "${1:-}" = bench ]; then
  packages+=(xvfb libxcb1-dev libxcb-damage0-dev)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
