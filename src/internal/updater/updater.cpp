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
#include "platform/process/process.h"

namespace internal::updater {

namespace {

constexpr std::size_t kManifestLimit = 1048576;

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string oldBinaryPath(const std::string& exe) {
  const auto slash = exe.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : exe.substr(0, slash);
  const std::string base = slash == std::string::npos ? exe : exe.substr(slash + 1);
  return dir + "/." + base + ".old";
}

bool readPart(std::string_view part, std::int64_t& out) {
  if (part.empty()) return false;
  if (part.front() == '+') part.remove_prefix(1);
  if (part.empty() || part.front() == '+') return false;
  auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
  return ec == std::errc() && ptr == part.data() + part.size() && out >= 0;
}

FileInfo fileFrom(const nlohmann::json& j) {
  FileInfo f;
  if (!j.is_object()) return f;
  if (auto it = j.find("filename"); it != j.end() && it->is_string()) f.Filename = it->get<std::string>();
  if (auto it = j.find("size_bytes"); it != j.end() && it->is_number_integer()) f.SizeBytes = it->get<std::int64_t>();
  if (auto it = j.find("sha256"); it != j.end() && it->is_string()) f.SHA256 = it->get<std::string>();
  if (auto it = j.find("url"); it != j.end() && it->is_string()) f.URL = it->get<std::string>();
  return f;
}

}  // namespace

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

std::optional<Version> parseVersion(std::string_view text) {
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

bool Compatible(std::string_view a, std::string_view b) {
  auto va = parseVersion(a), vb = parseVersion(b);
  return va && vb && va->Major == vb->Major && va->Minor == vb->Minor;
}

bool Newer(std::string_view a, std::string_view b) {
  auto va = parseVersion(a), vb = parseVersion(b);
  if (!va || !vb) return false;
  if (va->Major != vb->Major) return va->Major > vb->Major;
  if (va->Minor != vb->Minor) return va->Minor > vb->Minor;
  return va->Patch > vb->Patch;
}

bool isLoopbackHost(std::string_view host) {
  if (lower(host) == "localhost") return true;
  const std::string h(host);
  in_addr v4{};
  if (::inet_pton(AF_INET, h.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (::inet_pton(AF_INET6, h.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

std::optional<std::string> requireSecureURL(std::string_view url) {
  const auto sep = url.find("://");
  if (sep == std::string_view::npos || sep == 0)
    return fmt::format("invalid URL \"{}\": missing scheme", std::string(url));
  if (lower(url.substr(0, sep)) == "https") return std::nullopt;
  std::string_view rest = url.substr(sep + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (auto at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
  std::string_view host = rest;
  if (!host.empty() && host.front() == '[') {
    const auto close = host.find(']');
    host = close == std::string_view::npos ? host.substr(1) : host.substr(1, close - 1);
  } else if (auto colon = host.find(':'); colon != std::string_view::npos) {
    host = host.substr(0, colon);
  }
  if (isLoopbackHost(host)) return std::nullopt;
  return fmt::format("refusing non-HTTPS URL \"{}\"", std::string(url));
}

std::optional<Manifest> fetchManifest(const std::string& webURL, const std::string& lang, std::string& err) {
  if (auto e = requireSecureURL(webURL)) {
    err = *e;
    return std::nullopt;
  }
  std::string base = webURL;
  if (!base.empty() && base.back() == '/') base.pop_back();
  core::request::Request req = core::request::ManifestGet(base + "/clienttui/latest", lang);
  req.Timeout = std::chrono::seconds(10);
  std::string body;
  bool tooLarge = false;
  req.Sink = [&](std::string_view chunk) {
    if (body.size() + chunk.size() > kManifestLimit) {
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
  if (tooLarge) {
    err = "manifest larger than 1048576 bytes";
    return std::nullopt;
  }
  if (!answer) {
    err = answer.error().Message;
    return std::nullopt;
  }
  if (answer->StatusCode != 200) {
    err = fmt::format("manifest request failed with status {}", answer->StatusCode);
    return std::nullopt;
  }
  Manifest m;
  try {
    const nlohmann::json j = nlohmann::json::parse(body);
    if (!j.is_object()) {
      err = "manifest is not a JSON object";
      return std::nullopt;
    }
    if (auto it = j.find("version"); it != j.end() && it->is_string()) m.Version = it->get<std::string>();
    if (auto it = j.find("files"); it != j.end() && it->is_object()) {
      if (auto f = it->find(PlatformKey()); f != it->end()) m.File = fileFrom(*f);
    }
  } catch (const nlohmann::json::exception& e) {
    err = e.what();
    return std::nullopt;
  }
  return m;
}

Result checkAt(const std::string& webURL, const std::string& current, const std::string& serverVersion,
               const std::string& lang) {
  Result r;
  r.Current = current;
  r.ServerCompat = serverVersion;
  const bool compatible = Compatible(current, serverVersion);
  std::string err;
  auto manifest = fetchManifest(webURL, lang, err);
  if (!manifest) {
    r.Err = err.empty() ? "manifest request failed" : err;
    r.Mode_ = compatible ? ModeNone : ModeRequired;
    platform::log::Print("update check failed: " + r.Err);
    return r;
  }
  r.Latest = manifest->Version;
  if (manifest->File) r.File = *manifest->File;
  if (!compatible) {
    r.Mode_ = ModeRequired;
  } else if (Newer(r.Latest, current) && Compatible(r.Latest, serverVersion)) {
    r.Mode_ = ModeOptional;
  }
  return r;
}

Result Check(const std::string& current, const std::string& serverVersion, const std::string& lang) {
  return checkAt(config::WebURL, current, serverVersion, lang);
}

void CleanupOld() {
  auto exe = platform::process::ExecutablePath();
  if (!exe) return;
  (void)::unlink(oldBinaryPath(*exe).c_str());
}

std::optional<std::string> Restart(int argc, char** argv) {
  auto exe = platform::process::ExecutablePath();
  if (!exe) return exe.error();
  std::vector<std::string> args{*exe};
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return platform::process::Exec(*exe, args);
}

}  // namespace internal::updater
