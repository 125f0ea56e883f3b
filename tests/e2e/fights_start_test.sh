#!/usr/bin/env bash
# From the dashboard to the fights: the amount of a fight that can be chained set to 3, started; the
# dashboard shows the fight as its running task, and refuses the fights screen while it runs.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=140
E2E_HEIGHT=50

open_dashboard
wait_for "No running task"

send_keys f
wait_for "Fights"
wait_for "Cave Rat (8)"
wait_for "Careful fighter"
wait_for "< 1 >"
send_keys Right l
wait_for "< 3 >"
wait_for "1h 30m"
send_keys Enter

wait_for "Characters"
wait_for "Fight: Cave Rat"
wait_for "Remaining time"
curl -fsS "$FAKESERVER_URL/__test/requests" | grep -qF '{"ID":1,"Amount":3}' || fail "the start did not send the amount"

send_keys f
wait_for "A task is running. Claim the reward before doing this."

send_keys C-c
assert_exit_status 0
