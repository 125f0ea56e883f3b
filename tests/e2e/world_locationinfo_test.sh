#!/usr/bin/env bash
# The location page from the dashboard's "m": the features and the three
# cards; tab moves to the features, which scroll; esc goes back.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=120
E2E_HEIGHT=22  # short enough for the features to scroll

open_dashboard
send_keys m
wait_for "Features"
# The features have their rows before the description: where they scroll, the description has none.
wait_for "Keeps your goods safe."
wait_for "The western continent."
wait_for "A walled town."
wait_for "Open grassland."
wait_for "esc back"
capture | grep -qF "Horses for hire." && fail "the last feature should be below the view"
send_keys Tab Down Down Down Down Down
wait_for "Horses for hire."
send_keys Escape
wait_for "Events"

send_keys C-c
assert_exit_status 0
