#!/usr/bin/env bash
# "Quit" (Alt+Q) and Escape end the program with 0, and no window but the launcher is ever mapped
# while it runs.
set -euo pipefail
source "$TMS_E2E_LIB"

maps="$artifacts/maps.txt"
for keys in alt+q Escape; do
    : >"$maps"
    "$TMS_WATCH_MAPS" >"$maps" &
    watcher=$!
    for _ in $(seq 100); do grep -q ready "$maps" && break; sleep 0.1; done
    grep -q ready "$maps" || fail "the window watcher did not start"

    start_show
    dialog=$(wait_for_window "$CAPTION")
    press_keys "$dialog" "$keys"
    expect_exit_status 0
    sleep 0.2  # the watcher's last events
    kill "$watcher"
    wait "$watcher" 2>/dev/null || true

    mapped=$(grep -v ready "$maps" | sort -u | tr '\n' ' ')
    [ "$mapped" = "$dialog " ] || fail "after $keys the windows mapped were: $mapped(the launcher is $dialog)"
    [ ! -s "$artifacts/stdout.txt" ] || fail "unexpected output after $keys: $(cat "$artifacts/stdout.txt")"
done
