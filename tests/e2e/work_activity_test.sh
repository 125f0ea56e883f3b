#!/usr/bin/env bash
# From the dashboard to the activities: a skill group opened, the longer duration chosen and started;
# the dashboard shows the running task, and then refuses the activities and the crafting.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=140
E2E_HEIGHT=50

open_dashboard
wait_for "No running task"

send_keys a
wait_for "Activities"
wait_for "Swordsmanship"
send_keys Down Enter
wait_for "Guard duty"
wait_for "< 4h >"
send_keys Right
wait_for "< 8h >"
send_keys Enter

wait_for "Characters"
wait_for "Guard duty"
wait_for "Remaining time : 8h"
curl -fsS "$FAKESERVER_URL/__test/requests" | grep -qF '"ActivityID":2' ||
  fail "the start did not name the activity"

send_keys a
wait_for "A task is running. Claim the reward before doing this."
send_keys c
wait_for "A task is running. Claim the reward before doing this."
capture | grep -qF "Crafts" && fail "the crafting screen opened while a task runs"

send_keys C-c
assert_exit_status 0
