# Helpers for driving the real executable on the X server of with-xvfb, as a person would.
# Each script sources this file; TMS_EXECUTABLE and TMS_ARTIFACTS come from the test definition.
set -euo pipefail

readonly CAPTION='Tarvolin Moth System'
# A script run with arguments (a phase, a case) keeps its artifacts apart per set of arguments.
readonly test_name=$(basename "$0" .sh)$([ $# -eq 0 ] || (IFS=_; echo "_$*"))
readonly artifacts="$TMS_ARTIFACTS/$test_name"
rm -rf "$artifacts"
mkdir -p "$artifacts"
show_pid=

# The show runs in a folder of the test's own (where "Get mp3" writes), with the build's data.trv.
readonly workdir="$artifacts/run"
# The show remembers its settings in a folder of the test's own: each test starts as a first run.
export XDG_CONFIG_HOME="$artifacts/config"
readonly stored_track="$PWD/data/common/music/ss12.mp3"
mkdir -p "$workdir"
ln -s "$PWD/data.trv" "$workdir/data.trv"

fail() {
    echo "FAILED: $*" >&2
    [ -f "$artifacts/stderr.txt" ] && sed 's/^/  show stderr: /' "$artifacts/stderr.txt" >&2
    screenshot failure 2>/dev/null || true
    [ -n "$show_pid" ] && kill "$show_pid" 2>/dev/null
    exit 1
}

# Starts the show (or the command given) in the background, in the test's folder, with its output
# kept as artifacts. Its temporary files go to a folder of the test's own, so that leftovers can be
# seen. A script's background job would start with Ctrl+C ignored; the show gets it as from a
# terminal.
readonly show_tmpdir="$artifacts/tmp"
mkdir -p "$show_tmpdir"
show_folder=$workdir  # where the show starts; a test may start it elsewhere

start_show() {
    [ $# -gt 0 ] || set -- "$TMS_EXECUTABLE"
    (cd "$show_folder" && TMPDIR="$show_tmpdir" exec env --default-signal=INT,TERM "$@") \
        >"$artifacts/stdout.txt" 2>"$artifacts/stderr.txt" &
    show_pid=$!
}

colours_on_screen() { import -window root png:- 2>/dev/null | convert png:- -format '%k' info:; }

# Waits until the loading screen shows the logo (screenshot NAME kept), then, unless told
# "no-fade", until the fade has ended on black (screenshot after_fade kept).
wait_for_loading_screen() {
    local name=$1
    for _ in $(seq 300); do
        [ "$(colours_on_screen)" -ge 100 ] && { screenshot "$name"; return 0; }
        kill -0 "$show_pid" 2>/dev/null || fail "the show ended before its loading screen"
        sleep 0.1
    done
    fail "no loading screen within 30 s"
}

wait_for_show_started() {
    wait_for_loading_screen loading
    for _ in $(seq 300); do
        [ "$(colours_on_screen)" -eq 1 ] && { screenshot after_fade; return 0; }
        kill -0 "$show_pid" 2>/dev/null || fail "the show ended during loading"
        sleep 0.1
    done
    fail "the loading screen did not fade to black within 30 s"
}

# Prints the id of the visible window with this exact title, waiting up to $2 seconds.
wait_for_window() {
    local title=$1 seconds=${2:-30} id
    for _ in $(seq $((seconds * 10))); do
        id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1) || true
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        kill -0 "$show_pid" 2>/dev/null || fail "the show ended while waiting for the window \"$title\""
        sleep 0.1
    done
    fail "no window \"$title\" within $seconds s"
}

# Waits until the window with this id is gone.
wait_for_window_gone() {
    local id=$1
    for _ in $(seq 100); do
        xdotool getwindowname "$id" >/dev/null 2>&1 || return 0
        xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable' || return 0
        sleep 0.1
    done
    fail "window $id is still there"
}

# Focuses a window and types keys into whatever then has the focus.
press_keys() {
    local id=$1
    shift
    xdotool windowfocus --sync "$id" 2>/dev/null || true
    sleep 0.3
    xdotool key --delay 200 "$@"
}

# True when a window covers the whole screen past the window manager: a viewable override-redirect
# top-level window of the screen's size, as a fullscreen show has.
fullscreen_window_shown() {
    local screen id
    screen=$(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
    for id in $(xwininfo -root -children | awk '$1 ~ /^0x/ {print $1}'); do
        xwininfo -id "$id" | grep -q 'Map State: IsViewable' || continue
        xwininfo -id "$id" | grep -q 'Override Redirect State: yes' || continue
        [ "$(window_size "$id")" = "$screen" ] && return 0
    done
    return 1
}

window_size() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }

screenshot() {
    import -window root "$artifacts/$1.png"
}

# Fails unless the screenshot has at least $2 distinct colours (a blank or missing picture has 1).
expect_colours_at_least() {
    local colours
    colours=$(convert "$artifacts/$1.png" -format '%k' info:)
    [ "$colours" -ge "$2" ] || fail "$1.png has $colours colours, expected at least $2"
}

# Waits up to $2 seconds (30 by default) for the show to end; fails unless its exit status is $1.
expect_exit_status() {
    local expected=$1 seconds=${2:-30} status=0
    for _ in $(seq $((seconds * 10))); do
        kill -0 "$show_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$show_pid" 2>/dev/null && fail "the show did not end within $seconds s"
    wait "$show_pid" || status=$?
    show_pid=
    [ "$status" -eq "$expected" ] || fail "exit status $status, expected $expected"
}

expect_stderr_contains() {
    grep -qF -- "$1" "$artifacts/stderr.txt" || fail "stderr lacks: $1"
}

# Installs the build (cmake --install) to a prefix of the test's own, as a person would.
readonly prefix="$workdir/prefix"
install_to_prefix() {
    cmake --install "$(dirname "$TMS_RENDER")" --prefix "$prefix" >"$artifacts/install.txt" ||
        fail "cmake --install failed"
}

# Runs the capture runner with these arguments in the test's folder (its output kept as
# artifacts) and waits for it; its exit status is in $render_status. Its temporary files go to the
# test's own folder, which anyone may write (a run as another user included).
render_status=
run_render() {
    chmod 1777 "$show_tmpdir"
    render_status=0
    (cd "$workdir" && TMPDIR="$show_tmpdir" exec env --default-signal=INT,TERM "${render_prefix[@]}" "$TMS_RENDER" "$@") \
        >"$artifacts/stdout.txt" 2>"$artifacts/stderr.txt" || render_status=$?
}
render_prefix=()

expect_render_status() {
    [ "$render_status" -eq "$1" ] || fail "exit status $render_status, expected $1"
}

# Temporary files of the run are all gone.
expect_no_temp_files() {
    [ -z "$(ls -A "$show_tmpdir")" ] || fail "temporary files left: $(ls -A "$show_tmpdir")"
}

# The run's log (stdout.txt of the test, or the file given) without the local date and time that
# stamp the show's log lines ("2026-12-14 01:41:30:123 Dumped frame 0 ..."); the runner's own
# lines pass as they are. A reader may stop early (grep -q): sed's broken pipe is no failure.
log_lines() {
    sed -E 's/^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}:[0-9]{3} //' "${1:-$artifacts/stdout.txt}" || true
}

# Makes the folder one the program under test may not write to. As root (who writes anywhere) the
# program is to run as the user nobody (the command prefix `as_viewer`, empty otherwise) and the
# folder is root's; otherwise the folder loses its write bits. nobody keeps the right to read every
# file and enter every folder (CAP_DAC_READ_SEARCH, which allows no writing), as the build, its
# data and the sanitizers' suppressions may lie in a checkout only root may enter, such as /root.
# The test's folder and temporary folder stay writable to anyone, so that a file put in the wrong
# place would be written there.
as_viewer=()
lock_folder() {
    if [ "$(id -u)" -eq 0 ]; then
        as_viewer=(setpriv --reuid=nobody --regid=nogroup --clear-groups
            --inh-caps=+dac_read_search --ambient-caps=+dac_read_search)
        chmod 1777 "$workdir" "$show_tmpdir"
        chmod 755 "$1"
    else
        chmod 555 "$1"
    fi
}

# The same for the capture runner's output folder: run_render then runs it as that user.
lock_output_folder() {
    lock_folder "$1"
    render_prefix=("${as_viewer[@]}")
}

# Starts the capture runner with these arguments in the background and waits, up to a minute,
# until its log (written a line at a time) has a line matching the pattern.
# start_render_until_logged PATTERN ARGS...
start_render_until_logged() {
    local pattern=$1
    shift
    chmod 1777 "$show_tmpdir"
    start_show "$TMS_RENDER" "$@"
    for _ in $(seq 1200); do
        log_lines | grep -q "$pattern" && return 0
        kill -0 "$show_pid" 2>/dev/null || fail "the runner ended before logging $pattern"
        sleep 0.05
    done
    fail "the runner logged no $pattern within a minute"
}

# Starts the capture runner with these arguments, sends it Ctrl+C (SIGINT) once it has logged a
# written frame, and expects it to end with status 130 within `seconds`, leaving no temporary file.
# interrupt_render_once_writing SECONDS ARGS...
interrupt_render_once_writing() {
    local seconds=$1
    shift
    start_render_until_logged '^Dumped frame' "$@"
    kill -s INT "$show_pid"
    expect_exit_status 130 "$seconds"
    expect_no_temp_files
}

# Frames of the real show, rendered by the capture runner and kept as artifacts, and the measures
# the frame scripts take of them.
# render_frames NAME FROM TO INDEX:LABEL ...: renders FROM..TO seconds and keeps the frames at the
# given indices of the video (frame 0 is the one at FROM) as NAME_LABEL.png.
render_frames() {
    local name=$1 from=$2 to=$3
    shift 3
    run_render --size 640x360 --from "$from" --to "$to" --output "out-$name"
    expect_render_status 0
    local video="$workdir/out-$name/Tarvolin Moth System.01.avi"
    [ -f "$video" ] || fail "$name: no video file"
    local pick index label
    for pick in "$@"; do
        index=${pick%%:*}
        label=${pick#*:}
        ffmpeg -v error -i "$video" -vf "select=eq(n\,$index)" -frames:v 1 "$artifacts/${name}_$label.png"
        [ -s "$artifacts/${name}_$label.png" ] || fail "$name: no frame $index"
    done
    rm -rf "${workdir:?}/out-$name"
}

mean() { convert "$artifacts/$1.png" -colorspace Gray -format '%[fx:mean]' info:; }
# The share of pixels within 8 % of COLOUR in the WxH+X+Y area of a frame.
share_of_colour() {
    convert "$artifacts/$1.png" -crop "$2" +repage -fuzz 8% -fill white -opaque "$3" -fill black +opaque white \
        -colorspace Gray -format '%[fx:mean]' info:
}
# The share of pixels in the WxH+X+Y area of a frame that pass the -fx test TEST (channels 0..1).
# The test is written once into the red channel, one evaluation a pixel rather than one a channel.
share_where() {
    convert "$artifacts/$1.png" -crop "$2" +repage -channel R -fx "($3) ? 1 : 0" -separate \
        -format '%[fx:mean]' info:
}
check() { awk "BEGIN { exit !($1) }" || fail "$2"; }
