# Helpers for scenarios that run the client: source after lib.sh.
#
# The client gets a settings directory of its own under the scenario's temporary directory, and runs
# without TMUX in its environment so that its title reaches the scenario's tmux pane instead of being
# passed through to an outer terminal.

CLIENT_CONFIG="$E2E_TMPDIR/config"
# The first screen follows the update check, which may wait up to its 10-second deadline for the
# web site on a machine without a network.
FIRST_SCREEN_TIMEOUT="${FIRST_SCREEN_TIMEOUT:-30}"
CLIENT_SETTINGS="$CLIENT_CONFIG/kestrune_tui/kestrune.toml"
CLIENT_LOG="$CLIENT_CONFIG/kestrune_tui/debug_kestrune.log"

# Writes a settings file whose "baseurl" is the given address; every other key takes its default.
write_settings() {
  mkdir -p "$(dirname "$CLIENT_SETTINGS")"
  printf 'baseurl = "%s"\n' "$1" >"$CLIENT_SETTINGS"
}

client_env() {
  env -u TMUX XDG_CONFIG_HOME="$CLIENT_CONFIG" XDG_DATA_HOME="$E2E_TMPDIR/data" "$@"
}

# Starts a client program (default: the client) in the scenario's tmux window.
start_client() {
  e2e_start env -u TMUX XDG_CONFIG_HOME="$CLIENT_CONFIG" XDG_DATA_HOME="$E2E_TMPDIR/data" "${@:-$KESTRUNE_BIN}"
}

# Points a fresh settings file at the running fake server and starts the client on it.
start_client_on_fakeserver() {
  write_settings "$FAKESERVER_URL"
  start_client
}

# Fills in the login form with EMAIL and PASSWORD and submits it.
submit_login() {
  send_text "$1"
  send_keys Tab
  send_text "$2"
  send_keys Enter
}

pane_title() { e2e_tmux display-message -p -t "$E2E_SESSION" '#{pane_title}'; }

# Scripts the fake server's next answer to METHOD PATH with STATUS and an empty body.
script_answer() {
  curl -fsS -X POST "$FAKESERVER_URL/__test/next" -H 'Content-Type: application/json' \
    -d "{\"method\":\"$1\",\"path\":\"$2\",\"status\":$3,\"body\":\"\"}" >/dev/null ||
    fail "the fake server refused the scripted answer"
}

# Waits until the screen shows any of the given texts (fixed strings), polling; FIRST_SCREEN_TIMEOUT
# seconds at most.
wait_for_any() {
  local deadline=$((SECONDS + FIRST_SCREEN_TIMEOUT)) text
  while ((SECONDS < deadline)); do
    for text in "$@"; do
      if capture | grep -qF -- "$text"; then return 0; fi
    done
    sleep 0.1
  done
  fail "none of [$*] appeared within ${FIRST_SCREEN_TIMEOUT}s"
}

# The login screen: its password input.
wait_for_login_screen() { wait_for_any "Password"; }
