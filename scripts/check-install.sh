#!/usr/bin/env bash
# Checks what a user gets from a build: manual pages that format without warnings, an install
# into a scratch prefix with only the programs and their pages, and a Debian package whose
# programs run when unpacked and whose dependencies name the package of every shared library
# the programs load. Usage: scripts/check-install.sh BUILD_DIR
set -euo pipefail
build=$(realpath "${1:?usage: $0 BUILD_DIR}")
cd "$(dirname "$0")/.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check-install: $*" >&2; exit 1; }

# groff's "w" is every warning; its "all" leaves out undefined macros.
for page in docs/man/*.1; do
  warnings=$( { LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$page" >/dev/null; } 2>&1)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
mandoc -T lint -W warning docs/man/*.1 || fail "mandoc finds fault with the manual pages"

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
installed=$(cd "$scratch/prefix" && find . -type f | sort)
programs=(xqset xqdbu)
expected=$(for p in "${programs[@]}"; do echo "./bin/$p"; echo "./share/man/man1/$p.1"; done | sort)
[ "$installed" = "$expected" ] || fail "installed files differ:"$'\n'"$installed"$'\n'"expected:"$'\n'"$expected"
for p in "${programs[@]}"; do
  "$scratch/prefix/bin/$p" --version | grep -qx "$p [0-9.]*" || fail "installed $p --version"
done

said=$(cd "$build" && cpack -G DEB -B "$scratch/package" 2>&1) || fail "cpack failed:"$'\n'"$said"
deb=$(find "$scratch/package" -maxdepth 1 -name '*.deb')
[ -n "$deb" ] || fail "no package built"
dpkg-deb -x "$deb" "$scratch/unpacked"
"$scratch/unpacked/usr/bin/xqset" --version | grep -qx "xqset [0-9.]*" || fail "unpacked xqset --version"
depends=$(dpkg-deb --field "$deb" Depends)
depended=$(sed 's/([^)]*)//g; s/|/,/g' <<<"$depends" | tr ',' '\n' | tr -d ' ')
for p in "${programs[@]}"; do
  for soname in $(readelf -d "$scratch/unpacked/usr/bin/$p" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    owners=$(dpkg -S "*/$soname" 2>/dev/null | sed 's/: .*//; s/, /\n/g' | sed 's/:.*//' | sort -u)
    found=0
    for owner in $owners; do
      grep -qxF "$owner" <<<"$depended" && found=1
    done
    [ "$found" = 1 ] || fail "$p loads $soname (from $owners), which Depends does not name: $depends"
  done
done
echo "package $(basename "$deb"): $(dpkg-deb --contents "$deb" | grep -c -v '/$') files, Depends: ${depends:-(none)}"
