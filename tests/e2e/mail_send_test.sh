#!/usr/bin/env bash
# Aldric writes to Mira with money, a payment request and two attachments picked from his inventory;
# the mail arrives in Mira's mailbox with all of it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=140
E2E_HEIGHT=45

# Mira is busy chopping wood; the location services wait for an idle character.
free_mira() {
  curl -fsS "$FAKESERVER_URL/__test/world" | python3 -c '
import json, sys
world = json.load(sys.stdin)
for c in world["characters"]:
    if c["ID"] == 2:
        c["Task"] = None
print(json.dumps({"characters": world["characters"]}))' >"$E2E_TMPDIR/patch.json" || fail "no world"
  curl -fsS -X POST "$FAKESERVER_URL/__test/world" -H 'Content-Type: application/json' \
    --data-binary "@$E2E_TMPDIR/patch.json" >/dev/null || fail "the fake server refused the patch"
}

open_dashboard
free_mira
send_keys l
wait_for "mailbox"
send_keys m
wait_for "Mailbox"
send_keys n
wait_for "New mail"
wait_for "send mail"

# Each escape is seen alone before the next key goes: "send mail" shows before editing starts, and an escape
# read together with the key after it is that key with alt.
send_keys e
wait_for "stop editing"
send_text "Mira Thorne"
send_keys Tab
send_text "Supplies"
send_keys Tab
send_text "Ore and potions for the road"
send_keys Escape
wait_gone "stop editing"

# Money and the payment asked, then two items from the picker.
send_keys Tab e
wait_for "stop editing"
send_text "150"
send_keys Tab
send_text "12"
send_keys Tab
wait_for "a add"
send_keys a
wait_for "Inventory"
wait_for "Copper Ore"
send_keys L Enter
wait_for "10x Copper Ore"
send_keys a
wait_for "Healing Potion"
send_keys Down Right Right Enter
wait_for "2x Healing Potion"
send_keys Escape
wait_gone "stop editing"
send_keys Enter
wait_for "Mail successfully sent !"
wait_for "Receiver name"

# Over to Mira, whose mailbox is in Sarn Hollow.
send_keys Escape
wait_for "Are you sure you want to quit the editor"
send_keys y
wait_for "Mailbox"
send_keys Escape
wait_for "Characters"
send_keys Escape
wait_for "Mira Thorne"
send_keys Down Enter
wait_for "Sarn Hollow"
send_keys l
wait_for "mailbox"
send_keys m
wait_for "Supplies"
wait_for "Aldric Venn"
send_keys Enter
wait_for "Ore and potions for the road"
wait_for "150 Ǥ"
wait_for "• 10x Copper Ore"
wait_for "• 2x Healing Potion"
wait_for "The sender asks you to pay 12 Ǥ"

send_keys C-c
assert_exit_status 0
