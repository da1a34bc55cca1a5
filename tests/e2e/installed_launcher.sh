#!/usr/bin/env bash
# Installed to a prefix and started from a folder it may not write to, which holds no container,
# the show reaches its launcher, loads the installed container and runs; closing its window ends
# it with status 0.
set -euo pipefail
source "$TMS_E2E_LIB"

install_to_prefix
show_folder="$workdir/read-only"
mkdir -p "$show_folder"
lock_folder "$show_folder"
(cd "$show_folder" && "${as_viewer[@]}" touch probe 2>/dev/null) && fail "the folder is writable to the show"

start_show "${as_viewer[@]}" "$prefix/bin/tarvolin"
dialog=$(wait_for_window "$CAPTION")
screenshot launcher
# No anti-aliasing (Tab, Home) and a window (Alt+F) keep the run short; Alt+R runs.
press_keys "$dialog" Tab Home alt+f alt+r
wait_for_window_gone "$dialog"
window=$(wait_for_window "$CAPTION")
wait_for_show_started
"$TMS_CLOSE_WINDOW" "$window"
expect_exit_status 0
[ -z "$(ls -A "$show_folder")" ] || fail "files written to the current folder: $(ls -A "$show_folder")"
