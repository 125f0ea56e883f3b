#!/usr/bin/env bash
# The auction house from the dashboard: browse, filter by an item kind and a minimum stat, inspect an
# auction, bid on it and see the bid marked as the player's, then buy it at its direct-buy price.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=140
E2E_HEIGHT=50

open_dashboard

send_keys l
wait_for "Location services"
send_keys a
wait_for "(M)anage"
send_keys b
wait_for "10/12 auction(s)"
wait_for "Copper Ore x20"

# Kind: Equipment; stat: Attack, at least 3.
send_keys Down Down Right Right
wait_for "Equipment"
send_keys Down Down Down Space
wait_for "Attack (stat)"
send_keys Down Enter
wait_gone "Attack (stat)"
send_keys Down
send_text "3"
send_keys Enter
wait_for "1/1 auction(s)"
wait_for "Iron Sword x1"
wait_gone "Leather Cap x1"
curl -fsS "$FAKESERVER_URL/__test/requests" | grep -q 'kind=equipment.*minStat=3\|minStat=3.*kind=equipment' ||
  fail "the filter was not sent as query values"

send_keys Tab i
wait_for "Current bidder"
wait_for "nobody"
wait_for "A plain but sharp blade."
send_keys Escape
wait_gone "Current bidder"
# Back on the list: enter places a bid, and space, which does nothing here, is not offered.
wait_for "enter place bid"
wait_gone "space interact"

send_keys Enter
wait_for "Current bid 150Ǥ | You have 12500Ǥ"
wait_for "enter submit"
send_keys Enter
wait_for "Bid placed"
wait_for "bid 151Ǥ (you)"
wait_for "12349 Ǥ"

send_keys b
wait_for "y Yes"
wait_for "Buy Iron Sword x1"
send_keys y
wait_for "Item bought, check your mail"
wait_gone "Iron Sword x1"

send_keys Escape
wait_for "(S)ell"
send_keys Escape
wait_for "Characters"
send_keys C-c
assert_exit_status 0
