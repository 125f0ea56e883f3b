#!/usr/bin/env bash
# The fight inspector over a wolf pack: the pack is one entry beside its named leader, each with its
# description; "esc" gives the fights screen back.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=140
E2E_HEIGHT=50

open_dashboard

send_keys f
wait_for "Cave Rat (8)"
send_keys Down Down
wait_for "Wolf Cub (4)"
send_keys i
wait_for "Fight information"
wait_for "Greyfang"
wait_for "The old leader of the pack."
wait_for "Scarred muzzle, one ear torn."
send_keys Down
wait_for "Grey hunters of the plains."
wait_for "They never hunt alone."
wait_gone "Scarred muzzle"

send_keys Escape
wait_gone "Fight information"
wait_for "Cave Rat (8)"
wait_for "i Information"

send_keys C-c
assert_exit_status 0
