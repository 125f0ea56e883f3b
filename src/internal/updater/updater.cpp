/*
 * Checks for client updates: fetches a JSON release manifest over HTTPS, or plain HTTP to a
 * loopback host, decodes it strictly and decides whether an update is required, optional or not
 * offered. Check hands config::WebURL to CheckAt, which compares the running and server versions
 * with Compatible and Newer and then calls FetchManifest. That checks the scheme, builds the
 * address with JoinURLPath, reads the body under a size cap and passes it to DecodeManifest.
 * Decoding runs through one Reader whose first type error turns the whole result into an error,
 * and only the files entry named by PlatformKey is kept.
 */
#include "internal/updater/updater.h"

#include <arpa/inet.h>

#include <cctype>
#include <charconv>
#include <chrono>
#include <vector>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "core/request/request.h"
#include "internal/config/config.h"
#include "platform/http/http.h"
#include "platform/log/log.h"
#include "platform/text/ascii.h"
#include "platform/text/text.h"

namespace internal::updater {

namespace {

// Cap on manifest body bytes (1 MiB), enforced by the sink in FetchManifest.
constexpr std::size_t ManifestLimit = 1048576;

using json = nlohmann::json;

// Accepts one optional leading plus, then decimal digits only: "+7" passes, while "++7", "-1",
// "7a", "" and values past INT64_MAX fail. The plus is stripped by hand because from_chars rejects
// it, and the sign test catches the minus that from_chars would accept.
bool readPart(std::string_view part, std::int64_t& out) {
  if (part.empty()) return false;
  if (part.front() == '+') part.remove_prefix(1);
  if (part.empty() || part.front() == '+') return false;
  auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
  return ec == std::errc() && ptr == part.data() + part.size() && out >= 0;
}

// Decoding the way the web site's records are read: a missing key or null leaves the field empty, a
// value of the wrong type makes the whole manifest unreadable.
struct Reader {
  // Holds only the first error, since TypeError ignores any later one.
  std::string err;

