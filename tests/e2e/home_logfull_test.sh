#!/usr/bin/env bash
# "enter" on the dashboard's event log opens the full log with the same lines; "esc" comes back.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=140
E2E_HEIGHT=50

open_dashboard
wait_for "You arrived in Eldmoor."

send_keys Enter
wait_gone "Aldric Venn"
wait_for "Events"
wait_for "You arrived in Eldmoor."
wait_for "You mined 12 Copper Ore."
wait_for "No running task"

send_keys Escape
wait_for "Aldric Venn"
wait_for "You mined 12 Copper Ore."

send_keys C-c
assert_exit_status 0
