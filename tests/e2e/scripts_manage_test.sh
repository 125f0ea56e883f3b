#!/usr/bin/env bash
# The script list's management: a copy of the active script is saved beside the original, the copy
# is activated (the dashboard shows the server's warning, the character sheet the new active script,
# the list its mark), and then it is deleted after its confirmation.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=200
E2E_HEIGHT=60

open_dashboard
# Only Slash is usable now, so activating a script with Heal draws a warning.
curl -fsS -X POST "$FAKESERVER_URL/__test/world" -H 'Content-Type: application/json' \
  -d '{"availableAbilityCodes":["slash"]}' >/dev/null || fail "the fake server refused the patch"

send_keys s
wait_for "My scripts (1/5)"
send_keys c
wait_for "Careful fighter (Duplicated)"
wait_for "Order : 1 (Not available)"
send_keys C-s
wait_for "Script saved successfully."
send_keys Escape
wait_for "My scripts (2/5)"
wait_for "Careful fighter (Duplicated)"
wait_for "Heals when hurt."

send_keys Down Enter
wait_for "Some abilities of this script are not available to your character"
wait_for "Characters"
send_keys h
wait_for "Active script"
wait_for "Careful fighter (Duplicated)"
send_keys Escape
wait_for "Characters"

send_keys s
wait_for "My scripts (2/5)"
[[ "$(capture | grep -cF "Active")" == 1 ]] || fail "one script should be marked active"
capture | grep -A1 -F "Careful fighter (Duplicated)" | grep -qF "Active" || fail "the copy should be the active one"
send_keys Down d
wait_for "Are you sure you want to delete"
send_keys n
wait_gone "Are you sure you want to delete"
wait_for "Careful fighter (Duplicated)"
send_keys d
wait_for "Are you sure you want to delete"
send_keys y
wait_for "Script successfully deleted !"
wait_for "My scripts (1/5)"
wait_gone "Careful fighter (Duplicated)"

send_keys C-c
assert_exit_status 0
assert_not_alternate
