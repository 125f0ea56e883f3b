/*
 * Keeps a random 32-byte key for the current user in the desktop keyring (libsecret, loaded at run
 * time) or in a key file, derives a working key from it with the machine id and user id, and seals
 * and opens values with libsodium's secretbox. The backend, the cached working key and the mutex
 * that guards them are shared by every entry point. workingKey consults a store only while nothing
 * is cached; SetBackend, ResetCache and DropKey empty the cache. Auto tries the keyring and then
 * the file, while Keyring and KeyFile use only the store they name.
 */
#include "platform/secret/secret.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <libsecret/secret.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

namespace platform::secret {

namespace {

// Leading byte of every protected value; Unprotect rejects text whose first decoded byte differs.
constexpr unsigned char Version = 1;
// Both the stored key and the derived working key have this size, which is the key size secretbox
// takes.
constexpr std::size_t KeySize = 32;
using Key = std::array<unsigned char, KeySize>;

// Guards backend and cachedKey; workingKey, DropKey, SetBackend and ResetCache take it.
std::mutex mu;
Backend backend = Backend::Auto;
// Holds the derived working key, never the stored one, so a later Protect or Unprotect skips the
// store.
std::optional<Key> cachedKey;

// Every lookup, store and clear passes purpose = "login-token" under this schema, so all three
// reach the same keyring item; the attribute list ends at the entry with a null name.
const SecretSchema* schema() {
  static const SecretSchema s = {
      "org.kestrune.client.TokenKey",
      SECRET_SCHEMA_NONE,
      {{"purpose", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &s;
}

// sodium_base64_ENCODED_LEN counts the terminating NUL, so the buffer is one byte too long and is
// trimmed by strlen; 32 bytes give a 45-byte buffer and 44 characters.
std::string toBase64(const unsigned char* data, std::size_t len) {
  std::string out(sodium_base64_ENCODED_LEN(len, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), data, len, sodium_base64_VARIANT_ORIGINAL);
  out.resize(std::strlen(out.c_str()));
  return out;
}

// Base64 never decodes to more bytes than it has characters, so text.size() bytes always suffice;
// with no end pointer, text that does not decode as a whole fails.
std::optional<std::vector<unsigned char>> fromBase64(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::vector<unsigned char> out(text.size());
  std::size_t len = 0;
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &len, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0)
    return std::nullopt;
  out.resize(len);
  return out;
}

// Only text that decodes to exactly 32 bytes is a key; anything else comes back empty, so callers
// treat it as absent or damaged.
std::optional<Key> keyFromText(std::string_view text) {
  auto bytes = fromBase64(text);
  if (!bytes || bytes->size() != KeySize) return std::nullopt;
  Key k{};
  std::memcpy(k.data(), bytes->data(), KeySize);
  return k;
}

// The keyring library and the dozen libraries under it are loaded the first time the token's key is
// needed, not at every start.
struct Keyring {
  // Each pointer is given the type of the declaration in the libsecret header, so calls through it
  // are checked like direct calls.
  decltype(&secret_password_lookup_sync) Lookup = nullptr;
  decltype(&secret_password_store_sync) Store = nullptr;
  decltype(&secret_password_clear_sync) Clear = nullptr;
  decltype(&secret_password_free) Free = nullptr;
  decltype(&g_error_free) FreeError = nullptr;
};

// The static initializer runs once, even with several threads, and its result is kept, including a
// null one, so a missing library or symbol is not looked up again. RTLD_LOCAL keeps the library's
// symbols out of the global namespace.
const Keyring* keyring() {
  static const Keyring* loaded = []() -> const Keyring* {
    void* lib = ::dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) return nullptr;
    static Keyring k;
    k.Lookup = reinterpret_cast<decltype(k.Lookup)>(::dlsym(lib, "secret_password_lookup_sync"));
    k.Store = reinterpret_cast<decltype(k.Store)>(::dlsym(lib, "secret_password_store_sync"));
    k.Clear = reinterpret_cast<decltype(k.Clear)>(::dlsym(lib, "secret_password_clear_sync"));
    k.Free = reinterpret_cast<decltype(k.Free)>(::dlsym(lib, "secret_password_free"));
    k.FreeError = reinterpret_cast<decltype(k.FreeError)>(::dlsym(lib, "g_error_free"));
    if (k.Lookup == nullptr || k.Store == nullptr || k.Clear == nullptr || k.Free == nullptr || k.FreeError == nullptr)
      return nullptr;
    return &k;
  }();
  return loaded;
}

// The keyring is only tried with a session bus: without one, the lookup would try to start a bus.
const Keyring* reachableKeyring(std::string& err) {
  // An empty address counts as no bus.
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (bus == nullptr || *bus == '\0') {
    err = "no session bus";
    return nullptr;
  }
  const Keyring* lib = keyring();
  if (lib == nullptr) err = "no keyring library";
  return lib;
}

// A GError from the lookup fails at once. A stored key is returned. A missing entry, or one that
// is not a valid key, leads to a new random key being stored, so values protected under an earlier
// key no longer unprotect.
std::optional<Key> keyringKey(std::string& err) {
  const Keyring* lib = reachableKeyring(err);
  if (lib == nullptr) return std::nullopt;
  GError* gerr = nullptr;
  gchar* stored = lib->Lookup(schema(), nullptr, &gerr, "purpose", "login-token", nullptr);
  if (gerr != nullptr) {
    err = gerr->message;
    lib->FreeError(gerr);
    return std::nullopt;
  }
  if (stored != nullptr) {
    auto k = keyFromText(stored);
    lib->Free(stored);
    if (k) return k;
  }
  Key k{};
  randombytes_buf(k.data(), k.size());
  std::string text = toBase64(k.data(), k.size());
  gboolean ok = lib->Store(schema(), SECRET_COLLECTION_DEFAULT, "Kestrune login token key", text.c_str(), nullptr,
                           &gerr, "purpose", "login-token", nullptr);
  if (!ok || gerr != nullptr) {
    // Store can report false without setting a GError, so a fixed message stands in.
    err = gerr != nullptr ? gerr->message : "keyring refused the key";
    if (gerr != nullptr) lib->FreeError(gerr);
    return std::nullopt;
  }
  return k;
}

// XDG_DATA_HOME is used only when it is absolute, then HOME + "/.local/share"; with neither, the
// result is empty and fileKey reports "no data directory".
std::string dataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x != nullptr && *x == '/') return x;
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home != '/') return {};
  return std::string(home) + "/.local/share";
}

