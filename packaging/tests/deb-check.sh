#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Unpacks a Tunewright .deb into a temporary root (as dpkg -x does) and checks it the
# way a fresh machine would use it: the layout, the dependencies, libraries resolved
# inside the package, no maintainer scripts, --version of the three programs, portwise
# --help, an offscreen start of Tunewright from another folder, the manual pages, the
# desktop entry, the icons, the AppStream metadata and the completion.
#   deb-check.sh PACKAGE.deb
set -uo pipefail
deb=$1
here="$(cd "$(dirname "$0")" && pwd)"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

work=$(mktemp -d "${TMPDIR:-/tmp}/tunewright-deb.XXXXXX")
work=$(cd "$work" && pwd -P)
trap 'rm -rf "$work"' EXIT
root=$work/root
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x $deb" >&2; exit 1; }
usr=$root/usr

for f in bin/Tunewright bin/tunewright bin/portwise bin/mirelsim \
    lib/tunewright/libUtilities.so lib/tunewright/libFluxor.so lib/tunewright/libPortwise.so \
    lib/tunewright/libPanekit.so \
    share/tunewright/html/SplashBody.html share/tunewright/html/QPushButton.txt \
    share/tunewright/Help/BaudRateHelp.txt \
    share/applications/tunewright.desktop share/icons/hicolor/scalable/apps/tunewright.svg \
    share/icons/hicolor/48x48/apps/tunewright.png share/icons/hicolor/64x64/apps/tunewright.png \
    share/icons/hicolor/128x128/apps/tunewright.png share/icons/hicolor/256x256/apps/tunewright.png \
    share/metainfo/org.tunewright.tunewright.metainfo.xml \
    share/man/man1/portwise.1.gz share/man/man1/Tunewright.1.gz share/man/man1/tunewright.1.gz \
    share/man/man1/mirelsim.1.gz \
    share/doc/tunewright/copyright share/doc/tunewright/changelog.gz \
    share/bash-completion/completions/portwise; do
    [ -e "$usr/$f" ] || fail "the package lacks /usr/$f"
done
for f in bin/Tunewright bin/portwise bin/mirelsim; do
    [ -x "$usr/$f" ] || fail "/usr/$f is not executable"
done

# The libraries live in a private folder: no ldconfig, so no maintainer scripts at all.
scripts=$(dpkg-deb -I "$deb" | grep -oE '\b(pre|post)(inst|rm)\b' | sort -u | tr '\n' ' ')
[ -z "$scripts" ] || fail "the package has maintainer scripts: $scripts"
for size in 48 64 128 256; do
    png="$usr/share/icons/hicolor/${size}x${size}/apps/tunewright.png"
    [ -e "$png" ] || continue
    file "$png" | grep -q "PNG image data, $size x $size" || fail "$(file "$png")"
done

depends=$(dpkg-deb -f "$deb" Depends)
# Package names only, one a line.
depnames=$(tr ',|' '\n\n' <<<"$depends" | awk '{print $1}')
# The ledger needs the SQLite driver of Qt SQL, which no library links.
for p in libc6 libqt5core5a libqt5widgets5 libqt5serialport5 libqt5sql5 libqt5sql5-sqlite libstdc++6; do
    grep -qxF "$p" <<<"$depnames" || fail "Depends lacks $p: $depends"
done

