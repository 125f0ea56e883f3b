#!/usr/bin/env bash
# Quitting in the middle of an installation. The earlier build (1.2.2) holds its swap a few seconds
# before it links itself to the backup name (KESTRUNE_E2E_SWAP_DELAY_MS), the staging copy of 1.2.3 already written.
# Killed right then, it leaves that copy behind, and the next start removes it. ctrl+c right then waits
# for the installation, says so, and leaves exactly one working executable: the new build, with no
# staging copy beside it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/client_env.sh"
source "$(dirname "$0")/update_env.sh"

patch_world "{
  \"manifest\": {\"version\": \"1.2.3\",
    \"files\": {\"$key\": {\"filename\": \"kestrune\", \"url\": \"downloads/kestrune-linux-amd64\"}}},
  \"downloads\": {\"/downloads/kestrune-linux-amd64\": {\"file\": \"$E2E_TMPDIR/published\"}}}"

# The names in the app directory, one line.
listing() { ls -A "$app" | tr '\n' ' ' | sed 's/ $//'; }

# Starts the update with the swap held for the given milliseconds; returns once everything is read.
start_slow_update() {
  start_app KESTRUNE_E2E_SWAP_DELAY_MS="$1" "$app/kestrune"
  wait_for "A new version is available" "$FIRST_SCREEN_TIMEOUT"
  send_keys Enter
  wait_for "Verifying and installing..." "$INSTALL_TIMEOUT"
}

# Killed during the installation: the copy is as it was, the staging copy stays behind. The swap is held once
# the staging copy is whole; on a busy machine verifying takes a while after the screen says so.
start_slow_update 60000
deadline=$((SECONDS + INSTALL_TIMEOUT))
until [[ "$(stat -c %s "$app"/.kestrune.new-* 2>/dev/null)" == "$(stat -c %s "$E2E_TMPDIR/published")" ]]; do
  ((SECONDS < deadline)) || fail "no whole staging copy within ${INSTALL_TIMEOUT}s: $(listing)"
  sleep 0.1
done
kill -KILL "$(app_pid)"
assert_exit_status 137
cmp -s "$app/kestrune" "$E2E_TMPDIR/previous" || fail "the copy changed although the swap had not begun"
[[ "$(listing)" =~ ^\.kestrune\.new-[A-Za-z0-9]{6}\ kestrune$ ]] || fail "no staging copy left: $(listing)"
staging="$(ls -A "$app" | grep '^\.kestrune\.new-')"
# Something of the same pattern that is not a regular file of ours stays.
ln -s "$E2E_TMPDIR/previous" "$app/.kestrune.new-link01"

# The next start removes the staging copy (and says so in its log), never through the link.
start_app "$app/kestrune"
wait_for "A new version is available" "$FIRST_SCREEN_TIMEOUT"
[[ "$(listing)" == ".kestrune.new-link01 kestrune" ]] || fail "the staging copy was not removed: $(listing)"
[[ -s "$E2E_TMPDIR/previous" ]] || fail "the link's target was touched"
grep -qF "removed $app/$staging, left behind by an update that was cut short" "$CLIENT_LOG" ||
  fail "the removal is not in the log"
send_keys C-c
assert_exit_status 0
rm "$app/.kestrune.new-link01"

# ctrl+c during the installation: the screen says the client quits once it is done, and it does.
start_slow_update 5000
send_keys C-c
wait_for "Kestrune quits as soon as the installation has finished."
assert_exit_status 0 30
assert_not_alternate
cmp -s "$app/kestrune" "$E2E_TMPDIR/published" || fail "the copy is not the published build"
[[ -x "$app/kestrune" ]] || fail "the new build is not executable"
[[ "$(listing)" == ".kestrune.old kestrune" ]] || fail "more than the new build and its backup: $(listing)"

# The new build runs, and removes the backup.
start_app "$app/kestrune"
wait_for "Password" "$FIRST_SCREEN_TIMEOUT"
wait_for "1.2.3"
[[ "$(listing)" == "kestrune" ]] || fail "the backup was not removed: $(listing)"
send_keys C-c
assert_exit_status 0
