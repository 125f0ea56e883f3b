#pragma once
// The one fixture of the integration tests: real screens run through the screen manager against the
// fake game server, with the client's settings in a directory of the test's own, its translations, key
// bindings, help contexts and theme. Commands run at once as the runtime would run them (timers are
// dropped: send ticks by hand); terminal output is collected, a quit is noted.
//
// A test derives its fixture, registers the screens it drives in SetUp and plays:
//
//   class ShopTest : public testsupport::Harness {
//    public:
//     void SetUp() override {
//       Harness::SetUp();
//       if (HasFatalFailure()) return;
//       shop_ = Register(internal::route::Shop, screen::shop::New());
//       Record({internal::route::Dashboard, internal::route::Inventory});  // screens the shop opens, as recorders
//       LogIn();                              // player@example.com, the character Aldric Venn
//     }
//     velko::ScreenPtr shop_;
//   };
//   TEST_F(ShopTest, BuysAnItem) {
//     SwitchTo(internal::route::Shop);
//     Press("down");  Press("enter");  Type("3");
//     EXPECT_TRUE(Shows("Bought 3"));
//     EXPECT_EQ(RequestsTo("POST", "/shop/buy").at(0).body, R"({"ItemID":7,"Count":3})");
//     Next("GET", "/shop/items", {.status = 500});
//     ExpectFrame("shop");  // tests/.../frames/shop.txt beside this test file
//   }
//
// Screens are named through the route table (internal/route) or, for screens only tests have, through
// support/test_routes.h; a bare string does not build.
//
// Defaults of every test: English, a 120x40 window, no colour, the client's dark theme, nobody
// logged in, TZ=UTC. Change them with SetLanguage, SetWindowSize, SetColorProfile and SetTheme.
//
// Whole-frame tests: ExpectFrame(name, {.width = 120, .height = 40}) resizes the window (it stays so)
// and compares the frame with frames/<name>.txt in the folder of the calling test file: the first line is the window
// size ("120x40"), then the frame's text, each line without trailing spaces and without trailing empty lines. With
// {.styles = true} a styles section follows: one letter per cell ('.' for plain cells, trailing plain cells left out)
// and a legend of the letters' styles. On a mismatch the differing lines are printed. To accept a deliberate change (or
// to write a new file), run the test again with KESTRUNE_ACCEPT_FRAMES=1 in the environment, e.g.
//   KESTRUNE_ACCEPT_FRAMES=1 ctest --test-dir build/test -R home_integration
// and check the rewritten files with git diff. A missing file fails the test unless accepting.
//
// The request log and scripted answers carry JSON as text; json.hpp stays out of this header. Tests
// that read bodies as JSON or patch the world include <nlohmann/json.hpp> themselves.
//
// Link: testsupport_harness (it brings the client's settings, session, request, theme, key binding
// and screen manager modules) plus the screens under test; the program defines FAKESERVER_BIN.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <source_location>
#include <string>
#include <vector>

#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "platform/style/style.h"
#include "support/frame.h"
#include "support/keys.h"
#include "support/screen_setup.h"
#include "support/test_routes.h"
#include "velko/screen.h"

namespace testsupport {

class FakeServerProcess;  // support/fakeserver_process.h, for tests that talk to the server directly

// One request the fake server received.
struct Request {
  std::string method;
  std::string path;
  std::map<std::string, std::string> query;  // the first value of each key
  std::string queryRaw;                      // as sent, without the '?'
  std::string body;                          // as sent
  std::string cookie;                        // the jwt cookie, "" without one
  // The query value of key, "" when it is missing.
  [[nodiscard]] std::string Query(const std::string& key) const;
};

// A scripted answer of one endpoint (see the server's POST /__test/next).
struct Answer {
  int status = 200;
  std::string body;
  int repeat = 1;  // how many following requests get it; 0 or less: until the next reset
  std::string contentType = "application/json";
  int delayMs = 0;
  int stallMs = 0;
};

enum class ThemeName { Dark, Light, FrameworkDefault };

struct FrameOptions {
  int width = 0;   // 0: the current window size
  int height = 0;  // 0: the current window size
  bool styles = false;
};

// Accounts of the fake world (tests/fakeserver/world.json).
struct Account {
  const char* email;
  const char* password;
};
inline constexpr Account Player{"player@example.com", "secret-pass"};  // Aldric Venn (ID 1)
inline constexpr Account Rival{"rival@example.com", "rival-pass"};
inline constexpr Account Newcomer{"newcomer@example.com", "newcomer-pass"};

class Harness : public ::testing::Test {
 public:  // what the tests call and read
  // One fake server for each test suite, reset to its starting world before every test.
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // --- Environment ---
  // "en", "de" or "fr": saved in the settings, applied, the key bindings and help rebuilt.
  void SetLanguage(const std::string& code);
  // Resizes the window through the screen manager (the current screen sees the message).
  void SetWindowSize(int width, int height);
  void SetColorProfile(platform::style::Profile profile);
  void SetTheme(ThemeName theme);
  // Logs in on the server and puts the session cookie on the API client, as the login screen does; the
  // request log is cleared afterwards.
  void LogIn(const Account& account = Player);
  void LogIn(const std::string& email, const std::string& password);
  // The settings file as text.
  [[nodiscard]] std::string SettingsFile() const;

