#!/usr/bin/env bash
# Checks what a user gets from a build: manual pages that format without warnings and fit 80
# columns, an install into a scratch prefix with exactly the files that ship and stripped,
# hardened programs, and a Debian package that the distribution's own check (lintian
# --pedantic) passes without an error or a warning, whose programs run when unpacked and whose
# dependencies name the package of every shared library the programs load.
# Usage: scripts/check-install.sh BUILD_DIR
set -euo pipefail
build=$(realpath "${1:?usage: $0 BUILD_DIR}")
cd "$(dirname "$0")/.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check-install: $*" >&2; exit 1; }

# The pages as they ship, with the version filled in. groff's "w" is every warning; its "all"
# leaves out undefined macros.
pages=("$build"/packaging/man/*.1)
[ -e "${pages[0]}" ] || fail "no manual pages in $build/packaging/man"
for page in "${pages[@]}"; do
  warnings=$( { LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$page" >/dev/null; } 2>&1)
  [ -z "$warnings" ] || fail "$page: $warnings"
  wide=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | LC_ALL=C.UTF-8 grep -n '.\{81,\}' || true)
  [ -z "$wide" ] || fail "$page: lines wider than 80 columns:"$'\n'"$wide"
done
mandoc -T lint -W warning "${pages[@]}" || fail "mandoc finds fault with the manual pages"

programs=(xqset xqdbu xqset-demo)
elves=(bin/xqset bin/xqdbu lib/xqset/XQINFO.EXE)
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
installed=$(cd "$scratch/prefix" && find . ! -type d | sort)
expected=$( {
  for p in "${programs[@]}"; do echo "./bin/$p"; echo "./share/man/man1/$p.1.gz"; done
  echo ./lib/xqset/XQINFO.EXE; echo ./lib/xqset/XQ3.EXE; echo ./lib/xqset/xqset
  echo ./share/xqset/XQ.HND; echo ./share/xqset/XQ.DBU
  echo ./share/doc/xqset/copyright; echo ./share/doc/xqset/changelog.gz
} | sort)
[ "$installed" = "$expected" ] || fail "installed files differ:"$'\n'"$installed"$'\n'"expected:"$'\n'"$expected"
for p in "${programs[@]}"; do
  version=$("$scratch/prefix/bin/$p" --version)
  sed -n 1p <<<"$version" | grep -qx "$p [0-9.]*" || fail "installed $p --version: $version"
  sed -n 2p <<<"$version" | grep -q "License MIT" || fail "installed $p --version names no licence: $version"
done
# The installed demo finds its sample data and the stand-in, and leaves nothing behind.
mkdir "$scratch/tmp"
said=$(cd "$scratch" && printf 'q\n' | TMPDIR=$scratch/tmp "$scratch/prefix/bin/xqset-demo" 2>&1) ||
  fail "the installed xqset-demo failed: $said"
grep -q 'INFO menu (XQINFO.EXE)' <<<"$said" || fail "the installed xqset-demo shows no menu: $said"
[ -z "$(ls -A "$scratch/tmp")" ] || fail "xqset-demo left $(ls "$scratch/tmp")"
# Stripped, without the compiler's notes, and hardened as the distribution builds: relro with
# immediate binding, PIE, the stack protector and fortified functions.
for elf in "${elves[@]}"; do
  file=$scratch/prefix/$elf
  sections=$(readelf -S -W "$file")
  ! grep -qE '\.(symtab|comment|debug_info) ' <<<"$sections" || fail "$elf is not stripped whole"
  dynamic=$(readelf -d -W "$file")
  grep -q 'BIND_NOW' <<<"$dynamic" && grep -q 'PIE' <<<"$dynamic" || fail "$elf lacks -z now or PIE"
  grep -q 'GNU_RELRO' <<<"$(readelf -l -W "$file")" || fail "$elf lacks relro"
  symbols=$(readelf --dyn-syms -W "$file")
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$elf has no stack protector"
  # The stand-in calls no function that has a fortified form.
  [ "$elf" = lib/xqset/XQINFO.EXE ] || grep -q '__[a-z]*_chk@' <<<"$symbols" || fail "$elf has no fortified function"
done

said=$(cd "$build" && cpack -G DEB -B "$scratch/package" 2>&1) || fail "cpack failed:"$'\n'"$said"
deb=$(find "$scratch/package" -maxdepth 1 -name '*.deb')
[ -n "$deb" ] || fail "no package built"
# The distribution's check of the package: any error or warning fails.
verdict=$(lintian --pedantic "$deb" 2>&1 | grep -v '^running with root privileges' || true)
echo "lintian --pedantic $(basename "$deb"):${verdict:+$'\n'}${verdict:- nothing to say}"
! grep -qE '^[EW]: ' <<<"$verdict" || fail "lintian finds errors or warnings"
dpkg-deb -x "$deb" "$scratch/unpacked"
"$scratch/unpacked/usr/bin/xqset" --version | grep -qx "xqset [0-9.]*" || fail "unpacked xqset --version"
depends=$(dpkg-deb --field "$deb" Depends)
depended=$(sed 's/([^)]*)//g; s/|/,/g' <<<"$depends" | tr ',' '\n' | tr -d ' ')
for elf in "${elves[@]}"; do
  for soname in $(readelf -d "$scratch/unpacked/usr/$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    owners=$(dpkg -S "*/$soname" 2>/dev/null | sed 's/: .*//; s/, /\n/g' | sed 's/:.*//' | sort -u)
    found=0
    for owner in $owners; do
      grep -qxF "$owner" <<<"$depended" && found=1
    done
    [ "$found" = 1 ] || fail "$elf loads $soname (from $owners), which Depends does not name: $depends"
  done
done
echo "package $(basename "$deb"): $(dpkg-deb --contents "$deb" | grep -c -v '/$') files, Depends: ${depends:-(none)}"
