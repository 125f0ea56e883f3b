#!/usr/bin/env bash
# First start: log in with e-mail and password, choose a character from the list and reach the
# dashboard. Next start: the saved token skips the form; the settings file holds no plain token.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_HEIGHT=40

start_fakeserver
start_client_on_fakeserver
wait_for_login_screen
wait_for "[EN] [FR] [DE]"
submit_login "rival@example.com" "rival-pass"

# The account has characters and none active: the list stays.
wait_for "Brann Oakheart"
wait_for "Sela Quill"
send_keys Down Enter
wait_for "Sela Quill"
# The dashboard lists Brann among the characters present, so Sela's header tells it from the list (in
# the account's language, German: "LP" for HP).
wait_for "LP (70/70)"
curl -fsS "$FAKESERVER_URL/__test/requests" | grep -q '"characterID":"4"' || fail "character 4 was not made active"

grep -q "^lastusedemail = 'rival@example.com'" "$CLIENT_SETTINGS" || fail "no last used e-mail"
grep -q "^logintoken = '.\+'" "$CLIENT_SETTINGS" || fail "no saved token"
grep -q "fakejwt" "$CLIENT_SETTINGS" && fail "the settings file holds the plain token"
send_keys C-c
assert_exit_status 0
assert_not_alternate

# Second start: no form, straight through character selection (a character is active now).
e2e_end_tmux
curl -fsS -X DELETE "$FAKESERVER_URL/__test/requests" >/dev/null
start_client
wait_for "Sela Quill" "$FIRST_SCREEN_TIMEOUT"
capture | grep -qF "Password" && fail "the login form was shown"
log="$(curl -fsS "$FAKESERVER_URL/__test/requests")"
grep -q '/auth/login' <<<"$log" && fail "the client logged in again instead of using its token"
grep -q '/character/active' <<<"$log" || fail "the saved token was not tried"
grep -q "fakejwt" "$CLIENT_SETTINGS" && fail "the settings file holds the plain token"
send_keys C-c
assert_exit_status 0
