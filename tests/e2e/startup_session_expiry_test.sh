#!/usr/bin/env bash
# A request refused with a bare 401 after login leads back to the login screen with the expiry
# warning, and the saved token is gone from the settings file.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
[[ -n "${SESSION_PROBE_BIN:-}" ]] || fail "SESSION_PROBE_BIN is not set"

start_fakeserver
write_settings "$FAKESERVER_URL"
start_client "$SESSION_PROBE_BIN"
wait_for "probe: logged in"
grep -q "^logintoken = '.\+'" "$CLIENT_SETTINGS" || fail "the probe saved no token"

send_keys r
wait_for "probe: character 1"

script_answer GET /character/info 401
send_keys r
wait_for "Your session has expired. Please log in again."
wait_for_login_screen
grep -q "^logintoken = ''" "$CLIENT_SETTINGS" || fail "the token was not cleared: $(grep logintoken "$CLIENT_SETTINGS")"

send_keys C-c
assert_exit_status 0
assert_not_alternate