  // A null value counts as absent, so callers leave their field unchanged.
  const json* Field(const json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    return &*it;
  }
  void TypeError(const char* key, const char* want) {
    if (err.empty()) err = fmt::format("manifest: \"{}\" is not {}", key, want);
  }
  // String values pass through platform::text::Clean before they are stored.
  void Text(const json& obj, const char* key, std::string& out) {
    if (const json* v = Field(obj, key)) {
      if (v->is_string()) {
        out = platform::text::Clean(v->get_ref<const std::string&>());
      } else {
        TypeError(key, "a string");
      }
    }
  }
  void Flag(const json& obj, const char* key, bool& out) {
    if (const json* v = Field(obj, key)) {
      if (v->is_boolean()) {
        out = v->get<bool>();
      } else {
        TypeError(key, "a boolean");
      }
    }
  }
  void Integer(const json& obj, const char* key, std::int64_t& out) {
    if (const json* v = Field(obj, key)) {
      // Unsigned numbers above INT64_MAX are rejected instead of wrapping, and floats such as 3.0
      // fail is_number_integer.
      if (v->is_number_integer() && !(v->is_number_unsigned() && v->get<std::uint64_t>() > INT64_MAX)) {
        out = v->get<std::int64_t>();
      } else {
        TypeError(key, "a 64-bit integer");
      }
    }
  }
  // A missing or null key leaves out untouched. Null elements become default items so positions
  // are kept, and the first non-object element stops with an error, leaving the earlier items in
  // out.
  template <class T, class F>
  void List(const json& obj, const char* key, std::vector<T>& out, F each) {
    const json* v = Field(obj, key);
    if (v == nullptr) return;
    if (!v->is_array()) return TypeError(key, "an array");
    for (const json& e : *v) {
      T item{};
      if (!e.is_null()) {
        if (!e.is_object()) return TypeError(key, "an array of objects");
        each(e, item);
      }
      out.push_back(std::move(item));
    }
  }
  void Spans(const json& obj, std::vector<Span>& out) {
    List(obj, "spans", out, [this](const json& e, Span& s) {
      Text(e, "text", s.Text);
      Flag(e, "bold", s.Bold);
      Flag(e, "italic", s.Italic);
      Flag(e, "underline", s.Underline);
      Flag(e, "strike", s.Strike);
      Text(e, "href", s.Href);
    });
  }
  // Every block field is read whatever the type, and the renderer picks the ones its layout uses.
  void Block(const json& e, Block& b) {
    Text(e, "type", b.Type);
    Spans(e, b.Spans);
    Flag(e, "ordered", b.Ordered);
    List(e, "items", b.Items, [this](const json& ie, Item& it) {
      Integer(ie, "indent", it.Indent);
      Spans(ie, it.Spans);
    });
    if (const json* lines = Field(e, "lines")) {
      // On a bad entry the error is recorded and the strings read before it stay in Lines.
      if (!lines->is_array()) return TypeError("lines", "an array");
      for (const json& l : *lines) {
        if (l.is_null()) {
          b.Lines.emplace_back();
        } else if (l.is_string()) {
          b.Lines.push_back(platform::text::Clean(l.get_ref<const std::string&>()));
        } else {
          return TypeError("lines", "an array of strings");
        }
      }
    }
  }
  // Absent or null fields keep their FileInfo defaults.
  FileInfo File(const json& j) {
    FileInfo f;
    Text(j, "filename", f.Filename);
    Integer(j, "size_bytes", f.SizeBytes);
    Text(j, "sha256", f.SHA256);
    Text(j, "url", f.URL);
    return f;
  }
};

// Checks only the first n characters and ignores the rest.
bool digits(std::string_view s, std::size_t n) {
  if (s.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// "2026-12-01T12:00:00Z", "2026-12-01T12:00:00.5+01:00".
bool isRFC3339(std::string_view s) {
  // Fixed positions YYYY-MM-DDTHH:MM:SS, with the size test ensuring at least one character after
  // the seconds. A lowercase 't' or 'z' is rejected.
  if (!digits(s, 4) || s.size() < 20 || s[4] != '-' || !digits(s.substr(5), 2) || s[7] != '-' ||
      !digits(s.substr(8), 2) || s[10] != 'T' || !digits(s.substr(11), 2) || s[13] != ':' || !digits(s.substr(14), 2) ||
      s[16] != ':' || !digits(s.substr(17), 2))
    return false;
  std::string_view rest = s.substr(19);
  // A fraction needs at least one digit, so "12:00:00.Z" fails.
  if (!rest.empty() && rest.front() == '.') {
    rest.remove_prefix(1);
    std::size_t n = 0;
    while (n < rest.size() && std::isdigit(static_cast<unsigned char>(rest[n]))) ++n;
    if (n == 0) return false;
    rest.remove_prefix(n);
  }
  if (rest == "Z") return true;
  // Otherwise the offset must be exactly a sign, two digits, a colon and two digits.
  return rest.size() == 6 && (rest[0] == '+' || rest[0] == '-') && digits(rest.substr(1), 2) && rest[3] == ':' &&
         digits(rest.substr(4), 2);
}

// Every other byte, including '/', '%', '?', '#' and space, gets percent-encoded by escapeSegment.
bool unreservedPathByte(unsigned char c) {
  return std::isalnum(c) != 0 ||
         std::string_view("-._~!$&'()*+,;=:@").find(static_cast<char>(c)) != std::string_view::npos;
}

std::string escapeSegment(std::string_view segment) {
  std::string out;
  for (unsigned char c : segment) {
    if (unreservedPathByte(c)) {
      out += static_cast<char>(c);
    } else {
      // A space becomes "%20" and byte 0xC3 becomes "%C3".
      out += fmt::format("%{:02X}", c);
    }
  }
  return out;
}

}  // namespace

// Fixed at compile time from the target architecture, it names the one files entry DecodeManifest
// keeps.
std::string PlatformKey() {
#if defined(__x86_64__)
  return "linux-amd64";
#elif defined(__aarch64__)
  return "linux-arm64";
#elif defined(__i386__)
  return "linux-386";
#else
  return "linux-unknown";
#endif
}

std::optional<Version> detail::ParseVersion(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  std::vector<std::string_view> parts;
  std::size_t pos = 0;
  while (true) {
    const auto dot = text.find('.', pos);
    parts.push_back(text.substr(pos, dot == std::string_view::npos ? std::string_view::npos : dot - pos));
    if (dot == std::string_view::npos) break;
    pos = dot + 1;
  }
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  Version v;
  std::int64_t* fields[] = {&v.Major, &v.Minor, &v.Patch};
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (!readPart(parts[i], *fields[i])) return std::nullopt;
  return v;
}

// Patch is ignored: "1.2.0" and "1.2.9" are compatible, and a version that fails to parse on
// either side gives false.
bool Compatible(std::string_view a, std::string_view b) {
  auto va = detail::ParseVersion(a), vb = detail::ParseVersion(b);
  return va && vb && va->Major == vb->Major && va->Minor == vb->Minor;
}

// Strictly greater, component by component: "1.3" is newer than "1.2.9", while equal or unparsable
// versions give false.
bool Newer(std::string_view a, std::string_view b) {
  auto va = detail::ParseVersion(a), vb = detail::ParseVersion(b);
  if (!va || !vb) return false;
  if (va->Major != vb->Major) return va->Major > vb->Major;
  if (va->Minor != vb->Minor) return va->Minor > vb->Minor;
  return va->Patch > vb->Patch;
}

bool detail::IsLoopbackHost(std::string_view host) {
  if (platform::text::AsciiLower(host) == "localhost") return true;
  const std::string h(host);
  in_addr v4{};
  if (::inet_pton(AF_INET, h.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (::inet_pton(AF_INET6, h.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

std::optional<std::string> detail::RequireSecureURL(std::string_view url) {
  const auto sep = url.find("://");
  if (sep == std::string_view::npos || sep == 0)
    return fmt::format("invalid URL \"{}\": missing scheme", std::string(url));
  if (platform::text::AsciiLower(url.substr(0, sep)) == "https") return std::nullopt;
  std::string_view rest = url.substr(sep + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  // Everything up to the last '@' is userinfo and is dropped.
  if (auto at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
  std::string_view host = rest;
  if (!host.empty() && host.front() == '[') {
    const auto close = host.find(']');
    // An unclosed bracket takes everything after '['; "[::1]:80" yields "::1".
    host = close == std::string_view::npos ? host.substr(1) : host.substr(1, close - 1);
  } else if (auto colon = host.find(':'); colon != std::string_view::npos) {
    host = host.substr(0, colon);
  }
  if (detail::IsLoopbackHost(host)) return std::nullopt;
  return fmt::format("refusing non-HTTPS URL \"{}\"", std::string(url));
}

std::expected<std::string, std::string> detail::JoinURLPath(std::string_view address, std::string_view path) {
  const auto sep = address.find("://");
  if (sep == std::string_view::npos || sep == 0)
    return std::unexpected(fmt::format("invalid URL \"{}\": missing scheme", std::string(address)));
  const std::size_t hostEnd = address.find_first_of("/?#", sep + 3);
  const std::string_view origin = address.substr(0, hostEnd);
  std::string_view basePath = hostEnd == std::string_view::npos ? std::string_view() : address.substr(hostEnd);
  if (!basePath.empty() && basePath.front() != '/')
    return std::unexpected(fmt::format("invalid URL \"{}\": query or fragment in a web address", std::string(address)));
  basePath = basePath.substr(0, basePath.find_first_of("?#"));
  if (origin.size() <= sep + 3)
    return std::unexpected(fmt::format("invalid URL \"{}\": no host", std::string(address)));

  // Segments of both, cleaned: "." dropped, ".." taking back one segment but never climbing above the root.
  std::vector<std::string> segments;
  auto add = [&segments](std::string_view all, bool escape) {
    std::size_t pos = 0;
    // Using <= gives the last segment its own pass, even when it is empty.
    while (pos <= all.size()) {
      std::size_t slash = all.find('/', pos);
      if (slash == std::string_view::npos) slash = all.size();
      const std::string_view seg = all.substr(pos, slash - pos);
      if (seg == "..") {
        if (!segments.empty()) segments.pop_back();
      } else if (!seg.empty() && seg != ".") {
        segments.push_back(escape ? escapeSegment(seg) : std::string(seg));
      }
      pos = slash + 1;
    }
  };
  add(basePath, false);
  add(path, true);
  std::string out(origin);
  for (const auto& s : segments) out += "/" + s;
  // With nothing left the result is the origin plus "/".
  if (segments.empty()) out += "/";
  return out;
}

std::expected<Manifest, std::string> detail::DecodeManifest(std::string_view text) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
  if (!j.is_object()) return std::unexpected(std::string("manifest is not a JSON object"));
  Reader r;
  Manifest m;
  r.Text(j, "version", m.Version);
  if (const json* published = r.Field(j, "published_at")) {
    // The time is validated but not stored, and a missing or null value is allowed.
    if (!published->is_string() || !isRFC3339(published->get_ref<const std::string&>()))
      return std::unexpected(fmt::format("manifest: \"published_at\" is not an RFC 3339 time: {}", published->dump()));
  }
  r.List(j, "notes_blocks", m.NotesBlocks, [&r](const json& e, Block& b) { r.Block(e, b); });
  if (const json* files = r.Field(j, "files")) {
    if (!files->is_object()) {
      r.TypeError("files", "an object");
    } else {
      // A non-null, non-object value stops the loop with an error. Entries for other platforms are
      // still type-checked, and a null entry for this platform sets File to an empty FileInfo.
      for (const auto& [key, value] : files->items()) {
        if (!value.is_null() && !value.is_object()) {
          r.TypeError("files", "an object of file objects");
          break;
        }
        FileInfo f = value.is_object() ? r.File(value) : FileInfo{};
        if (key == PlatformKey()) m.File = std::move(f);
      }
    }
  }
  if (!r.err.empty()) return std::unexpected(r.err);
  return m;
}

// Returns the manifest, or nothing with err set.
std::optional<Manifest> detail::FetchManifest(const std::string& webURL, const std::string& lang, std::string& err) {
  if (auto e = detail::RequireSecureURL(webURL)) {
    err = *e;
    return std::nullopt;
  }
  std::string base = webURL;
  // One trailing slash is dropped before the path is joined.
  if (!base.empty() && base.back() == '/') base.pop_back();
  auto address = detail::JoinURLPath(base, "clienttui/latest");
  if (!address) {
    err = address.error();
    return std::nullopt;
  }
  core::request::Request req = core::request::ManifestGet(*address, lang);
  req.Timeout = std::chrono::seconds(10);
  std::string body;
  bool tooLarge = false;
  // Not a byte past the limit is read: the transfer stops the moment a chunk would cross it.
  req.Sink = [&](std::string_view chunk) {
    if (body.size() + chunk.size() > ManifestLimit) {
      tooLarge = true;
      return false;
    }
    body.append(chunk);
    return true;
  };
  auto client = core::request::WebClient();
  if (!client) {
    err = "no web client";
    return std::nullopt;
  }
  auto answer = client->Do(std::move(req));
  // Checked before the answer so the message names the limit, whatever the client reports for the
  // aborted transfer.
  if (tooLarge) {
    err = fmt::format("manifest larger than {} bytes", ManifestLimit);
    return std::nullopt;
  }
  if (!answer) {
    err = answer.error().Message;
    return std::nullopt;
  }
  // Only 200 is accepted; any other status, even another 2xx, is an error.
  if (answer->StatusCode != 200) {
    err = fmt::format("manifest request failed with status {}", answer->StatusCode);
    return std::nullopt;
  }
  auto manifest = detail::DecodeManifest(body);
  if (!manifest) {
    err = manifest.error();
    return std::nullopt;
  }
  return std::move(*manifest);
}

// Mode_ keeps its default unless a case below sets it.
Result detail::CheckAt(const std::string& webURL, const std::string& current, const std::string& serverVersion,
                       const std::string& lang) {
  Result r;
  r.Current = current;
  r.ServerCompat = serverVersion;
  const bool compatible = Compatible(current, serverVersion);
  std::string err;
  auto manifest = detail::FetchManifest(webURL, lang, err);
  if (!manifest) {
    r.Err = err.empty() ? "manifest request failed" : err;
    // Without a manifest the mode rests on compatibility alone, so an incompatible client is still
    // required to update.
    r.Mode_ = compatible ? ModeNone : ModeRequired;
    platform::log::Print("update check failed: " + r.Err);
    return r;
  }
  r.Latest = manifest->Version;
  r.Notes = std::move(manifest->NotesBlocks);
  // File is copied only when the manifest had an entry for this platform.
  if (manifest->File) r.File = *manifest->File;
  if (!compatible) {
    r.Mode_ = ModeRequired;
  } else if (Newer(r.Latest, current) && Compatible(r.Latest, serverVersion)) {
    r.Mode_ = ModeOptional;
  }
  return r;
}

Result Check(const std::string& current, const std::string& serverVersion, const std::string& lang) {
  return detail::CheckAt(config::WebURL, current, serverVersion, lang);
}

}  // namespace internal::updater
