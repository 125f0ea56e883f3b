// The web address: the release manifest and the downloads it names.

#include <openssl/evp.h>

#include "fakeserver/common.h"

#include <nlohmann/json.hpp>

namespace fakeserver {
namespace {

using namespace util;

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
        if (!world["downloads"].contains(p) || !world["downloads"][p].is_string()) continue;
        const std::string content = world["downloads"][p].get<std::string>();
        if (!file.contains("size_bytes")) file["size_bytes"] = content.size();
        if (!file.contains("sha256")) file["sha256"] = sha256Hex(content);
      }
    }
    answer = js(manifest);
    return true;
  }
  if (world.contains("downloads") && world["downloads"].is_object() && world["downloads"].contains(path) &&
      world["downloads"][path].is_string()) {
    answer = Answer{200, "application/octet-stream", world["downloads"][path].get<std::string>(), {}};
    return true;
  }
  return false;
}

}  // namespace fakeserver
