#!/usr/bin/env bash
# Builds the module from scratch and runs every test: the plain build, its install and Debian
# package, the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, and a minute of
# fuzzing the block reader and the DBU file decoder at once.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
jobs=$(nproc)

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== install into a scratch prefix, build the Debian package and unpack it"
bash scripts/check-install.sh build

echo "== build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DXQ_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

echo "== fuzz the handover block reader and the DBU file decoder side by side for 60 seconds"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DXQ_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs" --target handover_fuzz dbu_fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each fuzzer grows its own copy of its seed corpus; both run at once, so fuzzing takes no longer
# than one of them.
fuzz() {
  local target=$1 seeds=$2
  mkdir -p "$work/$target"
  cp "$seeds"/* "$work/$target"/
  "build-fuzz/tests/fuzz/$target" -max_total_time=60 -print_final_stats=1 \
    -artifact_prefix="$work/$target/" "$work/$target" >"$work/$target.log" 2>&1
}
fuzz handover_fuzz tests/fuzz/corpus & handover=$!
fuzz dbu_fuzz tests/fuzz/dbu_corpus & dbu=$!
failed=0
for target in handover_fuzz dbu_fuzz; do
  pid=$handover
  [ "$target" = dbu_fuzz ] && pid=$dbu
  if wait "$pid"; then
    tail -n 12 "$work/$target.log"
  else
    cat "$work/$target.log"
    failed=$((failed + 1))
  fi
done
echo "fuzzing: $((2 - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
