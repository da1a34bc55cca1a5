#!/usr/bin/env bash
# Without a reachable X display the show says so and ends with status 1; it never waits.
set -euo pipefail
source "$TMS_E2E_LIB"

export DISPLAY=:999
start_show
expect_exit_status 1
expect_stderr_contains 'Video initialization failed: '
