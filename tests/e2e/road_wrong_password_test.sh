#!/usr/bin/env bash
# A wrong password shows the server's message and keeps the e-mail in its input.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_HEIGHT=40

start_fakeserver
start_client_on_fakeserver
wait_for_login_screen
submit_login "player@example.com" "not-the-password"
wait_for "Invalid email or password"
wait_for "player@example.com"
capture | grep -qF "not-the-password" && fail "the password was shown"
grep -q "^logintoken = '.\+'" "$CLIENT_SETTINGS" && fail "a token was saved"
send_keys C-c
assert_exit_status 0
