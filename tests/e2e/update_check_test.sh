#!/usr/bin/env bash
# ctrl+r on the login screen and on the user settings opens the update check and esc comes back (the
# web site of this build is out of reach: the check runs or has failed); esc on the settings then still
# leads to the dashboard.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"

start_fakeserver
start_client_on_fakeserver
wait_for "Password" "$FIRST_SCREEN_TIMEOUT"
send_keys C-r
wait_for_any "Checking for updates..." "Could not check for updates"
send_keys Escape
wait_for "Password"

login_to_dashboard
send_keys u
wait_for "User settings"
send_keys C-r
wait_for_any "Checking for updates..." "Could not check for updates"
send_keys Escape
wait_for "User settings"
send_keys Escape
wait_for "Characters"
wait_gone "User settings"
send_keys C-c
assert_exit_status 0
