#!/usr/bin/env bash
# Talking to an NPC: its description shows and its answer is typed out in steps, one character
# every 50 ms; esc goes back to the dashboard.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=120
E2E_HEIGHT=40

open_dashboard
send_keys n
wait_for "NPCs"
wait_for "Hesk Varrow"
wait_for "enter speak to npc"
send_keys Down Down Enter
wait_for "He has written down every traveller"
wait_for "Sit, sit."
# About 160 characters are still to come: several seconds at the typing's pace.
capture | grep -qF "take a warm cloak." && fail "the answer appeared at once"
wait_for "Three caravans came through"
wait_for "take a warm cloak." 20

send_keys Escape
wait_for "Characters"
send_keys C-c
assert_exit_status 0
