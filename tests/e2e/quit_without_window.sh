#!/usr/bin/env bash
# "Quit" (Alt+Q) and Escape end the program with 0 and no window ever opens.
set -euo pipefail
source "$TMS_E2E_LIB"

for keys in alt+q Escape; do
    start_show
    dialog=$(wait_for_window "$CAPTION")
    press_keys "$dialog" "$keys"
    expect_exit_status 0
    if xdotool search --name "^${CAPTION}\$" >/dev/null 2>&1; then fail "a window is left after $keys"; fi
    [ ! -s "$artifacts/stdout.txt" ] || fail "unexpected output after $keys: $(cat "$artifacts/stdout.txt")"
done
