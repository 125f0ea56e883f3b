#!/usr/bin/env bash
# A 60x16 window from the start: the login form, the character list, the dashboard with a running task, the chat
# and the inventory all draw (none says the window is too small) and their keys lead on from one to the next.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=60
E2E_HEIGHT=16

# Fails when the current frame is the too-small message.
draws() {
  capture | grep -qF "too small" && fail "$1 says the window is too small at 60x16"
  return 0
}

start_fakeserver
start_client_on_fakeserver
wait_for_login_screen
draws "the login form"
submit_login "player@example.com" "secret-pass"
wait_for "Aldric Venn"
# The location's name and the newest event: the header, the location and the events each keep a row.
wait_for "You mined 12 Copper Ore."
wait_for "│                         Eldmoor"
draws "the dashboard"

# Back to the character list, and in again with the first character, who now has a task whose title is wider
# than the dashboard's column.
send_keys Escape
wait_for "Character selection"
wait_for "Aldric Venn"
draws "the character list"
give_task 2 "Forge an ornate mithril greatsword for the long northern crusade"
send_keys Enter
# Short of rows, the task keeps its time left on one line.
wait_for " : 2h"
wait_for "You mined 12 Copper Ore."
draws "the dashboard with a running task"

send_keys y
wait_for "send message"
draws "the chat"
send_keys Escape
wait_for " : 2h"
wait_for "You mined 12 Copper Ore."
draws "the dashboard after the chat"

send_keys i
wait_for "Stacks (6 / 20)"
wait_for "x42 | 1 Stacks"
draws "the inventory"

send_keys Escape
wait_for "You mined 12 Copper Ore."
send_keys C-c
assert_exit_status 0
