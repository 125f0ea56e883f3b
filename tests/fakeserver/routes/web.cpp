// The web address: the release manifest and the downloads it names.

#include <openssl/evp.h>

#include <fstream>
#include <optional>
#include <sstream>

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
  std::ifstream in(entry["file"].get<std::string>(), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string sha256Hex(const std::string& data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(data.data(), data.size(), md, &n, EVP_sha256(), nullptr);
  return hex(std::vector<unsigned char>(md, md + n));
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
        const auto content = downloadContent(world["downloads"][p]);
        if (!content) continue;
        if (!file.contains("size_bytes")) file["size_bytes"] = content->size();
        if (!file.contains("sha256")) file["sha256"] = sha256Hex(*content);
      }
    }
    answer = js(manifest);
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
