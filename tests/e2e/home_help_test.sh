#!/usr/bin/env bash
# A German player's first "?" on the dashboard of a character just made (no task, no events) at 80x24: the full
# help the player opened shows every key of the dashboard, none left out; at 60x16 it keeps at least the keys of the
# one-line help it replaced; "?" closes it again.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=80
E2E_HEIGHT=24

start_fakeserver
patch_world accounts '
for a in world["accounts"]:
    if a["Email"] == "newcomer@example.com":
        a["LanguageCode"] = "de"'
start_client_on_fakeserver
wait_for_login_screen
submit_login "newcomer@example.com" "newcomer-pass"
wait_for "Vorname"
send_text "Tom"
send_keys Tab
send_text "Smith"
send_keys Enter
wait_for "Charakterauswahl"
send_keys Enter
wait_for "Keine laufende Aufgabe"
wait_for "Ereignisse"

send_keys "?"
for text in "öffnen" "Charakter " "Reisen" "Aktivitäten" "Handwerk" "Kämpfe" "Chat" "Dienste des Ortes" \
  "mehr zum Ort" "NPCs" "Skripte" "Inventar" "abholen" "Benutzereinstellungen" "Charakterauswahl" "beenden" \
  "Hilfe" "Feedback senden"; do
  wait_for "$text"
done
capture | grep -qF "…" && fail "a key of the full help is left out at 80x24"

# The one-line help it replaced showed ctrl+b at 60x16: the full help keeps it.
resize 60 16
wait_gone "Tom Smith"
for text in "öffnen" "abholen" "beenden" "Hilfe" "Feedback senden"; do
  wait_for "$text"
done

send_keys "?"
wait_for "Tom Smith"
wait_for "ctrl+b Feedback senden"

send_keys C-c
assert_exit_status 0
assert_not_alternate
