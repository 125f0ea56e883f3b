#!/usr/bin/env bash
# A journey by relay: tab shows the relays with their prices, Duskhollow is chosen and reached.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
source "$(dirname "$0")/world_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=120
E2E_HEIGHT=40

open_dashboard
fast_hours
send_keys t
wait_for "Travels"
send_keys Tab
wait_for "Relays"
wait_for "6h 30m • 340Ǥ"
wait_for "2h 15m • 0Ǥ"
wait_for "tab travels"
send_keys Down Enter
wait_for "Travel to Duskhollow"

claim_journey 3
wait_for "You finished: Travel to Duskhollow"
wait_for "Mine | Underground"
curl -fsS "$FAKESERVER_URL/__test/requests" | grep -qF '"DestLocationID":6' ||
  fail "the relay start did not name Duskhollow"

send_keys C-c
assert_exit_status 0
