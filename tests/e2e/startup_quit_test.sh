#!/usr/bin/env bash
# "ctrl+c" ends the client with status 0, prints nothing and leaves the terminal as it was.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"

start_fakeserver
write_settings "$FAKESERVER_URL"
start_client
wait_for_login_screen
assert_alternate

send_keys C-c
assert_exit_status 0
assert_not_alternate
# Only the pane's own exit notice may remain on the normal screen.
leftover="$(capture | grep -v '^Pane is dead' | grep -v '^[[:space:]]*$' || true)"
[[ -z "$leftover" ]] || fail "left on the screen: $leftover"
