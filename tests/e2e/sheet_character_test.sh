#!/usr/bin/env bash
# "h" on the dashboard opens the character sheet: task, header, active script, equipment, stats and
# skills; "tab" moves between the summaries; "esc" returns to the dashboard.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=140
E2E_HEIGHT=60

open_dashboard
send_keys h
for text in "Character" "No running task" "Aldric Venn" "12500 Ǥ" "Active script" "Careful fighter" "Public" \
  "Equipment" "Head      : Leather Cap" "Weapon    : None" "Stats" "Strength" "Skills" "Fighting" \
  "Swordsmanship" "Craftsmanship" "(120 / 300)" "i inventory" "esc back"; do
  wait_for "$text"
done
capture | grep -qF "Chat" && fail "the dashboard's chat is still shown"
send_keys Tab Tab Escape
wait_for "Characters"
wait_for "Chat"
wait_gone "Careful fighter"

send_keys C-c
assert_exit_status 0
assert_not_alternate
