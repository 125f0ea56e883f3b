#!/usr/bin/env bash
# From the dashboard to the inventory: the sword's details in the panel, equipping it and finding it
# among the equipped items, then drinking a potion and seeing its count drop.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=140
E2E_HEIGHT=50

open_dashboard

send_keys i
wait_for "Stacks (6 / 20)"
wait_for "x42 | 1 Stacks"

# The sword is the third row: its stats and equip conditions show beside the list.
send_keys Down Down
wait_for "• Attack : 5"
wait_for "• Swordsmanship level 2"
wait_for "e equip"
send_keys e
wait_for "Item equipped !"
wait_gone "Iron Sword"

send_keys Tab
wait_for "Equipped items"
wait_for "Iron Sword"
wait_for "Leather Cap"
wait_for "u unequip item"

send_keys Tab
wait_for "tab equipped items"
send_keys Down
wait_for "Restores 50 HP"
wait_for "x5 | 1 Stacks"
send_keys u
wait_for "Item used !"
wait_for "x4 | 1 Stacks"
wait_for "HP (90/100)"

send_keys Escape
wait_for "Characters"
send_keys C-c
assert_exit_status 0