// Creates each prefix that ends at a slash, and then the whole path: "/home/u/.local/share" makes
// "/home", "/home/u", "/home/u/.local" and then the full path. Starting at 1 skips the root.
// EEXIST is accepted, and existing directories keep their modes.
bool makeDirs(const std::string& path, mode_t mode) {
  std::string cur;
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      cur = path.substr(0, i);
      if (::mkdir(cur.c_str(), mode) != 0 && errno != EEXIST) return false;
    }
  }
  return true;
}

std::string keyDirOf(const std::string& base) {
  return base + "/kestrune_tui_key";
}

std::string keyPathIn(const std::string& dir) {
  return dir + "/token.key";
}

// Makes or checks the key directory, then reads an existing key file or creates a new one; an
// existing but unreadable key is reported, never replaced.
std::optional<Key> fileKey(std::string& err) {
  std::string base = dataDir();
  if (base.empty()) {
    err = "no data directory";
    return std::nullopt;
  }
  std::string dir = keyDirOf(base);
  if (!makeDirs(base, 0700) || (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)) {
    err = "cannot create the key directory " + dir + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat st {};
  // lstat does not follow links, so a link in the directory's place fails S_ISDIR. The directory
  // must be owned by the current uid, and it is then narrowed to 0700 even if it already existed.
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
    err = "cannot use " + dir + " for the key: it is not a directory of this user";
    return std::nullopt;
  }
  ::chmod(dir.c_str(), 0700);
  std::string path = keyPathIn(dir);
  // Any failure to open for reading, including O_NOFOLLOW refusing a link, falls through to
  // creation, where O_EXCL fails on whatever occupies the path, so an existing file is never
  // overwritten.
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    // A key file holds 44 characters and a newline; one read takes it, and longer content fails to
    // decode.
    char buf[128];
    ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
    // Trailing CR and LF are stripped, so a file saved with CRLF still yields its key.
    if (n > 0) {
      std::string_view text(buf, static_cast<std::size_t>(n));
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
      if (auto k = keyFromText(text)) return k;
    }
    // An empty file, a failed read or text that is not a 32-byte key all end here.
    err = "cannot use the key file " + path + ": it is damaged";
    return std::nullopt;
  }
  Key k{};
  randombytes_buf(k.data(), k.size());
  // Mode 0600, further narrowed by the umask; O_EXCL also loses cleanly to another process
  // creating the file first.
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    err = "cannot create the key file " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::string text = toBase64(k.data(), k.size()) + "\n";
  // A short write counts as failure, and the fsync result is folded in, so both must succeed.
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ok = ::fsync(fd) == 0 && ok;
  ::close(fd);
  if (!ok) {
    ::unlink(path.c_str());
    err = "cannot write the key file " + path;
    return std::nullopt;
  }
  return k;
}

