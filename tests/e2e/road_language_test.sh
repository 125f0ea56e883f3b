#!/usr/bin/env bash
# ctrl+l on the login screen cycles English, French, German; German texts appear and the choice is saved.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_HEIGHT=40

start_fakeserver
start_client_on_fakeserver
wait_for_login_screen
wait_for "switch languages"
send_keys C-l
wait_for "Mot de passe"
send_keys C-l
wait_for "Passwort"
wait_for "Sprache wechseln"
wait_gone "switch languages"
grep -q "^language = 'de'" "$CLIENT_SETTINGS" || fail "the language was not saved: $(grep language "$CLIENT_SETTINGS")"
send_keys C-c
assert_exit_status 0
