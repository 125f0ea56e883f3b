#!/usr/bin/env bash
# An account without characters goes to character creation; the new character appears in the list
# and is chosen.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_HEIGHT=40

start_fakeserver
start_client_on_fakeserver
wait_for_login_screen
submit_login "newcomer@example.com" "newcomer-pass"

wait_for "New character"
wait_for "esc logout"
wait_for "Nyman"
send_text "Lyra"
send_keys Tab
send_text "Dawn"
send_keys Tab Right
wait_for "Eltrys"
wait_for "Long-lived forest folk."
send_keys Tab Right
wait_for "Female"
send_keys Enter

# Back on the list with the new character.
wait_for "Lyra Dawn"
wait_for "Eltrys - Female"
send_keys Enter
wait_for "Lyra"
wait_gone "Character selection"
log="$(curl -fsS "$FAKESERVER_URL/__test/requests")"
grep -q '"path":"/character/create"' <<<"$log" || fail "no creation request"
grep -q '"path":"/character/setActive"' <<<"$log" || fail "the new character was not chosen"
send_keys C-c
assert_exit_status 0
