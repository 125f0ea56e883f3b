#!/usr/bin/env bash
# From the fights to their history: a finished fight's log read beside the list, another fight's
# after it; "esc" leads back to the fights and from there home.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=140
E2E_HEIGHT=50

open_dashboard

send_keys f
wait_for "Cave Rat (8)"
send_keys h
wait_for "Fight history"
wait_for "Fight log"
wait_for "x2"
send_keys Enter
wait_for "1 : Aldric hits Cave Rat for 9 damage."
wait_for "2 : Cave Rat is defeated."
send_keys Down
wait_for "Wolf Cub (4)"
send_keys Enter
wait_for "4 : Greyfang flees. Aldric wins."
wait_gone "Cave Rat is defeated."

send_keys Escape
wait_for "Fights"
wait_for "< 1 >"
send_keys Escape
wait_for "Characters"

send_keys C-c
assert_exit_status 0
