#!/usr/bin/env bash
# In an 80x24 window the login keeps its whole help, the dashboard its help line and its full help;
# a window below what the dashboard needs says so, and it comes back when the window grows again.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=80
E2E_HEIGHT=24

start_fakeserver
start_client_on_fakeserver
wait_for "Password" "$FIRST_SCREEN_TIMEOUT"
wait_for "? help"
submit_login "player@example.com" "secret-pass"
wait_for "Aldric Venn"
wait_for "ctrl+c quit"
send_keys "?"
wait_for "location service"
wait_for "character selection"
send_keys "?"
wait_gone "location service"

resize 30 12
wait_for "too small"
capture | tr -s ' \n' ' ' | grep -qF "needs at least 35 columns" || fail "the size needed is not named"
resize 80 24
wait_for "Aldric Venn"
wait_gone "too small"
send_keys C-c
assert_exit_status 0
