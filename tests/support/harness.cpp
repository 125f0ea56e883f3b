/*
 * Implements the integration fixture: one fake server process per suite, held in a static pointer
 * and reset before every test, with a fresh client home, translations, theme, key bindings and a
 * log sink set up in SetUp and undone in TearDown. Input methods (SwitchTo, Send, Press, Type,
 * Tick) all funnel into Run, which drives the command loop and collects terminal output and quits
 * into output_ and quit_. Frame methods render through velko::Render and either strip escapes or
 * parse cells. Server methods read the server's JSON request log, script answers and post merge
 * patches onto its world.
 */
#include "support/harness.h"

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string_view>

#include "core/request/request.h"
#include "internal/config/config.h"
#include "internal/context/context.h"
#include "internal/style/style.h"
#include "internal/theme/theme.h"
#include "platform/log/log.h"
#include "platform/text/text.h"
#include "quaro/quaro.h"
#include "support/client_home.h"
#include "support/fakeserver_process.h"
#include "velko/theme/theme.h"

namespace testsupport {

namespace rt = platform::runtime;
namespace ctx = internal::context;
using nlohmann::json;

namespace {

// Window size every test starts with, set in SetUp.
constexpr int DefaultWidth = 120;
constexpr int DefaultHeight = 40;
// Step limit handed to RunCommands for each Run.
constexpr int MaxCommandSteps = 300;

// The file's text; found tells whether it could be read.
std::string ReadFile(const std::filesystem::path& path, bool& found) {
  // When the file cannot be opened, found is false and the returned text is empty.
  std::ifstream in(path, std::ios::binary);
  found = static_cast<bool>(in);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

// --- Request ---

std::string Request::Query(const std::string& key) const {
  // A missing key and a key with an empty value both yield "", so callers cannot tell them apart.
  auto it = query.find(key);
  return it == query.end() ? std::string() : it->second;
}

// --- Fixture life ---

void Harness::SetUpTestSuite() {
  // FAKESERVER_BIN comes from the build; SetUp asserts the pointer before each test.
  sharedServer = new FakeServerProcess(FAKESERVER_BIN);
}

void Harness::TearDownTestSuite() {
  delete sharedServer;
  sharedServer = nullptr;
}

// The server checks come first: an ASSERT failure returns from SetUp, skipping everything after
// it, which is why derived fixtures test HasFatalFailure before going on.
void Harness::SetUp() {
  ASSERT_NE(sharedServer, nullptr);
  ASSERT_TRUE(sharedServer->Ok()) << sharedServer->Error();
  ASSERT_TRUE(sharedServer->Reset());
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  // TZ is set and applied with tzset before the client home is made, so any local time the client
  // formats is UTC.
  ASSERT_TRUE(MakeClientHome("it", sharedServer->BaseUrl(), root_));

  quaro::Reset();
  // LoadTranslations yields nullopt on success; quaro is reset first so no catalogue carries over
  // from the previous test.
  ASSERT_EQ(LoadTranslations(), std::nullopt);
  quaro::SetLanguage("en");
  internal::config::Settings().Set(internal::config::KeyLanguage, std::string("en"));

  // The client must be connected before InitWeb is handed ctx::WebClient.
  ConnectClient();
  core::request::InitWeb(ctx::WebClient);

  ClearScreens();
  velko::WindowSize = {DefaultWidth, DefaultHeight};
  platform::style::SetColorProfile(platform::style::Profile::NoColor);
  velko::SetTheme(internal::theme::NewKestruneDarkTheme());
  InitKeyBindings();
  RebuildKeyBindingsOnLanguageChange();
  // The sink captures this; TearDown clears it before the fixture goes away.
  platform::log::SetSink([this](std::string_view line) { log_.emplace_back(line); });
}

void Harness::TearDown() {
  // The sink goes first so nothing logged during teardown reaches a fixture being destroyed.
  platform::log::SetSink(nullptr);
  ClearScreens();
  recorders_.clear();
  quaro::Reset();
  ctx::Reset();
  // root_ stays empty when SetUp stopped before MakeClientHome.
  if (!root_.empty()) RemoveClientHome(root_);
}

// --- Environment ---

void Harness::SetLanguage(const std::string& code) {
  internal::config::ChangeLanguage(code);
}

void Harness::SetWindowSize(int width, int height) {
  // Sent as a message so the screen manager updates velko::WindowSize (ExpectFrame reads it right
  // after) and the current screen reacts as it would to a real resize.
  Send(rt::WindowSizeMsg{width, height});
}

void Harness::SetColorProfile(platform::style::Profile profile) {
  platform::style::SetColorProfile(profile);
}

void Harness::SetTheme(ThemeName theme) {
  switch (theme) {
    case ThemeName::Dark:
      velko::SetTheme(internal::theme::NewKestruneDarkTheme());
      break;
    case ThemeName::Light:
      velko::SetTheme(internal::theme::NewKestruneLightTheme());
      break;
    case ThemeName::FrameworkDefault:
      velko::SetTheme(velko::theme::NewDefaultDarkTheme());
      break;
  }
  // The help style is rebuilt after every theme change so it takes the new theme's colours.
  internal::style::InitHelpStyle();
}

void Harness::LogIn(const Account& account) {
  LogIn(account.email, account.password);
}

void Harness::LogIn(const std::string& email, const std::string& password) {
  // Clearing the log afterwards keeps the login's own requests out of what the test later asserts.
  ASSERT_TRUE(LogInDirectly(*sharedServer, email, password)) << email;
  ASSERT_TRUE(sharedServer->ClearRequests());
}

// Whether the file was found is ignored: a missing settings file reads as "".
std::string Harness::SettingsFile() const {
  bool found = false;
  return ReadFile(
      std::filesystem::path(internal::config::ConfigDir) / (std::string(internal::config::ConfigFileName) + ".toml"),
      found);
}

// --- Screens ---

std::shared_ptr<Recorder> Harness::Record(const velko::ScreenID& id) {
  // Recording the same id again replaces the map entry and re-registers the screen.
  auto r = std::make_shared<Recorder>(id.Text());
  recorders_[id] = r;
  velko::RegisterScreen(id, r);
  return r;
}

void Harness::Record(std::initializer_list<velko::ScreenID> ids) {
  for (const auto& id : ids) Record(id);
}

// An unknown id adds a non-fatal failure but still registers a new recorder, so the caller always
// gets a valid reference.
Recorder& Harness::Recorded(const velko::ScreenID& id) {
  auto it = recorders_.find(id);
  if (it == recorders_.end()) {
    ADD_FAILURE() << "no recorder registered as " << id;
    return *Record(id);
  }
  return *it->second;
}

void Harness::SwitchTo(const velko::ScreenID& id) {
  Run(velko::SwitchScreen(id));
}

void Harness::OpenDialog(const velko::DialogID& id, const velko::ScreenPtr& dialog, const std::any& param) {
  Run(velko::OpenDialog(id, dialog, param));
}

// --- Input ---

void Harness::Run(rt::Cmd cmd) {
  // The quit callback only notes the quit in quit_; written bytes accumulate in output_ across
  // runs until the test clears it.
  RunCommands(
      std::move(cmd), MaxCommandSteps, [this] { quit_ = true; },
      [this](const std::string& bytes) { output_ += bytes; });
}

void Harness::Send(const rt::Msg& msg) {
  Run(velko::Update(msg));
}

void Harness::Press(const std::string& key) {
  Send(Key(key));
}

void Harness::Press(std::initializer_list<const char*> keys) {
  for (const char* k : keys) Press(std::string(k));
}

void Harness::Press(const std::vector<std::string>& keys) {
  for (const auto& k : keys) Press(k);
}

void Harness::Type(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    // Utf8Length reads the sequence length from the lead byte; the min keeps a truncated sequence
    // at the end inside the string. For "é3", "é" (2 bytes) is pressed, then "3".
    const std::size_t n = std::min(Utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
    Press(text.substr(i, n));
    i += n;
  }
}

void Harness::Tick(std::uint64_t tag) {
  // The tick carries the current clock time; only the tag has to match the ticker.
  Send(velko::TickMsg{rt::Clock::now(), tag});
}

// --- Frame ---

std::string Harness::Frame() const {
  return platform::style::Strip(velko::Render());
}

bool Harness::Shows(const std::string& text) const {
  return Frame().find(text) != std::string::npos;
}

velko::Size Harness::NamedSize() const {
  // Runs of spaces and newlines collapse to one space so the sentence still matches when wrapped:
  // "needs at least 60\n   columns and 20 rows" becomes "needs at least 60 columns and 20 rows",
  // giving {60, 20}.
  std::string words;
  for (const char c : Frame()) {
    if (c != ' ' && c != '\n') {
      words += c;
    } else if (!words.empty() && words.back() != ' ') {
      words += ' ';
    }
  }
  std::smatch found;
  if (!std::regex_search(words, found, std::regex(R"(needs at least (\d+) columns and (\d+) rows)"))) return {0, 0};
  return velko::Size{std::stoi(found[1]), std::stoi(found[2])};
}

// The ASSERT stops before any resize when no size is named; otherwise the window is put back to
// its old size once the check is done.
void Harness::ExpectTooSmallThenDrawsAtTheNamedSize(std::source_location at) {
  const ::testing::ScopedTrace trace(at.file_name(), static_cast<int>(at.line()), "the size named");
  const velko::Size named = NamedSize();
  ASSERT_NE(named, (velko::Size{0, 0})) << Frame();
  const velko::Size window = velko::WindowSize;
  SetWindowSize(named.Width, named.Height);
  EXPECT_EQ(NamedSize(), (velko::Size{0, 0})) << Frame();
  SetWindowSize(window.Width, window.Height);
}

std::vector<CellRow> Harness::Cells() const {
  return ParseCells(velko::Render(), velko::WindowSize.Width, velko::WindowSize.Height);
}

// Only the first row containing text is searched. A cell is kept when its grapheme starts inside
// the match: for cells a, 日, "", b at offsets 0, 1, 4, 4, "日" matches at 1 with length 3, so only
// the 日 cell is returned and its empty second half (offset 4) is left out.
std::vector<Cell> Harness::CellsOf(const std::string& text) const {
  for (const auto& row : Cells()) {
    // Byte offset of every cell's grapheme in the row's text.
    std::string joined;
    std::vector<std::size_t> starts;
    for (const auto& c : row) {
      starts.push_back(joined.size());
      joined += c.grapheme;
    }
    const auto at = joined.find(text);
    if (at == std::string::npos) continue;
    std::vector<Cell> out;
    for (std::size_t k = 0; k < row.size(); ++k)
      if (starts[k] >= at && starts[k] < at + text.size()) out.push_back(row[k]);
    return out;
  }
  return {};
}

void Harness::ExpectFrame(const std::string& name, FrameOptions options, std::source_location where) {
  // The window is resized only when both sizes are given and differ, and the new size stays for
  // the rest of the test.
  if (options.width > 0 && options.height > 0 &&
      (options.width != velko::WindowSize.Width || options.height != velko::WindowSize.Height))
    SetWindowSize(options.width, options.height);
  const int width = velko::WindowSize.Width;
  const int height = velko::WindowSize.Height;
  ExpectFrameFile(velko::Render(), width, height, name, options.styles, where);
}

// --- Fake server ---

std::vector<Request> Harness::Requests() const {
  std::vector<Request> out;
  // Parsing with exceptions off yields a discarded value on bad input, which the array check turns
  // into a failure and an empty list.
  const json log = json::parse(sharedServer->Requests(), nullptr, false);
  if (!log.is_array()) {
    ADD_FAILURE() << "the fake server's request log did not parse";
    return out;
  }
  for (const auto& r : log) {
    Request req;
    req.method = r.value("method", "");
    req.path = r.value("path", "");
    if (const auto q = r.find("query"); q != r.end() && q->is_object())
      for (const auto& [k, v] : q->items()) req.query[k] = v.is_string() ? v.get<std::string>() : v.dump();
    req.queryRaw = r.value("query_raw", "");
    req.body = r.value("body", "");
    req.cookie = r.value("cookie", "");
    out.push_back(std::move(req));
  }
  return out;
}

std::vector<Request> Harness::RequestsTo(const std::string& method, const std::string& path) const {
  std::vector<Request> out;
  for (auto& r : Requests())
    if (r.method == method && r.path == path) out.push_back(std::move(r));
  return out;
}

std::vector<std::string> Harness::Paths() const {
  std::vector<std::string> out;
  for (const auto& r : Requests()) out.push_back(r.method + " " + r.path);
  return out;
}

void Harness::ClearRequests() {
  EXPECT_TRUE(sharedServer->ClearRequests());
}

void Harness::LoseNextAnswer(const std::string& method, const std::string& path) {
  // The fault makes the server carry out the request and drop the connection without answering.
  EXPECT_TRUE(sharedServer->SetFault({.method = method, .path = path, .drop = true}));
}

void Harness::ExpectReadAgainAfter(const std::string& change, const std::vector<std::string>& reads,
                                   std::source_location at) const {
  // Paths [GET /a, POST /x, GET /a] with change "POST /x" and reads {"GET /a"} pass: the change is
  // sent once and a GET /a follows it. A read that only came before the change fails.
  const ::testing::ScopedTrace trace(at.file_name(), static_cast<int>(at.line()), "read again after " + change);
  const std::vector<std::string> paths = Paths();
  const auto sent = std::find(paths.begin(), paths.end(), change);
  ASSERT_NE(sent, paths.end()) << change << " was not sent";
  EXPECT_EQ(std::count(paths.begin(), paths.end(), change), 1) << "sent once";
  for (const auto& read : reads) {
    EXPECT_NE(std::find(sent + 1, paths.end(), read), paths.end()) << read << " after " << change;
  }
}

// Each field of the Answer is copied one to one into the server's NextAnswer.
bool Harness::Next(const std::string& method, const std::string& path, const Answer& answer) {
  NextAnswer a;
  a.method = method;
  a.path = path;
  a.status = answer.status;
  a.body = answer.body;
  a.repeat = answer.repeat;
  a.contentType = answer.contentType;
  a.delayMs = answer.delayMs;
  a.stallMs = answer.stallMs;
  const bool ok = sharedServer->SetNext(a);
  EXPECT_TRUE(ok) << method << " " << path;
  return ok;
}

void Harness::PatchWorld(const json& patch) {
  auto res = sharedServer->Post("/__test/world", patch.dump());
  // Any 2xx status counts as accepted; no response at all also fails.
  EXPECT_TRUE(res && res->status / 100 == 2) << "world patch refused: " << patch.dump();
}

// The statics parse the file once per process; found is static as well, so an unreadable file
// fails every call, not just the first.
void Harness::UseFullWorld() {
  // Read once: walks patch it in before every state they start from.
  static bool found = false;
  static const json patch = json::parse(ReadFile(FAKESERVER_FULL_WORLD, found), nullptr, false);
  ASSERT_TRUE(found && patch.is_object()) << "cannot read " << FAKESERVER_FULL_WORLD;
  PatchWorld(patch);
}

void Harness::PatchCharacter(std::uint64_t id, const json& fields) {
  // The whole world is fetched because the characters array has to be sent back complete: a merge
  // patch replaces arrays whole. Every character whose ID matches is patched, and one without an
  // ID counts as ID 0.
  json world = json::parse(sharedServer->World(), nullptr, false);
  ASSERT_TRUE(world.is_object() && world.contains("characters")) << "no world from the fake server";
  json& characters = world["characters"];
  bool found = false;
  for (auto& c : characters) {
    if (c.value("ID", std::uint64_t{0}) == id) {
      c.merge_patch(fields);
      found = true;
    }
  }
  ASSERT_TRUE(found) << "no character " << id << " in the world";
  PatchWorld(json{{"characters", characters}});
}

std::string Harness::World() const {
  return sharedServer->World();
}

}  // namespace testsupport
