#!/usr/bin/env bash
# From the dashboard to the crafting: an amount set with the keys, then the largest one with "m",
# started; the dashboard shows the craft as its running task, and refuses the crafting and the
# activities while it runs.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=140
E2E_HEIGHT=50

open_dashboard
wait_for "No running task"

send_keys c
wait_for "Crafts"
wait_for "Alchemy"
send_keys Enter
wait_for "Smelt copper"
wait_for "< 0 >"
send_keys L Right Right
wait_for "< 12 >"
send_keys m
# 42 copper ore at three a piece.
wait_for "< 14 >"
send_keys Enter

wait_for "Characters"
wait_for "Smelt copper"
wait_for "Remaining time : 3h 30m"
curl -fsS "$FAKESERVER_URL/__test/requests" | grep -qF '"Amount":14' || fail "the start did not send the amount"

send_keys c
wait_for "A task is running. Claim the reward before doing this."
send_keys a
wait_for "A task is running. Claim the reward before doing this."
capture | grep -qF "Activities" && fail "the activities screen opened while a task runs"

send_keys C-c
assert_exit_status 0
