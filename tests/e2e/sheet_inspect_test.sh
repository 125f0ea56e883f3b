#!/usr/bin/env bash
# From the dashboard's characters panel to the list of characters present, then "enter" inspects
# one of them: its task, header without money, equipment, stats and skills; "esc" goes back.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=140
E2E_HEIGHT=60

open_dashboard
wait_for "Brann Oakheart - Kaar"
# The panels take the focus in turn: events, chat, characters.
send_keys Tab Tab Enter
wait_for "Characters around you"
wait_for "Sela Quill"
send_keys Enter
for text in "Character inspector" "Brann Oakheart" "Kaar - Male" "Mine copper" "Weapon    : Iron Sword" \
  "Attack" "Mining" "esc back"; do
  wait_for "$text"
done
for text in "Ǥ" "inventory" "Active script"; do
  capture | grep -qF "$text" && fail "the inspector shows \"$text\""
done
# Brann has Attack and no other stat of the panel: no nameless rows of 0.
capture | grep -qE '│ +0( |↑|↓)?│' && fail "the stats panel shows a stat the character does not have"
curl -fsS "$FAKESERVER_URL/__test/requests" | grep -q '"characterID":"3"' || fail "character 3 was not inspected"

send_keys Escape
wait_for "Characters around you"
send_keys Escape
wait_for "Aldric Venn"
wait_gone "Characters around you"

send_keys C-c
assert_exit_status 0
assert_not_alternate
