#!/usr/bin/env bash
# The launcher's choices come back at the next start; --reset forgets them; a damaged settings file
# or a settings folder that cannot be written costs one line on stderr, never the show.
set -euo pipefail
source "$TMS_E2E_LIB"

readonly settings="$XDG_CONFIG_HOME/tarvolin/settings"

# start_and_leave_while_loading NAME OPTIONS...: starts the show with these options and ends it
# with Escape once its loading screen shows (screenshot NAME kept).
start_and_leave_while_loading() {
    local name=$1
    shift
    start_show "$TMS_EXECUTABLE" "$@"
    window=$(wait_for_window "$CAPTION")
    wait_for_loading_screen "$name"
    xdotool key Escape
    expect_exit_status 1
}

# A first start: no anti-aliasing, not fullscreen, then Run.
start_show
dialog=$(wait_for_window "$CAPTION")
press_keys "$dialog" Tab Home alt+f
press_keys "$dialog" alt+r
wait_for_window_gone "$dialog"
window=$(wait_for_window "$CAPTION")
wait_for_loading_screen first_run
xdotool key Escape
expect_exit_status 1
cp "$settings" "$artifacts/remembered.txt"
grep -qx 'samples=0' "$settings" || fail "anti-aliasing None was not remembered"
grep -qx 'fullscreen=no' "$settings" || fail "the window mode was not remembered"

# The next start preselects them: Run at once opens a window, not a fullscreen one.
start_show
dialog=$(wait_for_window "$CAPTION")
screenshot launcher_with_remembered_choices
press_keys "$dialog" alt+r
wait_for_window_gone "$dialog"
window=$(wait_for_window "$CAPTION")
xwininfo -id "$window" | grep -q 'Override Redirect State: no' || fail "the remembered window mode was not preselected"
fullscreen_window_shown && fail "the show went fullscreen though a window was remembered"
xdotool key Escape
expect_exit_status 1

# --reset forgets them; Quit starts no show and so remembers nothing.
start_show "$TMS_EXECUTABLE" --reset
dialog=$(wait_for_window "$CAPTION")
[ -e "$settings" ] && fail "--reset kept the settings file"
press_keys "$dialog" alt+q
expect_exit_status 0
[ -e "$settings" ] && fail "Quit wrote settings"

# A damaged file is ignored with one line, and replaced by the choices of this start.
printf 'size=1280x720\nsamples=five\n' >"$settings"
start_and_leave_while_loading damaged --no-launcher --windowed --size 320x180
expect_stderr_contains "tarvolin: ignoring the remembered settings in $settings: line 2: 'samples=five' is not a setting"
grep -qx 'size=320x180' "$settings" || fail "the damaged file was not replaced at the start"

# A settings folder that cannot be made: one line, and the show still starts.
XDG_CONFIG_HOME="$artifacts/not-a-folder"
touch "$XDG_CONFIG_HOME"
start_and_leave_while_loading unwritable --no-launcher --windowed --size 320x180
expect_stderr_contains "tarvolin: cannot remember the settings: $XDG_CONFIG_HOME: Not a directory"
[ "$(grep -c 'tarvolin:' "$artifacts/stderr.txt")" -eq 1 ] || fail "more than one line about the settings"
