#!/usr/bin/env bash
# Ctrl+C (SIGINT) and kill (SIGTERM) end the program promptly, whatever it is doing, the way its
# own way out there does: the launcher as Quit (0), a fatal box as its close (1), loading as
# Escape (1), the show as Escape (0). No window and no temporary file is left. The time from the
# signal to the end is kept in the artifacts (latency.txt).
# Usage: interrupt.sh PHASE INT|TERM
set -euo pipefail
source "$TMS_E2E_LIB"
phase=$1 signal=$2

start_show
dialog=$(wait_for_window "$CAPTION")
case $phase in
launcher)
    sleep 0.5
    expected=0 ;;
fatal_box)
    # 16x anti-aliasing has no GL visual here: the mode switch fails with a box.
    press_keys "$dialog" Tab End Return
    wait_for_window 'Error in file src\\main\\video.cpp:[0-9]+' >/dev/null
    sleep 0.5
    expected=1 ;;
loading)
    # As soon as the show's window is there: loading has begun and lasts seconds in this build,
    # where waiting to see the logo could let it end first.
    press_keys "$dialog" Return
    wait_for_window_gone "$dialog"
    wait_for_window "$CAPTION" >/dev/null
    expected=1 ;;
show)
    press_keys "$dialog" Return
    wait_for_show_started
    expected=0 ;;
*) fail "unknown phase $phase" ;;
esac

started=$(date +%s%N)
kill -s "$signal" "$show_pid"
# A signal that goes unanswered leaves the program waiting for ever; 5 s tells that apart from a
# slow sanitizer build under load.
expect_exit_status "$expected" 5
echo "SIG$signal during $phase: $(( ($(date +%s%N) - started) / 1000000 )) ms" | tee "$artifacts/latency.txt"
leftovers=$(ls -A "$show_tmpdir")
[ -z "$leftovers" ] || fail "temporary files left behind: $leftovers"
[ -z "$(xdotool search --onlyvisible --name . 2>/dev/null)" ] || fail "a window is left"
