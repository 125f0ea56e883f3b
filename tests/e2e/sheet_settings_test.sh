#!/usr/bin/env bash
# "u" on the dashboard opens the user settings: choosing German and the light theme and saving with
# "enter" switches the texts to German at once, writes both to the settings file, and the theme
# shows at the next start only.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
E2E_WIDTH=120
E2E_HEIGHT=50

# The colours a screen is drawn in, one escape sequence a line.
colours() { e2e_tmux capture-pane -e -p -t "$E2E_SESSION" | grep -o $'\e\[[0-9;]*m' | sort -u; }

open_dashboard
send_keys u
wait_for "User settings"
wait_for "English"
wait_for "Dark"
wait_for "Receive newsletters ?"
dark="$(colours)"
[[ -n "$dark" ]] || fail "no colours captured"

send_keys Right
wait_for "Deutsch"
send_keys Tab Right
wait_for "Light"
send_keys Enter
wait_for "Aldric Venn"
wait_gone "User settings"
wait_for "Ereignisse"
grep -q "^language = 'de'" "$CLIENT_SETTINGS" || fail "language not saved: $(grep language "$CLIENT_SETTINGS")"
grep -q "^theme = 'light'" "$CLIENT_SETTINGS" || fail "theme not saved: $(grep theme "$CLIENT_SETTINGS")"
curl -fsS "$FAKESERVER_URL/__test/requests" | grep -q '"LanguageCode\\":\\"de\\"' ||
  fail "the account's language was not sent"

# Still the dark theme in this run.
send_keys u
wait_for "Benutzereinstellungen"
wait_for "Light"
wait_for "Deutsch"
[[ "$(colours)" == "$dark" ]] || fail "the theme changed before the restart"
send_keys C-c
assert_exit_status 0

# The next start (the saved token skips the form) draws in the light theme.
e2e_end_tmux
start_client
wait_for "Aldric Venn" "$FIRST_SCREEN_TIMEOUT"
send_keys u
wait_for "Benutzereinstellungen"
wait_for "Light"
wait_for "Deutsch"
light="$(colours)"
[[ -n "$light" && "$light" != "$dark" ]] || fail "the light theme was not applied at the next start"
echo "dark: $(wc -l <<<"$dark") looks, light: $(wc -l <<<"$light") looks, shared: $(comm -12 <(echo "$dark") <(echo "$light") | wc -l)"
send_keys C-c
assert_exit_status 0
assert_not_alternate
