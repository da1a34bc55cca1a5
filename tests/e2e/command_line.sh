#!/usr/bin/env bash
# --help (and -h, which it lists) and --version print and end with status 0 without a display (no
# window is opened); an unknown option is one line on stderr and status 2; the same for the capture
# runner.
set -euo pipefail
source "$TMS_E2E_LIB"

unset DISPLAY
run() {  # run NAME PROGRAM ARGS...: status in $status, output as NAME.out and NAME.err
    local name=$1
    shift
    status=0
    "$@" >"$artifacts/$name.out" 2>"$artifacts/$name.err" || status=$?
}
for program in "$TMS_EXECUTABLE" "$TMS_RENDER"; do
    name=$(basename "$program")
    run "${name}_help" "$program" --help
    [ "$status" -eq 0 ] || fail "$name --help: status $status"
    grep -q "^Usage: $name" "$artifacts/${name}_help.out" || fail "$name --help: no usage"
    grep -qE '^ +-h, --help ' "$artifacts/${name}_help.out" || fail "$name --help does not list -h"
    run "${name}_h" "$program" -h
    [ "$status" -eq 0 ] || fail "$name -h: status $status"
    cmp -s "$artifacts/${name}_h.out" "$artifacts/${name}_help.out" || fail "$name -h: not the --help text"
    run "${name}_version" "$program" --version
    [ "$status" -eq 0 ] || fail "$name --version: status $status"
    grep -qE 'Tarvolin Moth System [0-9]+\.[0-9]+\.[0-9]+' "$artifacts/${name}_version.out" ||
        fail "$name --version: $(cat "$artifacts/${name}_version.out")"
    run "${name}_unknown" "$program" --frobnicate
    [ "$status" -eq 2 ] || fail "$name --frobnicate: status $status"
    [ "$(wc -l <"$artifacts/${name}_unknown.err")" -eq 1 ] || fail "$name --frobnicate: not one line"
    grep -q "^$name: unknown option '--frobnicate'" "$artifacts/${name}_unknown.err" ||
        fail "$name --frobnicate: $(cat "$artifacts/${name}_unknown.err")"
done
