#!/usr/bin/env bash
# From the dashboard to the chat: a two-line message written with ctrl+y is sent on enter and shows
# in the chat, and in the dashboard's excerpt after "esc".
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=140
E2E_HEIGHT=50

open_dashboard

send_keys y
wait_for "send message"
wait_for "The winter market opens tomorrow!"
send_text "Selling copper"
send_keys C-y
send_text "ask me at the gate"
send_keys Enter
wait_for "Aldric Venn - Selling copper"
wait_for "ask me at the gate"
curl -fsS "$FAKESERVER_URL/__test/requests" | grep -qF 'Selling copper\nask me at the gate' ||
  fail "the message was not sent as two lines"

send_keys Escape
wait_for "Characters"
wait_for "ask me at the gate"

send_keys C-c
assert_exit_status 0