# Every program and library finds our libraries inside the package, none elsewhere.
for f in "$usr"/bin/* "$usr"/lib/tunewright/*.so; do
    resolved=$(ldd "$f" 2>&1)
    grep -q "not found" <<<"$resolved" && fail "$(basename "$f"): $(grep 'not found' <<<"$resolved")"
    while read -r lib; do
        case "$lib" in
            "$usr"/lib/tunewright/*) ;;
            *) fail "$(basename "$f") loads our library from $lib" ;;
        esac
    done < <(awk '/lib(Utilities|Fluxor|Portwise|Panekit)\.so/ {print $3}' <<<"$resolved" | xargs -r realpath)
done

elsewhere=$work/elsewhere
mkdir -p "$elsewhere"
export TUNEWRIGHT_DATA_DIR=$work/data TUNEWRIGHT_SETTINGS_FILE=$work/settings.ini
unset LD_LIBRARY_PATH
# The offscreen platform warns that it cannot size a shown window: not a fault of ours.
unset QT_FATAL_WARNINGS
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

version=$(dpkg-deb -f "$deb" Version)
for program in Tunewright tunewright portwise mirelsim; do
    said=$(cd "$elsewhere" && "$usr/bin/$program" --version 2>&1) || fail "$program --version failed: $said"
    name=$program
    [ "$program" = tunewright ] && name=Tunewright
    [ "$said" = "$name ${version%%-*}" ] || fail "$program --version printed '$said', not '$name ${version%%-*}'"
done

usage=$(cd "$elsewhere" && "$usr/bin/portwise" --help 2>&1) || fail "portwise --help failed: $usage"
grep -q "^Usage: portwise" <<<"$usage" || fail "portwise --help printed: $usage"
sim=$(cd "$elsewhere" && "$usr/bin/mirelsim" --help 2>&1) || fail "mirelsim --help failed: $sim"

started=$(cd "$elsewhere" && QT_QPA_PLATFORM=offscreen "$usr/bin/Tunewright" --check-start 2>&1)
status=$?
[ $status -eq 0 ] || fail "Tunewright did not start (status $status): $started"
grep -qF "start page loaded from $usr/share/tunewright" <<<"$started" ||
    fail "Tunewright did not read its pages from the package: $started"

if command -v desktop-file-validate >/dev/null 2>&1; then
    out=$(desktop-file-validate "$usr/share/applications/tunewright.desktop" 2>&1) || fail "desktop entry: $out"
fi
grep -qx "Exec=tunewright" "$usr/share/applications/tunewright.desktop" || fail "the desktop entry does not start tunewright"
if command -v appstreamcli >/dev/null 2>&1; then
    out=$(appstreamcli validate --no-net "$usr/share/metainfo/org.tunewright.tunewright.metainfo.xml" 2>&1) ||
        fail "AppStream metadata: $out"
fi

# man finds the page through the package's manual folder.
if command -v man >/dev/null 2>&1; then
    found=$(MANPATH=$usr/share/man man -w portwise 2>&1)
    [ "$found" = "$usr/share/man/man1/portwise.1.gz" ] || fail "man -w portwise: $found"
    text=$(MANPATH=$usr/share/man MANPAGER=cat MANWIDTH=80 man portwise 2>&1)
    grep -qE "portwise +- +find, configure" <<<"$text" || fail "man portwise shows: $(head -5 <<<"$text")"
    found=$(MANPATH=$usr/share/man man -w Tunewright 2>&1)
    [ "$found" = "$usr/share/man/man1/Tunewright.1.gz" ] || fail "man -w Tunewright: $found"
    text=$(MANPATH=$usr/share/man MANPAGER=cat MANWIDTH=80 man tunewright 2>&1)
    grep -qE "Tunewright +- +configuration wizard" <<<"$text" || fail "man tunewright shows: $(head -5 <<<"$text")"
    text=$(MANPATH=$usr/share/man MANPAGER=cat MANWIDTH=80 man mirelsim 2>&1)
    grep -qE "mirelsim +- +simulated Mirel" <<<"$text" || fail "man mirelsim shows: $(head -5 <<<"$text")"
fi
gzip -dc "$usr/share/man/man1/portwise.1.gz" >"$work/portwise.1" || fail "the manual page is not gzip"
bash "$here/portwise-docs-test.sh" "$usr/bin/portwise" "$work/portwise.1" \
    "$usr/share/bash-completion/completions/portwise" || fail "manual page or completion from the package"

if ((failures)); then
    echo "$failures failure(s) in $deb" >&2
    exit 1
fi
echo "package checked: $(basename "$deb") ($(dpkg-deb -f "$deb" Version), Depends: $depends)"
