#!/usr/bin/env bash
# A payment request that is not a number is refused with the validator's error, and nothing is sent
# until it is mended.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=140
E2E_HEIGHT=45

sends() { curl -fsS "$FAKESERVER_URL/__test/requests" | grep -c '/mail/send' || true; }

open_dashboard
send_keys l
wait_for "mailbox"
send_keys m
wait_for "Mailbox"
send_keys n
wait_for "New mail"

# Each escape is seen alone before the next key goes: "send mail" shows before editing starts, and an escape
# read together with the key after it is that key with alt.
send_keys e
wait_for "stop editing"
send_text "Mira Thorne"
send_keys Tab
send_text "Your sword"
send_keys Tab
send_text "Pay on delivery"
send_keys Escape
wait_gone "stop editing"
send_keys Tab e
wait_for "stop editing"
send_keys Tab
send_text "2O0"
wait_for "Only numbers are allowed"
send_keys Escape
wait_gone "stop editing"
send_keys Enter
wait_for "Only numbers are allowed"
sleep 0.5
[[ "$(sends)" == 0 ]] || fail "a mail went out with a payment that is not a number"
wait_for "Pay on delivery"

send_keys C-c
assert_exit_status 0
