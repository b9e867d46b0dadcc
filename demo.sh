#!/usr/bin/env bash
# The demo in one command: installs what is missing, builds the module and the two stand-in
# sibling programs, and starts the INFO menu stand-in in a fresh run directory that holds copies
# of the sample block and DBU file (the samples in demo/ stay as they are).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$root"
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# sibling_menu is copied to XQ3.EXE and XQINFO.EXE beside xqset as it is built.
cmake --build build -j "$(nproc)" --target xqset sibling_menu
run="$root/build/demo-run"
rm -rf "$run"
mkdir -p "$run"
cp demo/XQ.HND demo/XQ.DBU "$run"/
cd "$run"
exec "$root/build/XQINFO.EXE"
