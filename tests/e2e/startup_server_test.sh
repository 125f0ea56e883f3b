#!/usr/bin/env bash
# A reachable game server: the start screen appears in the alternate screen under the title "Kestrune".
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"

start_fakeserver
write_settings "$FAKESERVER_URL/"
start_client
wait_for_login_screen
assert_alternate
title="$(pane_title)"
[[ "$title" == "Kestrune" ]] || fail "terminal title \"$title\""

send_keys C-c
assert_exit_status 0
