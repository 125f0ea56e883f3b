#!/usr/bin/env bash
# The update road: an earlier build of the client (1.2.2) in a directory of its own finds 1.2.3 published
# with its notes. Declined, the client goes on to the login; a download with a wrong digest leaves the
# copy as it was; accepted, the download shows its progress, the new build takes the copy's place and
# the client restarts into it, which then shows its own version and has removed the backup. A client
# started from a backup refuses to update itself; a restart that fails says to start the client again.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/home_env.sh"
source "$(dirname "$0")/update_env.sh"

size="$(stat -c %s "$E2E_TMPDIR/published")"
((size <= 268435456)) || fail "the stripped client ($size bytes) is over the updater's 256 MiB download limit"

patch_world "{\"manifest\": {\"version\": \"1.2.3\",
  \"notes_blocks\": [{\"type\": \"h2\", \"spans\": [{\"text\": \"Kestrune 1.2.3\"}]},
                     {\"type\": \"list\", \"items\": [{\"spans\": [{\"text\": \"Faster mailbox\"}]}]}],
  \"files\": {\"$key\": {\"filename\": \"kestrune\", \"url\": \"downloads/kestrune-linux-amd64\"}}},
  \"downloads\": {\"/downloads/kestrune-linux-amd64\": {\"file\": \"$E2E_TMPDIR/published\", \"stall_ms\": 3000}}}"

start_previous() { start_app "$app/kestrune"; }

# Offered at start-up with the versions and the notes; esc goes on, and the client is usable.
start_previous
wait_for "A new version is available" "$FIRST_SCREEN_TIMEOUT"
wait_for "1.2.2  →  1.2.3"
wait_for "Kestrune 1.2.3"
wait_for "• Faster mailbox"
wait_for "enter update now • esc skip • ctrl+c quit"
send_keys Escape
login_to_dashboard
send_keys C-c
assert_exit_status 0

# A wrong digest: the whole download, then the error, and the copy unchanged with nothing beside it.
patch_world "{\"manifest\": {\"files\": {\"$key\": {\"sha256\": \"$(printf '0%.0s' {1..64})\"}}},
  \"downloads\": {\"/downloads/kestrune-linux-amd64\": {\"stall_ms\": 0}}}"
start_previous
wait_for "A new version is available" "$FIRST_SCREEN_TIMEOUT"
send_keys Enter
wait_for "Updated file has wrong checksum." "$INSTALL_TIMEOUT"
wait_for "Press r to retry."
send_keys C-c
assert_exit_status 0
cmp -s "$app/kestrune" "$E2E_TMPDIR/previous" || fail "the copy changed after a wrong digest"
[[ "$(ls -A "$app")" == "kestrune" ]] || fail "files left beside the copy: $(ls -A "$app")"

# Started from a saved backup (the name an update gives the previous version), the client will not
# update itself, says why, and leaves the backup where it is.
cp "$E2E_TMPDIR/previous" "$app/.kestrune.old"
start_app "$app/.kestrune.old"
wait_for "Kestrune cannot write to its own directory." "$FIRST_SCREEN_TIMEOUT"
wait_for ".kestrune.old\" is a saved pre-update"
send_keys Escape
wait_for "Password"
send_keys C-c
assert_exit_status 0
[[ -e "$app/.kestrune.old" ]] || fail "a client started from the backup removed it"
rm "$app/.kestrune.old"

# Accepted: progress while the download is under way, then the restart into the new build.
patch_world "{\"manifest\": {\"files\": {\"$key\": {\"sha256\": null}}},
  \"downloads\": {\"/downloads/kestrune-linux-amd64\": {\"stall_ms\": 4000}}}"
start_previous
wait_for "A new version is available" "$FIRST_SCREEN_TIMEOUT"
send_keys Enter
wait_for " MB"
wait_for "Update installed" "$INSTALL_TIMEOUT"
wait_for "enter restart"
send_keys Enter
wait_for "Password" "$FIRST_SCREEN_TIMEOUT"
wait_for "1.2.3"
capture | grep -qF "1.2.2" && fail "the old version is still running"
cmp -s "$app/kestrune" "$E2E_TMPDIR/published" || fail "the copy is not the published build"
[[ -x "$app/kestrune" ]] || fail "the new build is not executable"
[[ "$(ls -A "$app")" == "kestrune" ]] || fail "the backup was not removed at the restart: $(ls -A "$app")"
send_keys C-c
assert_exit_status 0
assert_not_alternate

# Where the file system cannot link, the backup is a whole copy of the previous build, and the restart
# goes into the new one.
cp "$E2E_TMPDIR/previous" "$app/kestrune"
start_app KESTRUNE_E2E_SWAP_NO_LINK=1 "$app/kestrune"
wait_for "A new version is available" "$FIRST_SCREEN_TIMEOUT"
send_keys Enter
wait_for "Update installed" "$INSTALL_TIMEOUT"
cmp -s "$app/.kestrune.old" "$E2E_TMPDIR/previous" || fail "the backup is not the previous build"
[[ "$(stat -c %h "$app/.kestrune.old")" == 1 && -x "$app/.kestrune.old" ]] || fail "the backup is not a runnable copy"
send_keys Enter
wait_for "Password" "$FIRST_SCREEN_TIMEOUT"
wait_for "1.2.3"
cmp -s "$app/kestrune" "$E2E_TMPDIR/published" || fail "the copy is not the published build"
[[ "$(ls -A "$app")" == "kestrune" ]] || fail "the backup was not removed at the restart: $(ls -A "$app")"
send_keys C-c
assert_exit_status 0

# A restart that cannot start the new build: the terminal is back to normal and the player is told to
# start the client again.
cp "$E2E_TMPDIR/previous" "$app/kestrune"
patch_world "{\"downloads\": {\"/downloads/kestrune-linux-amd64\": {\"stall_ms\": 0}}}"
start_previous
wait_for "A new version is available" "$FIRST_SCREEN_TIMEOUT"
send_keys Enter
wait_for "Update installed" "$INSTALL_TIMEOUT"
chmod a-x "$app/kestrune"
send_keys Enter
assert_exit_status 0
assert_not_alternate
capture | grep -qF "Update installed. Please start Kestrune again." || fail "no word on the failed restart"
