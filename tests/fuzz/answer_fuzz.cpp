// Any status, header block and body as the answer to a game-server request: the header parsing, the
// cookie store, the decoding rules and the error extraction must never crash, and an error text
// for the status line must be clean.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "core/request/request.h"
#include "fuzz/clean_check.h"
#include "internal/helper/request.h"
#include "platform/http/http.h"

namespace {

namespace req = core::request;

// The builders return typed requests; the answer is read here as a plain one.
template <auto Build>
platform::http::Request plain() {
  return Build();
}

using Builder = platform::http::Request (*)();
const Builder Builders[] = {
    plain<req::VersionGet>,
    plain<req::AuthInfo>,
    plain<req::LangGetAll>,
    plain<req::CharacterGetAll>,
    plain<req::CharacterGetInfo>,
    plain<req::TaskGetRunning>,
    plain<req::TravelGetAvailable>,
    plain<req::CraftGetAvailable>,
    plain<req::FightGetFinished>,
    plain<req::InventoryGetFull>,
    plain<req::AuctionGetFilterOptions>,
    plain<req::MailGetAll>,
    plain<req::AbilityGetAll>,
    plain<req::ScriptGetRuleTypes>,
    plain<req::LocationBankGetAccount>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    req::Init(platform::http::NewAPIClient("http://127.0.0.1:9"));
    return true;
  }();
  (void)ready;
  if (size < 3) return 0;
  platform::http::Response res;
  res.Req = Builders[data[0] % std::size(Builders)]();
  res.StatusCode = (data[1] << 8 | data[2]) % 700;
  std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
  const std::size_t end = rest.find("\n\n");
  std::string_view head = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);

  platform::http::CookieJar jar;
  while (!head.empty()) {
    const std::size_t nl = head.find('\n');
    const std::string_view line = head.substr(0, nl);
    platform::http::AddHeaderLine(res.Header, line);
    head = nl == std::string_view::npos ? std::string_view() : head.substr(nl + 1);
  }
  for (const auto& [name, value] : res.Header) {
    if (name.size() == 10 && (name[0] == 's' || name[0] == 'S')) jar.SetFromHeader("game.example", "/", value, 0);
  }
  const std::string cookies = jar.HeaderFor("game.example", "/", true, 0);
  if (cookies.find_first_of("\r\n") != std::string::npos) std::abort();
  (void)res.Cookies();

  res.ContentType = res.Get("Content-Type").value_or("");
  res.Body = std::string(rest);
  (void)platform::http::DecodeAnswer(res);
  if (auto err = internal::helper::ExtractError(res); err && !fuzz::IsClean(err->Text)) std::abort();
  return 0;
}
