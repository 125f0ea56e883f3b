#!/usr/bin/env bash
# From the dashboard to the script list and a new script with two rules: Slash on enemies always,
# then Heal on self while HP is below 30. It is saved, the manual is read from the editor, and back
# in the list the new script is counted and listed.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=160
E2E_HEIGHT=50

open_dashboard
send_keys s
wait_for "My scripts (1/5)"
wait_for "Careful fighter"

send_keys n
wait_for "Script editor"
wait_for "Script name"
send_keys e
send_text "Opener"
# Each key on its own: an escape closely followed by another key would read as alt+key.
send_keys Escape
wait_for "e edit"
send_keys 2
wait_for "i insert"

# Rule 1: a new rule starts as "Always"; Slash is picked from the abilities the character can use.
send_keys n
wait_for "Order : 1"
wait_for "Always"
send_keys e
wait_for "space open selection"
send_keys Space
wait_for "Heal"
send_keys Enter
wait_for "Slash"
send_keys Escape
wait_for "i insert"

# Rule 2: Heal, with the rule type "HP below" and its parameter.
send_keys n
wait_for "Order : 2"
send_keys e
wait_for "space open selection"
send_keys Space
wait_for "Heal"
send_keys Down Enter
wait_for "Heal"
send_keys Tab Tab Space
wait_for "Applies when the target's HP is below a percentage."
send_keys Down Enter
wait_for "Percentage"
send_keys C-e
wait_for "focus rule list"
send_text "30"
send_keys C-e
wait_for "i insert"
send_keys C-s
wait_for "Script saved successfully."
curl -fsS "$FAKESERVER_URL/__test/requests" | grep -qF '{\"Identifier\":\"percent\",\"Value\":\"30\"}' ||
  fail "the parameter was not saved"

send_keys F1
wait_for "Scripts manual"
wait_for "INTRODUCTION"
send_keys Escape
wait_gone "INTRODUCTION"
wait_for "Opener"

send_keys Escape
wait_for "My scripts (2/5)"
wait_for "Opener"
wait_for "Careful fighter"

send_keys C-c
assert_exit_status 0
assert_not_alternate
