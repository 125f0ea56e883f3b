#pragma once
// Protection of the login token for the current user on this machine.
//
// A random 32-byte key lives in the desktop keyring when one is reachable, else in a key file
// (mode 0600, in a 0700 directory of its own under the user's data directory). The working key
// is derived from it, the machine id and the user id, and the token is sealed with it; the text
// form is base64 of version byte, nonce and ciphertext.
#include <optional>
#include <string>
#include <string_view>

namespace platform::secret {

// Error text on failure.
struct Result {
  std::string Value;
  std::string Error;
  [[nodiscard]] bool Ok() const { return Error.empty(); }
};

Result Protect(std::string_view plain);
// Fails for anything that was not protected by Protect for this user on this machine.
Result Unprotect(std::string_view text);
// Drops the stored key from every store this client reaches, so that no value protected so far
// unprotects again; the next Protect makes a new key. Error text when a store kept its key.
std::optional<std::string> DropKey();

enum class Backend { Auto, Keyring, KeyFile };
// Which key store to use; Auto tries the keyring first when a session bus is reachable.
void SetBackend(Backend backend);
// Forgets the cached key (tests).
void ResetCache();

}  // namespace platform::secret