  // --- Screens ---
  template <typename S>
  std::shared_ptr<S> Register(const velko::ScreenID& id, std::shared_ptr<S> screen) {
    velko::RegisterScreen(id, screen);
    return screen;
  }
  // Recorders for screens that are not under test; Recorded(id) finds one again.
  std::shared_ptr<Recorder> Record(const velko::ScreenID& id);
  void Record(std::initializer_list<velko::ScreenID> ids);
  [[nodiscard]] Recorder& Recorded(const velko::ScreenID& id);
  void SwitchTo(const velko::ScreenID& id);
  // Opens a dialog over the current screen with an entry parameter, as the widgets that own them do.
  void OpenDialog(const velko::DialogID& id, const velko::ScreenPtr& dialog, const std::any& param = {});
  [[nodiscard]] static const velko::ScreenID& CurrentScreen() { return velko::CurrentScreen; }

  // --- Input ---
  // Runs a command and everything its messages lead to.
  void Run(platform::runtime::Cmd cmd);
  void Send(const platform::runtime::Msg& msg);
  // One key by its name ("enter", "ctrl+s", "a", " ", "é").
  void Press(const std::string& key);
  void Press(std::initializer_list<const char*> keys);
  void Press(const std::vector<std::string>& keys);
  // Every character of text as a key of its own.
  void Type(const std::string& text);
  // A tick carrying the tag a ticker expects.
  void Tick(std::uint64_t tag);

  // --- Frame ---
  // The rendered frame without escape sequences.
  [[nodiscard]] std::string Frame() const;
  [[nodiscard]] bool Shows(const std::string& text) const;
  // The size the too-small view names (its words may wrap over lines), {0, 0} when the frame shows none.
  [[nodiscard]] velko::Size NamedSize() const;
  // At the window's size the screen says it is too small, and at the size it names it draws.
  void ExpectTooSmallThenDrawsAtTheNamedSize(std::source_location at = std::source_location::current());
  // The rendered frame as cells at the current window size.
  [[nodiscard]] std::vector<CellRow> Cells() const;
  // The cells showing text on the first row that has it (empty when no row has).
  [[nodiscard]] std::vector<Cell> CellsOf(const std::string& text) const;
  // Compares the whole frame with frames/<name>.txt beside the calling test (see above).
  void ExpectFrame(const std::string& name, FrameOptions options = {},
                   std::source_location where = std::source_location::current());

  // --- Fake server ---
  [[nodiscard]] std::vector<Request> Requests() const;
  [[nodiscard]] std::vector<Request> RequestsTo(const std::string& method, const std::string& path) const;
  // "METHOD /path" of every request, in order.
  [[nodiscard]] std::vector<std::string> Paths() const;
  void ClearRequests();
  // The server carries out the next `method path` and closes its connection without an answer.
  void LoseNextAnswer(const std::string& method, const std::string& path);
  // Since the last ClearRequests: `change` ("POST /path") went out once, and each of `reads` after it.
  void ExpectReadAgainAfter(const std::string& change, const std::vector<std::string>& reads,
                            std::source_location at = std::source_location::current()) const;
  // Scripts the next answer(s) of one endpoint; false (and a failure) when the server refused.
  bool Next(const std::string& method, const std::string& path, const Answer& answer);
  // A JSON merge patch onto the world.
  void PatchWorld(const nlohmann::json& patch);
  // The full world until the next test: tests/fakeserver/full-world.json merged onto the standard one, the data
  // of a player some weeks in. Aldric (now "Aldric Thelonius Venn-Ashcombe of the Korvath Borderlands", in
  // "Eldmoor-upon-Three-Roads, Market Town of the Western Reach") carries 17 stacks of 14 kinds, among them the
  // "Ornate Mithril Greatsword of the Seventh Northern Crusade" (2,940,000,000 at the merchant and the auction
  // house), forges for 2.5 more hours, and has four mails, the first with three attachments; Mira's task waits
  // for its claim; the auction house holds 36 auctions; the wolves' fight has five opponents.
  void UseFullWorld();
  // A merge patch onto the world's character with the given ID (arrays are replaced whole).
  void PatchCharacter(std::uint64_t id, const nlohmann::json& fields);
  // The current world as JSON text.
  [[nodiscard]] std::string World() const;
  [[nodiscard]] static FakeServerProcess& Server() { return *sharedServer; }

  // What the commands led to: terminal output written, whether a quit was asked, the client's log.
  std::string output_;
  bool quit_ = false;
  std::vector<std::string> log_;
  std::filesystem::path root_;

 private:
  static inline FakeServerProcess* sharedServer = nullptr;
  std::map<velko::ScreenID, std::shared_ptr<Recorder>> recorders_;
};

}  // namespace testsupport
