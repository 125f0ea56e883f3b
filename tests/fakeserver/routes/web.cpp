// The web address: the release manifest and the downloads it names.

#include <openssl/evp.h>

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <optional>

#include "fakeserver/common.h"

#include <nlohmann/json.hpp>

namespace fakeserver {
namespace {

using namespace util;

// A download is its text, or {"file": path} for the bytes of a file (a real build), with "stall_ms" to
// send half of it and pause before the rest. Missing or unreadable: none.
std::optional<std::string> downloadContent(const json& entry) {
  if (entry.is_string()) return entry.get<std::string>();
  if (!entry.is_object()) return std::nullopt;
  if (entry.contains("content") && entry["content"].is_string()) return entry["content"].get<std::string>();
  if (!entry.contains("file") || !entry["file"].is_string()) return std::nullopt;
  std::ifstream in(entry["file"].get<std::string>(), std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  // One read into a string of the file's size: a build is large, and a growing buffer copies it over and over.
  std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
  return bytes;
}

std::string sha256Hex(const std::string& data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(data.data(), data.size(), md, &n, EVP_sha256(), nullptr);
  return Hex(std::vector<unsigned char>(md, md + n));
}

struct Described {
  std::size_t size = 0;
  std::string sha256;
};

// Size and digest of a download for the manifest. A published build is a few hundred megabytes: read and
// hashed at every manifest request, it held the answer past the client's timeout on a loaded machine, so
// a file's figures are kept while the file stays the same (same size and modification time).
std::optional<Described> describeDownload(const json& entry) {
  if (!entry.is_object() || entry.contains("content") || !entry.contains("file") || !entry["file"].is_string()) {
    auto content = downloadContent(entry);
    if (!content) return std::nullopt;
    return Described{content->size(), sha256Hex(*content)};
  }
  const std::string path = entry["file"].get<std::string>();
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  const std::string identity = path + '\n' + std::to_string(st.st_size) + '\n' + std::to_string(st.st_mtim.tv_sec) +
                               '.' + std::to_string(st.st_mtim.tv_nsec);
  // Called under the world's lock, like every answer from the world: no lock of its own.
  static std::map<std::string, Described> known;
  if (auto it = known.find(identity); it != known.end()) return it->second;
  auto content = downloadContent(entry);
  if (!content) return std::nullopt;
  return known[identity] = Described{content->size(), sha256Hex(*content)};
}

}  // namespace

bool ServeWeb(const json& world, const std::string& path, Answer& answer) {
  const std::string manifestTail = "/clienttui/latest";
  if (path.size() >= manifestTail.size() &&
      path.compare(path.size() - manifestTail.size(), std::string::npos, manifestTail) == 0) {
    json manifest = world.value("manifest", json::object());
    // Sizes and digests of the downloads are filled in from their content unless the world sets them.
    if (manifest.contains("files") && manifest["files"].is_object() && world.contains("downloads")) {
      for (auto& [key, file] : manifest["files"].items()) {
        std::string url = file.value("url", "");
        std::string p = url.empty() || url[0] == '/' ? url : "/" + url;
        if (!world["downloads"].contains(p)) continue;
        if (file.contains("size_bytes") && file.contains("sha256")) continue;
        const auto described = describeDownload(world["downloads"][p]);
        if (!described) continue;
        if (!file.contains("size_bytes")) file["size_bytes"] = described->size;
        if (!file.contains("sha256")) file["sha256"] = described->sha256;
      }
    }
    answer = Js(manifest);
    return true;
  }
  if (world.contains("downloads") && world["downloads"].is_object() && world["downloads"].contains(path)) {
    const json& entry = world["downloads"][path];
    const auto content = downloadContent(entry);
    if (!content) return false;
    answer = Answer{200, "application/octet-stream", *content, {}};
    if (entry.is_object()) answer.stallMs = entry.value("stall_ms", 0);
    return true;
  }
  return false;
}

}  // namespace fakeserver
