#!/usr/bin/env bash
# Installs the Debian packages the module builds, tests and runs with, only those missing.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libncurses-dev libevdev-dev libgtest-dev libvterm-dev clang libclang-rt-14-dev tmux
  man-db groff-base mandoc dpkg-dev file lintian)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y "${missing[@]}"
