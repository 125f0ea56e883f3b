#!/usr/bin/env bash
# The framework's input widgets on the demo's form: typing into a text input, moving between the
# fields with "tab" and "shift+tab", a bracketed paste into a text area, the check box's space key,
# and the progress bar counting the fields filled in.
source "$(dirname "$0")/lib.sh"
[[ -n "${FRAMEWORK_DEMO_BIN:-}" ]] || fail "FRAMEWORK_DEMO_BIN is not set"

SUMMARY="name: [] notes: 0 lines, subscribed: no"
HELP="tab next focus • shift+tab prev. focus • esc back • ctrl+c quit"

e2e_start "$FRAMEWORK_DEMO_BIN"
wait_for "Home screen"
send_keys f
wait_for "Filled in (0/3)"
wait_for "$SUMMARY"
wait_for "Name"
wait_for "Notes"
wait_for "Subscribe to news"
wait_for "$HELP"

# The input has the focus: keys edit it, "s" and "d" are letters here, not the home screen's keys.
send_text "Ada sd"
send_keys BSpace BSpace
send_text "Lovelace"
wait_for "name: [Ada Lovelace]"
wait_for "Filled in (1/3)"
wait_for "│Ada Lovelace"

# "tab" moves to the text area; what is typed there stays out of the input.
send_keys Tab
send_text "first"
wait_for "notes: 1 lines"
# A bracketed paste arrives whole: its line breaks stay, its "y" is text, not a key.
send_paste $'\nsecond line\nthird y line'
wait_for "notes: 3 lines"
wait_for "│second line"
wait_for "│third y line"
wait_for "name: [Ada Lovelace]"
wait_for "Filled in (2/3)"

# "tab" again: the check box takes the space key.
send_keys Tab
send_keys Space
wait_for "subscribed: yes"
wait_for "│ X │ Subscribe to news"
wait_for "Filled in (3/3)"
# The bar animates to full: every cell filled.
wait_for "$(printf '█%.0s' $(seq 1 $((E2E_WIDTH - 10))))"
send_keys Space
wait_for "subscribed: no"
wait_for "Filled in (2/3)"
send_keys Space
wait_for "subscribed: yes"

# Back to the input with shift+tab twice: a paste there becomes part of its single line.
send_keys BTab BTab
send_paste $' the\nfirst'
wait_for "name: [Ada Lovelace the first]"
wait_for "notes: 3 lines, subscribed: yes"

# "esc" leaves the form; the fields keep their values when it is entered again.
send_keys Escape
wait_for "Home screen"
wait_gone "Filled in"
wait_gone "$HELP"
send_keys f
wait_for "name: [Ada Lovelace the first] notes: 3 lines, subscribed: yes"
wait_for "Filled in (3/3)"

send_keys C-c
assert_exit_status 0
assert_not_alternate
