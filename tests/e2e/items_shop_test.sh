#!/usr/bin/env bash
# The merchant from the dashboard's location services: three potions bought after the confirmation
# with their total, the money dropping in the header, then one sold back.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=140
E2E_HEIGHT=50

open_dashboard

send_keys l
wait_for "Location services"
send_keys s
wait_for "Shop - Buy"
wait_for "12500 Ǥ"
wait_for "Buy price : 30Ǥ"

send_keys Down Right Right Right
wait_for "< 3 >"
send_keys Enter
wait_for "y Yes"
wait_for "3x Healing Potion"
wait_for "90Ǥ ?"
send_keys y
wait_for "Items successfully bought !"
wait_for "12410 Ǥ"

send_keys Tab
wait_for "Shop - Sell"
# Five potions held and three bought: one row of eight.
send_keys Down
wait_for "Sell price : 10Ǥ"
send_keys Right
send_keys Enter
wait_for "1x Healing Potion"
send_keys y
wait_for "Items successfully sold !"
wait_for "12420 Ǥ"

send_keys Escape
wait_for "Characters"
send_keys C-c
assert_exit_status 0
