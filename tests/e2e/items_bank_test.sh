#!/usr/bin/env bash
# The bank from the dashboard's location services, for a player without an account: the account
# opened after its question, two pieces of copper ore deposited and one taken back.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=140
E2E_HEIGHT=50

open_dashboard

# Aldric starts without a bank account.
patch_world characters '
for c in world["characters"]:
    if c["ID"] == 1:
        c["Bank"] = None'

# The copper ore Aldric holds and keeps in the bank, as the server counts them.
assert_copper() {
  curl -fsS "$FAKESERVER_URL/__test/world" | python3 -c '
import json, sys
c = next(c for c in json.load(sys.stdin)["characters"] if c["ID"] == 1)
held = lambda inv: sum(s["Count"] for s in inv["Stacks"] if s["ItemID"] == 1)
print(held(c["Inventory"]), held(c["Bank"]))' | grep -qx "$1 $2" || fail "copper ore held and banked are not $1 and $2"
}

send_keys l
wait_for "Location services"
send_keys b
wait_for "Do you want to open your bank account"
wait_for "for 5000Ǥ ?"
send_keys y
wait_for "Bank / Upgrade rank : 1 / Max stack count : 10"
wait_for "Stack count : 2"

# The inventory list has the focus; its first row is the copper ore (42 pieces in two stacks).
send_keys Right Right
wait_for "< 2 >"
send_keys t
wait_for "Item successfully transferred to the bank !"
wait_for "40│"
assert_copper 40 2

send_keys Tab Right t
wait_for "Item successfully transferred to the inventory !"
wait_for "41│"
assert_copper 41 1

send_keys Escape
wait_for "Characters"
send_keys C-c
assert_exit_status 0
