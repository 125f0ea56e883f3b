/*
 * Starts the client and runs it. Run initialises settings first, then the debug log, the HTTP
 * clients, the translations and the updater's cleanup. It then asks the server for its version,
 * and only if that succeeds builds the interface and screens and runs the program with an App
 * whose worker checks for an update against the server's client version. A failed version request
 * prints its text and returns 0 without opening the interface. Once the program has ended, a
 * requested restart is tried, and if it fails the player is told to start again.
 */
#include "app/startup.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/app.h"
#include "app/screens.h"
#include "core/data/api/common.h"
#include "core/data/target.h"
#include "core/request/request.h"
#include "internal/config/config.h"
#include "internal/context/context.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/style/style.h"
#include "internal/theme/theme.h"
#include "internal/updater/updater.h"
#include "platform/embed/embed.h"
#include "platform/http/http.h"
#include "platform/log/log.h"
#include "platform/runtime/program.h"
#include "quaro/quaro.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"
#include "widget/mailattachmentlist/widget.h"
#include "widget/maildetaileditor/widget.h"

namespace app {

namespace config = internal::config;
namespace context = internal::context;
namespace helper = internal::helper;
namespace keybind = internal::keybind;
namespace style = internal::style;
namespace theme = internal::theme;
namespace updater = internal::updater;

namespace {

namespace rt = platform::runtime;

// 5242880 is 5 × 1024 × 1024; past this size the debug log is rotated before it is opened.
constexpr std::int64_t LogLimit = 5242880;

void printLine(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  // Flushed at once, so the line is out before Run returns and the process ends.
  std::fflush(stdout);
}

// Output the runtime would write between frames, written now because it is not running yet.
void writeNow(const rt::Cmd& cmd) {
  if (!cmd) return;
  // The command runs here on the calling thread. Only raw output is written; any other message it
  // returns is dropped.
  const rt::Msg msg = cmd();
  if (const auto* raw = rt::As<rt::RawOutputMsg>(msg)) {
    std::fwrite(raw->Bytes.data(), 1, raw->Bytes.size(), stdout);
    std::fflush(stdout);
  }
}

// The server's version record, or the text to print. Only a 2xx answer naming a client version counts.
std::expected<core::data::api::DbVersion, std::string> fetchVersion() {
  auto fetched = helper::FetchWithStatus(core::request::VersionGet());
  if (!fetched) return std::unexpected(fetched.error().Text);
  // If either check fails, the status and the version string are logged, and the player gets the
  // generic unexpected-response text instead of the details.
  if (helper::Require2xx(fetched->Status) || fetched->Value.ClientTui.empty()) {
    platform::log::Printf("version request: status {}, client version \"{}\"", fetched->Status,
                          fetched->Value.ClientTui);
    return std::unexpected(helper::UnexpectedResponse().Text);
  }
  return std::move(fetched->Value);
}

// Follows the same order as InitInterface, with keybind::Init before InitContexts, so that the
// help contexts are rebuilt in the new language.
void rebuildKeyHelp() {
  keybind::Init();
  keybind::InitContexts();
  // The mail editor's panels register their own contexts; they follow the language like the rest.
  widget::maildetaileditor::RegisterHelpContext();
  widget::mailattachmentlist::RegisterHelpContext();
}

}  // namespace

// The theme is read from the settings, so config must already be initialised. InitContexts runs
// after the framework and the help style are set up, which RegisterScreens expects.
void InitInterface() {
  keybind::Init();
  tipwell::Init();
  core::data::InitTargets();
  velko::Init();
  velko::SetTheme(theme::GetTheme(config::Settings().GetString(config::KeyTheme)));
  style::InitHelpStyle();
  keybind::InitContexts();
  config::SetLanguageRebuildHook(rebuildKeyHelp);
}

int Run(int argc, char** argv) {
  // Comes first because both the log path and the language are read from the settings.
  config::Init();

  const std::string logPath = config::DebugLogPath();
  if (auto err = config::RotateLogIfTooLarge(logPath, LogLimit)) platform::log::Print(*err);
  // Without a log file there is nowhere to report errors, so this one goes to stderr and the exit
  // code is 1.
  if (auto err = platform::log::SetOutputFile(logPath); !err.empty()) {
    std::fprintf(stderr, "%s\n", err.c_str());
    return 1;
  }
  platform::log::SetPrefix("debug ");

  context::Init();
  core::request::Init(context::APIClient);
  core::request::InitWeb(context::WebClient);

  quaro::Init();
  if (auto err = quaro::AddTranslationFS(quaro::EmbeddedFiles(), "translations")) {
    platform::log::Print(*err);
    return 1;
  }
  quaro::SetLanguage(config::Settings().GetString(config::KeyLanguage));

  updater::CleanupOld();
  for (const std::string& path : updater::CleanupStaging())
    platform::log::Printf("removed {}, left behind by an update that was cut short", path);

  // Done before any interface exists, so a failure is printed as a plain line to an ordinary
  // terminal.
  auto version = fetchVersion();
  if (!version) {
    printLine(version.error());
    return 0;
  }

  InitInterface();
  RegisterScreens();

  // The runtime is not running yet, so the title reset's output is written directly.
  writeNow(context::ResetTerminalTitle());

  // The server version and the language are copied into the lambda, so the worker's check reads
  // neither the version record nor the settings.
  App app(LoginScreenID, [server = version->ClientTui, lang = config::Settings().GetString(config::KeyLanguage)] {
    return updater::Check(std::string(updater::ClientVersion), server, lang);
  });
  {
    rt::ProgramOptions options;
    // ctrl+c quits even while a screen waits for the server: the wait is cut short first.
    options.OnInterrupt = platform::http::AbandonRequests;
    // Any other quit lets the requests in flight go too, so no worker outlives the program.
    options.OnQuit = platform::http::AbandonRequests;
    rt::Program program(app, options);
    if (auto ran = program.Run(); !ran) {
      platform::log::Print(ran.error());
      return 1;
    }
  }

  // A failed restart is logged and the player is asked to start again by hand; the exit code stays
  // 0 either way.
  if (updater::RestartRequested) {
    if (auto err = updater::Restart(argc, argv)) {
      platform::log::Print(*err);
      printLine(quaro::L("Update installed. Please start Kestrune again."));
    }
  }
  return 0;
}

}  // namespace app