std::string machineId() {
  // The first non-empty first line wins; with neither file the id is empty and the context is just
  // "\n" and the uid.
  for (const char* p : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::ifstream in(p);
    std::string id;
    if (in && std::getline(in, id) && !id.empty()) return id;
  }
  return {};
}

// The working key ties the stored key to this machine and this user.
std::optional<Key> workingKey(std::string& err) {
  // The lock is held across the keyring calls, so concurrent callers wait and all receive the one
  // cached key.
  std::lock_guard lock(mu);
  if (cachedKey) return cachedKey;
  // sodium_init may be called again and returns 1 when it has already run; only a negative result
  // is failure.
  if (sodium_init() < 0) {
    err = "crypto library unavailable";
    return std::nullopt;
  }
  std::optional<Key> base;
  // In Auto, a keyring failure's message is kept only if the file also fails, since fileKey
  // overwrites err only on its own failure.
  if (backend != Backend::KeyFile) base = keyringKey(err);
  if (!base && backend != Backend::Keyring) base = fileKey(err);
  if (!base) return std::nullopt;
  // Machine id, newline, decimal uid, e.g. "<id>\n1000"; a key file copied to another machine or
  // user therefore derives a different working key.
  std::string context = machineId() + "\n" + std::to_string(::getuid());
  Key k{};
  // Keyed BLAKE2b with the stored key as key and the context as message, giving 32 bytes.
  crypto_generichash(k.data(), k.size(), reinterpret_cast<const unsigned char*>(context.data()), context.size(),
                     base->data(), base->size());
  // The stored key is wiped once derived; only the working key stays in memory.
  sodium_memzero(base->data(), base->size());
  cachedKey = k;
  return k;
}

// Without a bus or library there is nothing to drop, which counts as success. Clear's return value
// is ignored because a missing item is not an error; only a GError is reported.
std::optional<std::string> dropKeyringKey() {
  std::string unreachable;
  const Keyring* lib = reachableKeyring(unreachable);
  if (lib == nullptr) return std::nullopt;  // a keyring the client cannot reach holds no key it uses
  GError* gerr = nullptr;
  (void)lib->Clear(schema(), nullptr, &gerr, "purpose", "login-token", nullptr);
  if (gerr == nullptr) return std::nullopt;
  std::string err = std::string("cannot remove the key from the keyring: ") + gerr->message;
  lib->FreeError(gerr);
  return err;
}

