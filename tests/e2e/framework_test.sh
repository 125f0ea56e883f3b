#!/usr/bin/env bash
# The framework driven by the runtime: two screens, a dialog whose answer reaches the screen below,
# redraws on resize, the help line and the full help panel of each screen's help context, and
# ctrl+c leaving the terminal restored.
source "$(dirname "$0")/lib.sh"
[[ -n "${FRAMEWORK_DEMO_BIN:-}" ]] || fail "FRAMEWORK_DEMO_BIN is not set"

HELP="s second screen • f form • d dialog • ctrl+c quit • ? help"
SECOND_HELP="esc back • ctrl+c quit • ? help"
# The home context's five keys in two columns of the full help.
FULL_HELP_ROWS=("s second screen  ctrl+c quit" "f form           ?      help" "d dialog")

# The help line is the last line of the centred stack: two lines of margin below it.
assert_help_row() {
  local height="$1" row
  row="$(capture | grep -nF -- "$HELP" | cut -d: -f1)"
  [[ "$row" == "$((height - 2))" ]] || fail "help line on row ${row:-none}, expected $((height - 2))"
}

e2e_start "$FRAMEWORK_DEMO_BIN"
wait_for "Home screen"
wait_for "window: ${E2E_WIDTH}x${E2E_HEIGHT}"
wait_for "visits: 1"
wait_for "last answer: none"
assert_alternate
assert_help_row "$E2E_HEIGHT"

# "?" puts the full help panel in place of the help line, "?" again brings the line back.
send_keys '?'
for row in "${FULL_HELP_ROWS[@]}"; do wait_for "$row"; done
wait_gone "$HELP"
capture | grep -qF "│Help" || fail "the full help panel has no title"
wait_for "last answer: none"
send_keys '?'
wait_for "$HELP"
wait_gone "${FULL_HELP_ROWS[0]}"
capture | grep -qF "│Help" && fail "the full help panel is still shown"
assert_help_row "$E2E_HEIGHT"

# To the second screen and back; the second screen's exit message shows on the home screen. A
# full help left open is closed by the switch of help context.
send_keys '?'
wait_for "${FULL_HELP_ROWS[0]}"
send_keys s
wait_for "Second screen"
wait_for "came from the home screen"
wait_for "$SECOND_HELP"
wait_gone "Home screen"
send_keys Escape
wait_for "Home screen"
wait_for "Back from the second screen"
wait_for "visits: 2"
wait_for "$HELP"

# While the dialog is open it alone gets the keys: "s" does not switch screens.
send_keys d
wait_for "Answer the demo question?"
wait_gone "Home screen"
send_keys s
sleep 0.3
capture | grep -qF "Second screen" && fail "a key reached the screen below the dialog"
wait_for "Answer the demo question?"

# A resize while the dialog is open reaches the screen manager too.
resize 80 20
wait_for "[y] yes    [n] no"
send_keys y
wait_gone "Answer the demo question?"
wait_for "The dialog answered yes"
wait_for "last answer: yes"
wait_for "window: 80x20"
assert_help_row 20

send_keys d
wait_for "Answer the demo question?"
send_keys n
wait_for "The dialog answered no"
wait_for "last answer: no"

resize 90 24
wait_for "window: 90x24"
wait_gone "window: 80x20"
assert_help_row 24

send_keys C-c
assert_exit_status 0
assert_not_alternate
