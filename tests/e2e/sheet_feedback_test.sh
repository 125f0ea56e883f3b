#!/usr/bin/env bash
# ctrl+b on the dashboard opens the feedback form; a bug report with a two-line message is sent
# after its confirmation and the dashboard thanks the player.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=140
E2E_HEIGHT=50

open_dashboard
send_keys C-b
wait_for "Send feedback"
wait_for "Question"
wait_for "enter send message"
send_keys Right Right
wait_for "Bug report"
wait_for "Linux"
send_keys Tab Right
wait_for "Windows"
send_keys Tab
send_text "Crash on start"
send_keys Tab
send_text "It crashed."
send_keys C-y
send_text "Twice."
send_keys Enter
wait_for "Are you sure you want to send this"
send_keys n
wait_gone "Are you sure you want to send this"
wait_for "Twice."
curl -fsS "$FAKESERVER_URL/__test/world" | grep -q "Crash on start" && fail "sent although answered no"

send_keys Enter
wait_for "Are you sure you want to send this"
send_keys y
wait_for "Thanks for your feedback. It will be analysed by the team."
wait_for "Aldric Venn"
world="$(curl -fsS "$FAKESERVER_URL/__test/world")"
python3 - "$world" <<'PY' || fail "the feedback was not received as typed: $(grep -o '"feedback":[^]]*' <<<"$world")"
import json, sys
fb = json.loads(sys.argv[1])["feedback"]
assert fb == [{"AccountID": 1, "Subject": "Crash on start", "Message": "It crashed.\nTwice.",
               "Kind": "Bug report", "Platform": "Windows"}], fb
PY

send_keys C-c
assert_exit_status 0
assert_not_alternate
