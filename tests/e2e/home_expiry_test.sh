#!/usr/bin/env bash
# A bare 401 while the dashboard refreshes leads back to the login screen with the expiry message.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=140
E2E_HEIGHT=50

open_dashboard

send_keys y
wait_for "send message"
script_answer GET /character/info 401
send_keys Escape
wait_for "Your session has expired. Please log in again."
wait_for "Password"
grep -q "^logintoken = ''" "$CLIENT_SETTINGS" || fail "the token was not cleared"

send_keys C-c
assert_exit_status 0
assert_not_alternate
