#!/usr/bin/env bash
# A logout whose settings file cannot be written: the status line names the file, and although the file
# still holds the login token, the next start shows the form and asks for the password.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"

# The screen's text without blanks and line breaks: a long path may wrap on the status line.
wait_for_joined() {
  local text="${1// /}" deadline=$((SECONDS + E2E_TIMEOUT))
  while ((SECONDS < deadline)); do
    if capture | tr -d ' \n' | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  fail "\"$1\" did not appear within ${E2E_TIMEOUT}s"
}

start_fakeserver
start_client_on_fakeserver
wait_for_login_screen
submit_login "rival@example.com" "rival-pass"
wait_for "Brann Oakheart"
grep -q "^logintoken = '.\+'" "$CLIENT_SETTINGS" || fail "no saved token"

# Root writes into a directory without write permission, so there the file's place is taken by a
# directory, which no rename can replace; either way the token stays in the file kept aside.
settings_dir="$(dirname "$CLIENT_SETTINGS")"
if ((EUID == 0)); then
  mv "$CLIENT_SETTINGS" "$E2E_TMPDIR/kept.toml"
  mkdir "$CLIENT_SETTINGS"
else
  chmod 500 "$settings_dir"
fi

# The account's language is German.
send_keys Escape
wait_for "Möchten Sie sich wirklich abmelden?"
send_keys y
wait_for "Passwort"
wait_for_joined "Abmeldung nicht gespeichert, automatische Anmeldung abgeschaltet: cannot"
wait_for_joined "$CLIENT_SETTINGS"
grep -F "$CLIENT_SETTINGS" "$CLIENT_LOG" | grep -qF "Konfiguration konnte nicht gespeichert werden" ||
  fail "the failed save is not in the debug log"
send_keys C-c
assert_exit_status 0

if ((EUID == 0)); then
  rmdir "$CLIENT_SETTINGS"
  mv "$E2E_TMPDIR/kept.toml" "$CLIENT_SETTINGS"
else
  chmod 700 "$settings_dir"
fi
grep -q "^logintoken = '.\+'" "$CLIENT_SETTINGS" || fail "the token left the file: the test shows nothing"

# The next start: the token in the file no longer lets the client in.
e2e_end_tmux
curl -fsS -X DELETE "$FAKESERVER_URL/__test/requests" >/dev/null
start_client
wait_for "Passwort" "$FIRST_SCREEN_TIMEOUT"
wait_for "rival@example.com"
log="$(curl -fsS "$FAKESERVER_URL/__test/requests")"
grep -q '/character/active' <<<"$log" && fail "the old token was tried"
send_text "rival-pass"
send_keys Enter
wait_for "Brann Oakheart"
send_keys C-c
assert_exit_status 0
