#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command-line contract of the three programs, one table: --help and --version
# (without a screen), unknown options and stray arguments refused with status 2 and a
# hint, whole option names only, and Tunewright's old single-dash options still accepted.
#   command-line-test.sh TUNEWRIGHT PORTWISE MIRELSIM VERSION
set -uo pipefail
tunewright=$1 portwise=$2 mirelsim=$3 version=$4
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TUNEWRIGHT_DATA_DIR=$work/data TUNEWRIGHT_SETTINGS_FILE=$work/settings.ini
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The offscreen platform warns that it cannot size a shown window: not a fault of ours.
unset QT_FATAL_WARNINGS

# program | arguments | status | stream (out/err) | text the stream holds (grep -E) | screen
# screen "none": no display at all, so nothing may need one; "offscreen": the window opens.
table='
Tunewright | --help                       | 0 | out | ^Usage: Tunewright \[OPTIONS\]   | none
Tunewright | -h                           | 0 | out | --check-start                  | none
Tunewright | --version                    | 0 | out | ^Tunewright VERSION$           | none
Tunewright | -v                           | 0 | out | ^Tunewright VERSION$           | none
Tunewright | -version                     | 0 | out | ^Tunewright VERSION$           | none
Tunewright | --frobnicate                 | 2 | err | unknown option .--frobnicate.*--help | none
Tunewright | -advancedmode                | 2 | err | unknown option .-advancedmode.*--help | none
Tunewright | --adv                        | 2 | err | unknown option .--adv.         | none
Tunewright | stray                        | 2 | err | unexpected argument .stray.*--help | none
Tunewright | -advanced --check-start      | 0 | out | start page loaded              | offscreen
Tunewright | --advanced --check-start     | 0 | out | start page loaded              | offscreen
Tunewright | -showsettings --check-start  | 0 | out | start page loaded              | offscreen
Tunewright | -platform offscreen --check-start | 0 | out | start page loaded         | none
portwise   | --help                       | 0 | out | ^Usage: portwise               | none
portwise   | -h                           | 0 | out | --version                      | none
portwise   | --version                    | 0 | out | ^portwise VERSION$             | none
portwise   | --frobnicate                 | 2 | err | frobnicate.*--help             | none
portwise   | scan --frobnicate            | 2 | err | frobnicate.*--help             | none
mirelsim   | --help                       | 0 | out | ^Usage: mirelsim               | none
mirelsim   | -h                           | 0 | out | --version                      | none
mirelsim   | --version                    | 0 | out | ^mirelsim VERSION$             | none
mirelsim   | -v                           | 0 | out | ^mirelsim VERSION$             | none
mirelsim   | --frobnicate                 | 2 | err | unknown option .--frobnicate.*--help | none
mirelsim   | --dir                        | 2 | err | missing value.*--dir.*--help   | none
mirelsim   | stray                        | 2 | err | unexpected argument .stray.*--help | none
mirelsim   | --no-timing                  | 2 | err | no --radio given.*--help       | none
'
trim() { sed -e 's/^ *//' -e 's/ *$//' <<<"$1"; }
rows=0
while IFS='|' read -r program arguments status stream pattern screen; do
    program=$(trim "$program")
    [ -n "$program" ] || continue
    arguments=$(trim "$arguments") status=$(trim "$status") stream=$(trim "$stream")
    pattern=$(trim "$pattern") screen=$(trim "$screen")
    pattern=${pattern//VERSION/${version//./\\.}}
    case $program in
        Tunewright) binary=$tunewright ;;
        portwise) binary=$portwise ;;
        mirelsim) binary=$mirelsim ;;
    esac
    environment=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
    [ "$screen" = offscreen ] && environment+=(QT_QPA_PLATFORM=offscreen)
    # shellcheck disable=SC2086 # the arguments are words
    "${environment[@]}" timeout 120 "$binary" $arguments >"$work/out" 2>"$work/err" </dev/null
    got=$?
    rows=$((rows + 1))
    what="$program $arguments"
    [ "$got" = "$status" ] || fail "$what: status $got, not $status; $(cat "$work/out" "$work/err" | head -5)"
    grep -qE -- "$pattern" "$work/$stream" || fail "$what: standard $stream lacks /$pattern/: $(head -5 "$work/$stream")"
    if [ "$status" = 2 ]; then
        [ ! -s "$work/out" ] || fail "$what: a refused command line printed on standard output: $(head -3 "$work/out")"
    fi
done <<<"$table"

if ((failures)); then
    echo "$failures failure(s) in $rows rows" >&2
    exit 1
fi
echo "$rows command lines behave"
