#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual page and the bash completion of portwise against the tool itself:
# every command and option of "portwise --help" is documented and completed, the
# page formats without warnings, and completion offers what it should.
#   portwise-docs-test.sh PORTWISE MANUAL COMPLETION
set -uo pipefail
tool=$1 manual=$2 completion=$3
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TUNEWRIGHT_DATA_DIR=$work/data TUNEWRIGHT_SETTINGS_FILE=$work/settings.ini

help=$("$tool" --help) || { echo "FAIL: $tool --help did not run" >&2; exit 1; }
# The manual's source with troff's escaped dashes made plain.
page=$(sed 's/\\-/-/g' "$manual")

options=$(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
commands=$(sed -n '/^Commands:/,/^$/p' <<<"$help" | grep -oE '^  [a-z]+' | tr -d ' ' | sort -u)
[[ $(wc -w <<<"$options") -ge 10 ]] || fail "too few options read from --help: $options"
[[ $(wc -w <<<"$commands") -ge 5 ]] || fail "too few commands read from --help: $commands"

for o in $options; do
    grep -qE -- "(^|[^a-z-])$o([^a-z-]|$)" <<<"$page" || fail "manual page lacks $o"
    grep -qE -- "(^|[^a-z-])$o([^a-z-]|$)" "$completion" || fail "completion lacks $o"
done
for c in $commands; do
    grep -qx "\.B $c" <<<"$page" || fail "manual page does not describe the command $c"
done

if command -v groff >/dev/null 2>&1; then
    warnings=$(groff -man -ww -z -Tutf8 "$manual" 2>&1)
    [[ -z $warnings ]] || fail "groff warns: $warnings"
fi

# Completion, run as bash would run it.
# shellcheck source=/dev/null
source "$completion"
complete_line() { # words... ; the last word is the one being completed
    COMP_WORDS=("$tool" "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _portwise
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}
expect() { # expected-result words...
    local want=$1
    shift
    local got
    got=$(complete_line "$@")
    [[ $got == "$want" ]] || fail "completing '$*': got '$got', want '$want'"
}
for c in $commands; do
    expect "$c" "$c"
done
expect "scan set show" s
expect "--parity" set --pa
expect "off on" set --port x --parity ""
expect "client server" set --role ""
expect "--criteria" loopback --cr
expect "--out" backup --o
expect "" show --mac ""
got=$(complete_line loopback --)
[[ $got == *--runs* && $got != *--baud* ]] || fail "loopback options: $got"
got=$(complete_line restore --)
[[ $got == *--profile* && $got == *--confirm* && $got != *--out* ]] || fail "restore options: $got"

# --port: the ports a search covers, extra ports included.
touch "$work/radio1" "$work/radio2"
export TUNEWRIGHT_EXTRA_PORTS=$work/radio1:$work/radio2:$work/unplugged
expect "$work/radio1 $work/radio2" scan --port "$work/rad"
got=$(complete_line show --port "")
[[ $got == *"$work/radio1"* ]] || fail "--port does not offer the extra port: $got"
[[ $got != *unplugged* ]] || fail "--port offers a port that is not there: $got"
printf 'x' >"$work/profile.prf"
expect "$work/profile.prf" restore --port p --profile "$work/prof"
expect "$work/profile.prf" dump "$work/prof"

if ((failures)); then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "manual page and completion cover $(wc -w <<<"$commands") commands and $(wc -w <<<"$options") options"
