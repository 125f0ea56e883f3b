#!/usr/bin/env bash
# The mailbox from the location services: the welcome mail's attachments are taken into the
# inventory, and the mail that asks for payment is paid, the money dropping on the dashboard.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=140
E2E_HEIGHT=45

held_bread() {
  curl -fsS "$FAKESERVER_URL/__test/world" | python3 -c '
import json, sys
world = json.load(sys.stdin)
aldric = next(c for c in world["characters"] if c["ID"] == 1)
print(sum(s["Count"] for s in aldric["Inventory"]["Stacks"] if s["ItemID"] == 6))'
}

open_dashboard
wait_for "12500 Ǥ"

send_keys l
wait_for "mailbox"
send_keys m
wait_for "Mailbox"
wait_for "Copper deal"
wait_for "Welcome"

# The welcome mail, third from the top: take its bread.
send_keys Down Down Enter
wait_for "Read mail"
wait_for "Welcome to Valdren!"
wait_for "• 5x Bread"
wait_for "transfer all attachments"
send_keys t
wait_for "Mail attachments transferred !"
wait_for "No attachments"
[[ "$(held_bread)" == 5 ]] || fail "the bread did not reach the inventory"

# Brann's mail asks 200 for the sword.
send_keys Escape
wait_for "Mailbox"
send_keys Enter
wait_for "From : Brann Oakheart"
wait_for "The sender asks you to pay"
wait_for "pay the sender"
send_keys p
wait_for "Payment sent !"
wait_gone "The sender asks you to pay"

send_keys Escape
wait_for "Mailbox"
send_keys Escape
wait_for "12300 Ǥ"

send_keys C-c
assert_exit_status 0