// Removing the file works on a full disk; where its directory refuses that, the file itself can
// still take a new key in place.
std::optional<std::string> dropFileKey() {
  const std::string base = dataDir();
  // Without a data directory no key file can exist.
  if (base.empty()) return std::nullopt;
  const std::string path = keyPathIn(keyDirOf(base));
  // Removed, or never there: either way no key remains.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return std::nullopt;
  const int unlinkErr = errno;
  // Without O_CREAT this opens only an existing file; O_TRUNC then lets a fresh random key, never
  // used for sealing, overwrite the old one in place.
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return "cannot remove the key file " + path + ": " + std::strerror(unlinkErr);
  Key k{};
  randombytes_buf(k.data(), k.size());
  const std::string text = toBase64(k.data(), k.size()) + "\n";
  sodium_memzero(k.data(), k.size());
  // Cut short, the file is damaged, which unprotects nothing either; but unless the new key is on the disk,
  // the old one may come back after a crash, so the failure is told.
  const ssize_t n = ::write(fd, text.data(), text.size());
  // A short write is reported as ENOSPC; an fsync error is reported only when the write itself
  // succeeded.
  int writeErr = n < 0 ? errno : (n != static_cast<ssize_t>(text.size()) ? ENOSPC : 0);
  if (::fsync(fd) != 0 && writeErr == 0) writeErr = errno;
  ::close(fd);
  if (writeErr != 0) return "cannot replace the key file " + path + ": " + std::strerror(writeErr);
  return std::nullopt;
}

}  // namespace

// The layout is version byte, random nonce, then MAC and ciphertext: a 10-byte value gives 1 + 24
// + 16 + 10 = 51 bytes, or 68 base64 characters. A fresh nonce each call makes equal inputs give
// different texts. The only failure is having no working key.
Result Protect(std::string_view plain) {
  std::string err;
  auto key = workingKey(err);
  if (!key) return {{}, err};
  std::vector<unsigned char> out(1 + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
  out[0] = Version;
  unsigned char* nonce = out.data() + 1;
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.data()),
                        plain.size(), nonce, key->data());
  return {toBase64(out.data(), out.size()), {}};
}

Result Unprotect(std::string_view text) {
  auto bytes = fromBase64(text);
  constexpr std::size_t overhead = 1 + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
  // The format is checked before the key is fetched, so malformed text never reaches a store. At
  // least overhead bytes keep the plaintext length non-negative; an empty value is allowed.
  if (!bytes || bytes->size() < overhead || (*bytes)[0] != Version) return {{}, "not a protected value"};
  std::string err;
  auto key = workingKey(err);
  if (!key) return {{}, err};
  const unsigned char* nonce = bytes->data() + 1;
  const unsigned char* box = nonce + crypto_secretbox_NONCEBYTES;
  // boxLen includes the MAC, which open_easy checks before writing the plaintext.
  std::size_t boxLen = bytes->size() - 1 - crypto_secretbox_NONCEBYTES;
  std::string plain(boxLen - crypto_secretbox_MACBYTES, '\0');
  // Fails for a different working key (another machine or user, or a dropped key) and for altered
  // bytes.
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), box, boxLen, nonce, key->data()) != 0)
    return {{}, "value does not decrypt"};
  return {plain, {}};
}

// The cached key is wiped first, so a later Protect derives a new one from whatever the stores
// then hold. A keyring error takes precedence; a file error is returned only when the keyring
// succeeded.
std::optional<std::string> DropKey() {
  std::lock_guard lock(mu);
  if (cachedKey) sodium_memzero(cachedKey->data(), cachedKey->size());
  cachedKey.reset();
  // dropFileKey draws random bytes, which needs the library initialized.
  if (sodium_init() < 0) return "crypto library unavailable";
  std::optional<std::string> err;
  if (backend != Backend::KeyFile) err = dropKeyringKey();
  if (backend != Backend::Keyring) {
    if (auto fileErr = dropFileKey(); fileErr && !err) err = fileErr;
  }
  return err;
}

// The cache is cleared so the next call asks the newly chosen store.
void SetBackend(Backend b) {
  std::lock_guard lock(mu);
  backend = b;
  cachedKey.reset();
}

void ResetCache() {
  std::lock_guard lock(mu);
  cachedKey.reset();
}

}  // namespace platform::secret
