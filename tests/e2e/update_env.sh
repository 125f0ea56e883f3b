# The update roads' common ground: an earlier build (1.2.2) copied into an app directory of its own, the
# current build published beside it, and a fake server to publish it from. Sourced after lib.sh and
# client_env.sh.
[[ -n "${KESTRUNE_BIN:-}" ]] || fail "KESTRUNE_BIN is not set"
[[ -n "${PREVIOUS_CLIENT_BIN:-}" ]] || fail "PREVIOUS_CLIENT_BIN is not set"

start_fakeserver
write_settings "$FAKESERVER_URL"

# The builds without their symbols: the sanitizers make them large.
app="$E2E_TMPDIR/app"
mkdir -p "$app"
strip -o "$app/kestrune" "$PREVIOUS_CLIENT_BIN"
strip -o "$E2E_TMPDIR/published" "$KESTRUNE_BIN"
cp "$app/kestrune" "$E2E_TMPDIR/previous"

# The manifest entry of the machine the road runs on.
key="linux-$(uname -m | sed 's/x86_64/amd64/; s/aarch64/arm64/')"

patch_world() {
  curl -fsS -X POST "$FAKESERVER_URL/__test/world" -H 'Content-Type: application/json' -d "$1" >/dev/null ||
    fail "the fake server refused the world patch"
  # The server reads and hashes a published build for the manifest once and keeps the figures. Asked here
  # first, a loaded machine's first reading of a few hundred megabytes does not run into the client's
  # ten seconds.
  curl -fsS -m 300 "$FAKESERVER_URL/clienttui/latest" >/dev/null || fail "the fake server gave no manifest"
}

# The longest a download of the published build and its installation may take: the file is some hundred
# megabytes, written and synced to disk, which a machine busy with other builds can take a minute or more for.
INSTALL_TIMEOUT=180

# Starts a client with fresh settings (no saved login): the command and its environment, as start_client takes.
start_app() {
  # The window of the run before goes with its tmux server.
  e2e_end_tmux
  write_settings "$FAKESERVER_URL"
  start_client env KESTRUNE_E2E_WEB_URL="$FAKESERVER_URL" "$@"
}
