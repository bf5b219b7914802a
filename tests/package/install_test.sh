#!/bin/sh
# The install as a Debian user meets it: cmake --install into a temporary root, the manual
# page read with man -l, the package cpack builds (its files, its dependencies against what
# the binary links, lintian's verdict) and the installed vek --version.
#   install_test.sh BUILD_DIR VERSION      (exit 77: skipped, a tool is missing)
set -eu
build=$1
version=$2
started=$(date +%s)
for tool in cpack dpkg-deb dpkg-shlibdeps man lintian ldd objdump; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/vek-package.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# cmake --install into a DESTDIR.
DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
files="usr/bin/vek usr/share/man/man1/vek.1.gz usr/share/doc/vek/README.md
       usr/share/doc/vek/copyright usr/share/doc/vek/changelog.gz"
# The window frontend's module, where the build has one.
if [ -f "$build/vek-window.so" ]; then
    module=$(cd "$work/root" && find usr/lib -name vek-window.so)
    [ -n "$module" ] || fail "cmake --install did not install vek-window.so"
    files="$files $module"
fi
for f in $files; do
    [ -f "$work/root/$f" ] || fail "cmake --install did not install $f"
done
got=$("$work/root/usr/bin/vek" --version)
[ "$got" = "vek $version" ] || fail "the installed vek --version says '$got'"

# The manual page renders without a warning and names the options.
page="$work/root/usr/share/man/man1/vek.1.gz"
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man -l warns: $warnings"
text=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
for word in --help --version --lf "LF text" "NAME.BAK" "NAME.SAV"; do
    echo "$text" | grep -q -- "$word" || fail "the manual page does not mention $word"
done

# The Debian package.
(cd "$build" && cpack -G DEB -B "$work/deb") >/dev/null
deb=$(ls "$work"/deb/vek_"$version"_*.deb)
listing=$(dpkg-deb -c "$deb")
for f in $files; do
    echo "$listing" | grep -q " \./$f\$" || fail "dpkg-deb -c does not list $f"
done
echo "$listing" | grep -q 'root/root' || fail "the files do not belong to root"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# Each library the binary links itself (its NEEDED entries, as ldd finds them) comes from a
# package that Depends names; the libraries those pull in are their packages' own depends.
needed=$(objdump -p "$work/root/usr/bin/vek" | awk '$1 == "NEEDED" { print $2 }')
[ -n "$needed" ] || fail "objdump lists no NEEDED entries"
for lib in $(ldd "$work/root/usr/bin/vek" | awk -v needed="$needed" '
        BEGIN { n = split(needed, list, "\n"); for (i = 1; i <= n; i++) want[list[i]] = 1 }
        $2 == "=>" && ($1 in want) { print $3 }'); do
    owner=""
    for path in "$lib" "$(readlink -f "$lib")" "/usr$lib" "${lib#/usr}"; do
        owner=$(dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1) && [ -n "$owner" ] && break
    done
    [ -n "$owner" ] || fail "no package holds $lib"
    echo ", $depends," | grep -q "[ ,]$owner[ ,(]" || fail "Depends does not name $owner (for $lib)"
done
for pkg in libc6 libstdc++6; do
    echo ", $depends," | grep -q "[ ,]$pkg[ ,(]" || fail "Depends does not name $pkg"
done
verdict=$(lintian "$deb" 2>/dev/null || true)
[ -z "$verdict" ] || echo "$verdict"
if echo "$verdict" | grep -q '^E:'; then fail "lintian reports errors"; fi

# The packaged binary runs, and a run in a terminal maps no library of the window's.
dpkg-deb -x "$deb" "$work/unpacked"
got=$("$work/unpacked/usr/bin/vek" --version)
[ "$got" = "vek $version" ] || fail "the packaged vek --version says '$got'"
if objdump -p "$work/unpacked/usr/bin/vek" | grep -q 'NEEDED.*SDL'; then
    fail "the program links SDL itself; only its window module may"
fi
if [ -n "${module:-}" ]; then
    # Found from the program's own folder, as installed: --window without a display fails
    # at the display, not at the module.
    said=$(env -u DISPLAY -u WAYLAND_DISPLAY "$work/unpacked/usr/bin/vek" --window </dev/null 2>&1 >/dev/null || true)
    case "$said" in
        *"window frontend"*) fail "the packaged vek does not find its window module: $said" ;;
    esac
fi
echo "install and package checked in $(($(date +%s) - started)) s"
