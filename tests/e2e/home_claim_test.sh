#!/usr/bin/env bash
# A finished task is claimed with space at once: the box and the title drop it and the event log
# tells the outcome. A running one asks first; "n" keeps it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=140
E2E_HEIGHT=50

start_fakeserver
give_task 2 "Guard duty"
start_client_on_fakeserver
login_to_dashboard
wait_for "Guard duty"
wait_for "Remaining time : 2h"
send_keys t
wait_for "A task is running. Claim the reward before doing this."
send_keys Space
wait_for "Are you sure you want to claim"
send_keys n
wait_gone "Are you sure you want to claim"
wait_for "Remaining time : 2h"

give_task 0 "Mine copper"
# Leaving and coming back refreshes the task.
send_keys i
wait_for "Stacks ("
send_keys Escape
wait_for "Completed! Waiting for claim!"
title="$(pane_title)"
[[ "$title" == *Ready*Mine\ copper* || "$title" == *Mine\ copper*Ready* ]] || fail "terminal title \"$title\""

send_keys Space
wait_for "No running task"
wait_for "You finished: Mine copper"
title="$(pane_title)"
[[ "$title" == "Kestrune" ]] || fail "terminal title after the claim \"$title\""

send_keys C-c
assert_exit_status 0
