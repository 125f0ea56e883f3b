#!/usr/bin/env bash
# The dashboard after login: running task, character header, location, event log, chat excerpt and
# the characters present; "?" swaps the social row for the full key help.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=140
E2E_HEIGHT=50

open_dashboard
for text in "No running task" "Nyman - Male" "12500 Ǥ" "HP (80/100)" "MP (30/50)" "Eldmoor" "A busy market town." \
  "Events" "You mined 12 Copper Ore." "Chat" "Anyone selling" "Brann Oakheart - Kaar" "Sela Quill - Nyman" \
  "space claim"; do
  wait_for "$text"
done

send_keys "?"
wait_for "user settings"
wait_gone "Sela Quill - Nyman"
send_keys "?"
wait_for "Sela Quill - Nyman"

send_keys C-c
assert_exit_status 0
assert_not_alternate
