#!/usr/bin/env bash
# The Debian package as Debian's tools see it: made with CPack from the build
# (into a folder of its own), then its control file's relations, its
# documents, the hardening of the program, the debug package with its build
# id, and lintian --pedantic.
#
# Arguments: the build folder, the program's version, the maintainer, and
# whether the build is hardened (ON/OFF). Without the package tools (cpack,
# dpkg-deb, dpkg-shlibdeps, readelf, lintian) it skips (exit 77), unless
# KV_REQUIRE_PACKAGE_TOOLS or CI is set: there the tools must be present and
# a missing one fails.
set -uo pipefail
build=$1 version=$2 maintainer=$3 hardened=$4

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_eq() { [ "$2" = "$3" ] || fail "$1: expected '$3', got '$2'"; }

missing=()
for tool in cpack dpkg-deb dpkg-shlibdeps readelf objcopy lintian gzip; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ -n "${KV_REQUIRE_PACKAGE_TOOLS:-}${CI:-}" ]; then
    echo "FAIL: the package tools are required here and missing: ${missing[*]}"
    exit 1
  fi
  echo "skipped: missing ${missing[*]}"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack"
  exit 1
fi
deb=$(ls "$work"/out/kalvend32_*.deb 2>/dev/null | head -1)
ddeb=$(ls "$work"/out/kalvend32-dbgsym_*.ddeb 2>/dev/null | head -1)
[ -n "$deb" ] || { cat "$work/cpack.log"; echo "FAIL: no kalvend32 .deb"; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
expect_eq Package "$(field Package)" kalvend32
expect_eq Version "$(field Version)" "$version"
expect_eq Maintainer "$(field Maintainer)" "$maintainer"
case "$(field Maintainer)" in *localhost*) fail "the maintainer is at localhost" ;; esac
expect_eq Recommends "$(field Recommends)" "qt6-translations-l10n, xdg-utils"
expect_eq Suggests "$(field Suggests)" "qpdf, gnome-keyring | kwalletmanager"
depends=$(field Depends)
case ",$depends," in *qt6-qpa-plugins*) fail "Depends names qt6-qpa-plugins: $depends" ;; esac
for needed in fonts-liberation libqt6gui6 libqt6widgets6 libc6; do
  case "$depends" in *"$needed"*) ;; *) fail "Depends lacks $needed: $depends" ;; esac
done
description=$(field Description)
[ "$(printf '%s\n' "$description" | wc -l)" -ge 5 ] || fail "the description is not several lines: $description"

dpkg-deb -x "$deb" "$work/root"
doc=$work/root/usr/share/doc/kalvend32
head -1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
  || fail "the copyright file is not in the machine-readable format"
for licence in LicenseRef-proprietary BSD-3-clause MIT; do
  grep -q "^License: $licence\$" "$doc/copyright" || fail "the copyright file has no text of $licence"
done
for shipped in usr/share/kalvend32/climate usr/share/kalvend32/databases/Kalvend32.kxd; do
  grep -q "^Files: .*$shipped\|^       $shipped" "$doc/copyright" || fail "the copyright file does not name $shipped"
done
gzip -t "$doc/changelog.gz" || fail "changelog.gz is no gzip file"
expect_eq "changelog's first line" "$(zcat "$doc/changelog.gz" | head -1)" "kalvend32 ($version) unstable; urgency=medium"
man=$work/root/usr/share/man/man1/Kalvend32.1.gz
gzip -t "$man" || fail "the man page is missing or no gzip file"
for switch in '/A' '/D' '/N' '/S' 'help' 'version' 'Kalvend ruvel.ini'; do
  zcat "$man" | grep -q -- "$switch" || fail "the man page does not name $switch"
done
[ -f "$work/root/usr/share/lintian/overrides/kalvend32" ] || fail "no lintian overrides"

program=$work/root/usr/bin/Kalvend32
# Each tool's whole output first: grep -q ending a pipe early would fail it.
sections=$(readelf -S -W "$program" 2>/dev/null)
notes=$(readelf -n "$program" 2>/dev/null)
dynamic=$(readelf -d -W "$program" 2>/dev/null)
segments=$(readelf -l -W "$program" 2>/dev/null)
symbols=$(readelf --dyn-syms -W "$program" 2>/dev/null)
grep -q '\.debug_info' <<<"$sections" && fail "the program in the package is not stripped"
build_id=$(sed -n 's/.*Build ID: \([0-9a-f]*\).*/\1/p' <<<"$notes")
[ -n "$build_id" ] || fail "the program has no build id"
if [ -z "$ddeb" ]; then
  fail "no kalvend32-dbgsym package"
else
  expect_eq "dbgsym Package" "$(dpkg-deb -f "$ddeb" Package)" kalvend32-dbgsym
  expect_eq "dbgsym Depends" "$(dpkg-deb -f "$ddeb" Depends)" "kalvend32 (= $version)"
  dpkg-deb -x "$ddeb" "$work/dbg"
  debug=$work/dbg/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
  if [ -f "$debug" ]; then
    grep -q '\.debug_line' <<<"$(readelf -S -W "$debug" 2>/dev/null)" || fail "the debug file holds no line tables"
  else
    fail "the debug package has no file for build id $build_id"
  fi
fi
if [ "$hardened" = ON ]; then
  grep -q 'BIND_NOW\|Flags: NOW' <<<"$dynamic" || fail "the program is not linked with -z now"
  grep -q GNU_RELRO <<<"$segments" || fail "the program has no RELRO segment"
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "the program has no stack protector"
  [ "$(grep -v '__stack_chk' <<<"$symbols" | grep -c '__[a-z0-9_]*_chk@')" -gt 0 ] \
    || fail "the program calls no fortified function"
fi

lintian --pedantic --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
echo "lintian --pedantic:"
cat "$work/lintian.log"
grep -q '^[EW]: ' "$work/lintian.log" && fail "lintian reports errors or warnings"

[ $failures -eq 0 ] || exit 1
echo "the package holds"
