// The update screen through the screen manager: the start-up path and the check on request against the
// fake server's version record and release manifest, its states and keys, the progress display, and
// what a finished installation leads to. No installation here ever succeeds for real: the running
// executable is this test program, so the fake world's download always carries a wrong digest and the
// successful outcomes are delivered as the installation's message.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "internal/config/config.h"
#include "internal/route/route.h"
#include "internal/updater/updater.h"
#include "platform/style/style.h"
#include "screen/clientupdate/screen.h"
#include "support/fakeserver_process.h"
#include "support/harness.h"
#include "tipwell/tipwell.h"

namespace {

namespace rt = platform::runtime;
namespace cu = screen::clientupdate;
namespace updater = internal::updater;
using nlohmann::json;

updater::Block paragraph(std::string text) {
  updater::Block b;
  b.Type = "p";
  updater::Span s;
  s.Text = std::move(text);
  b.Spans.push_back(s);
  return b;
}

// Each test gets the update screen registered under ClientUpdate, with Login, UserSettings and
// Dashboard as recorders to land on. WebURL points at the fake server, and the manifest's platform
// file carries the digest set below.
class ClientUpdateTest : public testsupport::Harness {
 protected:
  void SetUp() override {
    Harness::SetUp();
    // Stops before touching the config or the world when the harness set-up has already failed
    // fatally.
    if (HasFatalFailure()) return;
    // Kept so that TearDown can put it back. The screen builds its download hint from it, and the
    // test of manual cases expects BaseUrl() followed by "/clienttui".
    savedWebURL = internal::config::WebURL;
    internal::config::WebURL = Server().BaseUrl();
    updateScreen = Register(internal::route::ClientUpdate, cu::New());
    Record({internal::route::Login, internal::route::UserSettings, internal::route::Dashboard});
    // Never a good digest: an installation would replace this test program.
    PatchWorld({{"manifest", {{"files", {{updater::PlatformKey(), {{"sha256", std::string(64, '0')}}}}}}}});
  }
  // Resets the globals that the updater and the screen share across tests. Otherwise a later test
  // would enter with an earlier start-up result, a pending restart or a pending user check.
  void TearDown() override {
    internal::config::WebURL = savedWebURL;
    updater::StartupResult = {};
    updater::RestartRequested = false;
    cu::UserCheckRequested = false;
    Harness::TearDown();
  }

  // What the start-up check found.
  static updater::Result found(updater::Mode mode, std::string latest = "1.2.4", std::string server = "1.2.0") {
    // Defaults: running 1.2.3, latest 1.2.4, server needs 1.2.0. The size 10485760 is 10 × 1048576
    // bytes, which the progress display shows as "10.0 MB".
    updater::Result r;
    r.Mode_ = mode;
    r.Current = "1.2.3";
    r.Latest = std::move(latest);
    r.ServerCompat = std::move(server);
    r.Notes = {paragraph("Faster mailbox and a new town.")};
    r.File = {"kestrune", 10485760, std::string(64, 'a'), "downloads/kestrune"};
    return r;
  }
  // The result is stored before the switch because the screen reads it on entry. A second entry
  // while Installed keeps that phase, as the restart test shows.
  void startWith(const updater::Result& r) {
    updater::StartupResult = r;
    SwitchTo(internal::route::ClientUpdate);
  }
  // The update offered by the fake server: a newer version the server accepts.
  void publish(const std::string& version) { PatchWorld({{"manifest", {{"version", version}}}}); }
  // Strips the styling from the help bar drawn at 120 columns, so key hints such as "esc skip" can
  // be searched as plain text.
  std::string help() const { return platform::style::Strip(tipwell::View(120)); }

  // The registered screen instance. The detail accessors read its phase, its ticker tag and its
  // shared progress counter.
  velko::ScreenPtr updateScreen;
  std::string savedWebURL;
};

TEST_F(ClientUpdateTest, AnOptionalUpdateAtStartUpShowsTheVersionsTheNotesAndTheWayOn) {
  startWith(found(updater::ModeOptional));
  // The optional case enters Ready directly, with the update screen's help context active.
  EXPECT_EQ(cu::detail::State(*updateScreen), cu::Phase::Ready);
  EXPECT_EQ(tipwell::CurrentContext(), internal::route::help::ClientUpdate);
  for (const char* text : {"A new version is available", "1.2.3  →  1.2.4", "release notes", "Faster mailbox"})
    EXPECT_TRUE(Shows(text)) << text << "\n" << Frame();
  EXPECT_NE(help().find("enter update now"), std::string::npos) << help();
  EXPECT_NE(help().find("esc skip"), std::string::npos) << help();
  EXPECT_NE(help().find("ctrl+c quit"), std::string::npos) << help();
  // Compared against the stored frame "ready" at 120x40.
  ExpectFrame("ready", {.width = 120, .height = 40});
  // An optional update lets esc leave to Login, the recorder registered in SetUp.
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::Login);
}

// The notes are wrapped once, at the width of their box: no line ends where the next line's first word
// would still have fitted, and no word is lost or broken.
TEST_F(ClientUpdateTest, ReleaseNotesWrapOnceAtTheirBoxsWidth) {
  // Long enough to wrap over several lines at both 80 and 100 columns.
  const std::string text =
      "The mailbox opens faster, the town of Eldmoor gains a market square with three new merchants, and the "
      "auction house remembers the filters you chose the last time you visited it, so a search takes one key.";
  updater::Result r = found(updater::ModeOptional);
  r.Notes = {paragraph(text)};
  // Each width is a fresh entry: the esc at the end of the loop leaves the screen so that
  // startWith enters it again.
  for (const int width : {80, 100}) {
    SCOPED_TRACE(width);
    SetWindowSize(width, 24);
    startWith(r);
    if (width == 80) ExpectFrame("ready-notes-80x24", {.width = 80, .height = 24});
    std::vector<std::string> lines;
    int inner = 0;
    bool inNotes = false;
    std::istringstream frame(Frame());
    for (std::string line; std::getline(frame, line);) {
      // Only rows framed by two distinct "│" borders count. A row with a single border, or none,
      // is skipped.
      const auto left = line.find("│");
      const auto right = line.rfind("│");
      if (left == std::string::npos || right == left) continue;
      // "│" is several bytes in UTF-8, so the offsets use its byte size. inner ends as the display
      // width of the last framed row, taken as the box's inner width.
      std::string in = line.substr(left + std::string("│").size(), right - left - std::string("│").size());
      inner = platform::style::Width(in);
      // Rows before the first one starting with a "─" rule are not notes. From that rule on, every
      // framed row is a note line.
      if (!inNotes) {
        inNotes = in.starts_with("─");
        continue;
      }
      // Trailing padding is trimmed and blank rows are dropped, so only text lines remain.
      in.erase(in.find_last_not_of(' ') + 1);
      if (!in.empty()) lines.push_back(in);
    }
    ASSERT_FALSE(lines.empty()) << Frame();
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      joined += (i > 0 ? " " : "") + lines[i];
      if (i + 1 < lines.size()) {
        // The first word of the following line, up to its first space.
        const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
        // Greedy check: the line, one space and the next word must exceed inner - 1. Example: with
        // inner 76, a 70-column line and a 4-letter word, 70 + 1 + 4 = 75 is not greater than 75,
        // so the break came too early.
        EXPECT_GT(platform::style::Width(lines[i]) + 1 + platform::style::Width(next), inner - 1)
            << "\"" << lines[i] << "\" before \"" << next << "\"";
      }
    }
    // Joining with single spaces must give back the exact text, so no word was lost, split or
    // duplicated.
    EXPECT_EQ(joined, text);
    Press("esc");
  }
}

TEST_F(ClientUpdateTest, ARequiredUpdateHasNoWayRoundIt) {
  // Latest 1.3.0 equals what the server needs, so the update is required and installable.
  startWith(found(updater::ModeRequired, "1.3.0", "1.3.0"));
  EXPECT_TRUE(Shows("A new mandatory version is available")) << Frame();
  // A required update offers no esc hint, and esc changes neither the screen nor the phase.
  EXPECT_EQ(help().find("esc"), std::string::npos) << help();
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::ClientUpdate);
  EXPECT_EQ(cu::detail::State(*updateScreen), cu::Phase::Ready);
}

// Every case in which this client cannot update itself, and a failed check, with their texts.
TEST_F(ClientUpdateTest, SaysWhyItCannotUpdateAndWhetherThePlayerMayGoOn) {
  // Only the URL after the '\n' is searched for later, since the label is checked separately.
  const std::string hint = "Download the new version here:\n" + Server().BaseUrl() + "/clienttui";
  // Clearing only the URL is enough for the result to count as having no build.
  auto noFile = [](updater::Result r) {
    r.File.URL.clear();
    return r;
  };
  // Mimics a failed manifest request: an error text, and no latest version, notes or file.
  auto failed = [](updater::Result r) {
    r.Err = "manifest request failed with status 503";
    r.Latest.clear();
    r.Notes.clear();
    r.File = {};
    return r;
  };
  struct Case {
    const char* name;
    updater::Result result;
    cu::Phase state;
    std::vector<std::string> shown;
    bool escLeaves;
  };
  // escLeaves is true only for the optional no-build case. Every required or failed case keeps the
  // player on the screen.
  const Case cases[] = {
      {"the published version does not suit the server",
       found(updater::ModeRequired, "1.2.9", "1.3.0"),
       cu::Phase::Manual,
       {"Version not compatible", "1.2.3  →  1.3.0",
        "The server requires version 1.3.0, but the latest published version is 1.2.9.",
        "Updating is not possible yet."},
       false},
      {"no build for this platform, optional",
       noFile(found(updater::ModeOptional)),
       cu::Phase::Manual,
       {"Update available", "No build is published for your platform.", "Download the new version here:", "/clienttui",
        "Press esc to continue without updating."},
       true},
      {"no build for this platform, required",
       noFile(found(updater::ModeRequired, "1.3.0", "1.3.0")),
       cu::Phase::Manual,
       {"Version not compatible", "No build is published for your platform, so updating is not possible.",
        "Download the new version here:"},
       false},
      {"a required update whose manifest failed",
       failed(found(updater::ModeRequired, "", "1.3.0")),
       cu::Phase::CheckFailed,
       {"Version not compatible",
        "Your version is not compatible with the server, and the server cannot be reached right now.",
        "Download the new version here:"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startWith(c.result);
    EXPECT_EQ(cu::detail::State(*updateScreen), c.state);
    for (const auto& text : c.shown) EXPECT_TRUE(Shows(text)) << text << "\n" << Frame();
    // No Manual or CheckFailed case shows release notes, even where the result still carries them.
    EXPECT_FALSE(Shows("release notes")) << Frame();
    // The URL hint is checked only in the Manual cases whose file URL is empty.
    if (c.state == cu::Phase::Manual && c.result.File.URL.empty()) {
      EXPECT_NE(Frame().find(hint.substr(hint.find('\n') + 1)), std::string::npos) << Frame();
    }
    Press("esc");
    EXPECT_EQ(CurrentScreen(),
              c.escLeaves ? velko::ScreenID(internal::route::Login) : velko::ScreenID(internal::route::ClientUpdate));
  }
}

TEST_F(ClientUpdateTest, DecidesTheEntryInItsOrder) {
  // Every case starts from this optional, installable result and changes one field.
  const auto ok = found(updater::ModeOptional);
  auto with = [&](auto change) {
    auto r = ok;
    change(r);
    return r;
  };
  struct Case {
    const char* name;
    std::optional<std::string> checkErr, writeErr;
    updater::Result result;
    cu::Phase state;
    int reason;
  };
  // Cases in priority order, each cleared of the causes above it. A check error wins even with
  // nothing to update; writeErr "ro" matters only once the version and file checks pass. Reasons
  // pair as: 1 check or manifest failure, 2 unsuited version, 3 no file, 4 not writable, 0 up to
  // date or ready.
  const Case cases[] = {
      {"check error before everything", "down", "ro", with([](auto& r) { r.Mode_ = updater::ModeNone; }),
       cu::Phase::CheckFailed, 1},
      {"manifest error", std::nullopt, "ro", with([](auto& r) { r.Err = "x"; }), cu::Phase::CheckFailed, 1},
      {"nothing to do", std::nullopt, "ro", with([](auto& r) { r.Mode_ = updater::ModeNone; }), cu::Phase::UpToDate, 0},
      {"published version unsuited", std::nullopt, "ro", with([](auto& r) {
         r.Mode_ = updater::ModeRequired;
         r.ServerCompat = "1.3.0";
       }),
       cu::Phase::Manual, 2},
      {"no file", std::nullopt, "ro", with([](auto& r) { r.File.SHA256.clear(); }), cu::Phase::Manual, 3},
      {"not writable", std::nullopt, "ro", ok, cu::Phase::Manual, 4},
      {"ready", std::nullopt, std::nullopt, ok, cu::Phase::Ready, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto e = cu::detail::DecideEntry(c.checkErr, c.writeErr, c.result);
    EXPECT_EQ(e.State, c.state);
    EXPECT_EQ(e.Reason, c.reason);
  }
}

TEST_F(ClientUpdateTest, ACheckOnRequestShowsItsOutcomeAndGoesBackWhereItCameFrom) {
  LogIn();
  SwitchTo(internal::route::Dashboard);
  SwitchTo(internal::route::UserSettings);
  // OpenCheck returns a command; Run carries it out, so its outcome reaches the screen.
  Run(cu::OpenCheck(internal::route::UserSettings));
  EXPECT_EQ(cu::detail::State(*updateScreen), cu::Phase::UpToDate);
  for (const char* text : {"Kestrune is up to date", "You are running the latest version.", "Kestrune 1.2.3"})
    EXPECT_TRUE(Shows(text)) << text << "\n" << Frame();
  EXPECT_NE(help().find("esc back"), std::string::npos) << help();
  // The check tells the server the client's language as a "lang" query parameter.
  EXPECT_EQ(RequestsTo("GET", "/clienttui/latest").at(0).Query("lang"), "en");
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::UserSettings);
  // Opening and leaving the check does not shift the history: the screen before UserSettings is
  // still Dashboard.
  EXPECT_EQ(velko::PreviousScreen, internal::route::Dashboard);

  // With 1.2.4 published, the same request now finds an update.
  publish("1.2.4");
  Run(cu::OpenCheck(internal::route::UserSettings));
  EXPECT_EQ(cu::detail::State(*updateScreen), cu::Phase::Ready);
  EXPECT_TRUE(Shows("A new version is available")) << Frame();
  EXPECT_TRUE(Shows("1.2.3  →  1.2.4")) << Frame();
  EXPECT_NE(help().find("esc skip"), std::string::npos) << help();

  // One 500 answer with an empty body for /version makes the next check fail. The screen shows the
  // general text and the detail together.
  Next("GET", "/version", {.status = 500, .body = ""});
  Run(cu::OpenCheck(internal::route::UserSettings));
  EXPECT_EQ(cu::detail::State(*updateScreen), cu::Phase::CheckFailed);
  for (const char* text : {"Could not check for updates", "Could not reach the server.", "Unexpected server response",
                           "Press esc to continue without updating."})
    EXPECT_TRUE(Shows(text)) << text << "\n" << Frame();
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::UserSettings);
}

TEST_F(ClientUpdateTest, ALateCheckFromAnEarlierEntryChangesNothing) {
  SwitchTo(internal::route::Dashboard);
  SwitchTo(internal::route::Login);
  // The command is held, so the screen stays in Checking with nothing received.
  rt::Cmd first = cu::OpenCheck(internal::route::Login);
  EXPECT_TRUE(Shows("Checking for updates...")) << Frame();
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::Login);
  // Leaving restores the history to what it was before the check opened.
  EXPECT_EQ(velko::PreviousScreen, internal::route::Dashboard) << "as before ctrl+r";

  publish("1.2.4");
  // A new entry starts a second check, and the first command's result now belongs to an older
  // entry.
  rt::Cmd second = cu::OpenCheck(internal::route::Login);
  // Feeding the first check's outcome changes nothing: the phase and the text stay on Checking.
  updateScreen->Update(first());
  EXPECT_EQ(cu::detail::State(*updateScreen), cu::Phase::Checking);
  EXPECT_TRUE(Shows("Checking for updates...")) << Frame();
  // Only the current entry's check moves the screen to Ready.
  Run(second);
  EXPECT_EQ(cu::detail::State(*updateScreen), cu::Phase::Ready);
}

TEST_F(ClientUpdateTest, ShowsTheProgressAndRetriesAFailedDownloadFromTheStart) {
  publish("1.2.4");
  Run(cu::OpenCheck(internal::route::Login));
  ASSERT_EQ(cu::detail::State(*updateScreen), cu::Phase::Ready);
  // The installation's command is held back, so the download stays under way while the clock ticks.
  const rt::Cmd started = updateScreen->Update(rt::KeyMsg{"enter", "", false, false});
  EXPECT_EQ(cu::detail::State(*updateScreen), cu::Phase::Downloading);
  EXPECT_FALSE(Shows("release notes")) << Frame();
  EXPECT_EQ(help().find("enter"), std::string::npos) << help();

  // One below the current tag, which is a tag from an earlier ticker chain.
  const std::uint64_t staleTag = cu::detail::TickerTag(*updateScreen) - 1;
  // The byte length of the fake world's download. Storing it as progress marks the whole file as
  // read.
  const auto size = static_cast<std::int64_t>(
      json::parse(World())["downloads"]["/downloads/kestrune-linux-amd64"].get<std::string>().size());
  // The byte counts appear on entry to Downloading, before any tick has arrived.
  EXPECT_TRUE(Shows("0.0 / 0.0 MB")) << "the byte counts show at once\n" << Frame();
  cu::detail::Progress(*updateScreen)->store(size);
  Tick(staleTag);
  EXPECT_EQ(cu::detail::State(*updateScreen), cu::Phase::Downloading) << "a tick of the old chain is dropped";
  // A tick of the current chain reads the counter, finds it complete and turns to Installing.
  Tick(cu::detail::TickerTag(*updateScreen));
  EXPECT_EQ(cu::detail::State(*updateScreen), cu::Phase::Installing);

  // Running the held command carries out the download and installation. The digest check then
  // fails, and its message names the expected digest.
  Run(started);
  EXPECT_EQ(cu::detail::State(*updateScreen), cu::Phase::Failed);
  for (const char* text :
       {"Update failed", "The update failed.", "Updated file has wrong checksum. Expected: 0000", "Press r to retry."})
    EXPECT_TRUE(Shows(text)) << text << "\n" << Frame();
  EXPECT_EQ(RequestsTo("GET", "/downloads/kestrune-linux-amd64").size(), 1u);
  // r starts a new download: one more request to the same file.
  Press("r");
  EXPECT_EQ(RequestsTo("GET", "/downloads/kestrune-linux-amd64").size(), 2u);
  EXPECT_EQ(cu::detail::State(*updateScreen), cu::Phase::Failed);
  // The counter is reset before the retry. Otherwise it would end at twice the file's size.
  EXPECT_EQ(cu::detail::Progress(*updateScreen)->load(), size) << "the retry counted from 0";
}

TEST_F(ClientUpdateTest, CountsMebibytesAndTurnsToInstallingWhenAllIsRead) {
  startWith(found(updater::ModeOptional));
  const rt::Cmd started = updateScreen->Update(rt::KeyMsg{"enter", "", false, false});
  (void)started;
  // 3670016 / 1048576 = 3.5 and 10485760 / 1048576 = 10.0, hence "3.5 / 10.0 MB".
  cu::detail::Progress(*updateScreen)->store(3670016);
  Tick(cu::detail::TickerTag(*updateScreen));
  EXPECT_TRUE(Shows("3.5 / 10.0 MB")) << Frame();
  // Progress equal to SizeBytes counts as fully read.
  cu::detail::Progress(*updateScreen)->store(10485760);
  Tick(cu::detail::TickerTag(*updateScreen));
  EXPECT_EQ(cu::detail::State(*updateScreen), cu::Phase::Installing);
  EXPECT_TRUE(Shows("Verifying and installing...")) << Frame();
  // Further ticks keep the Installing text; they do not fall back to a byte count.
  Tick(cu::detail::TickerTag(*updateScreen));
  EXPECT_TRUE(Shows("Verifying and installing...")) << Frame();

  // Ends this installation with a failure so the screen can be entered afresh below.
  Send(cu::FinishedMsg{updater::ApplyError{"download failed with status 500", std::nullopt}});

  // A size of 0 computes nothing until the failure arrives.
  auto zero = found(updater::ModeOptional);
  zero.File.SizeBytes = 0;
  startWith(zero);
  (void)updateScreen->Update(rt::KeyMsg{"enter", "", false, false});
  Tick(cu::detail::TickerTag(*updateScreen));
  EXPECT_TRUE(Shows("Downloading...")) << Frame();
}

TEST_F(ClientUpdateTest, AQuitDuringTheInstallationSaysItWaitsAndTheProgressGoesOn) {
  startWith(found(updater::ModeOptional));
  // Before anything is under way there is nothing to wait for, and nothing is said.
  Send(rt::QuitWaitMsg{});
  EXPECT_FALSE(Shows("Kestrune quits as soon")) << Frame();
  (void)updateScreen->Update(rt::KeyMsg{"enter", "", false, false});
  // The quit request arrives while the download is under way, so the waiting notice now shows.
  Send(rt::QuitWaitMsg{});
  // The notice survives the step from Downloading to Installing, and ticks still advance the
  // phase.
  cu::detail::Progress(*updateScreen)->store(10485760);
  Tick(cu::detail::TickerTag(*updateScreen));
  EXPECT_EQ(cu::detail::State(*updateScreen), cu::Phase::Installing);
  for (const char* text : {"Verifying and installing...", "Kestrune quits as soon as the installation has finished."})
    EXPECT_TRUE(Shows(text)) << text << "\n" << Frame();
}

TEST_F(ClientUpdateTest, AFailedUndoingNamesTheBackupAndOffersNoRetry) {
  startWith(found(updater::ModeOptional));
  (void)updateScreen->Update(rt::KeyMsg{"enter", "", false, false});
  // The error carries the backup path and the cause. Its Text() becomes the message, and the error
  // itself is passed alongside it.
  updater::RollbackFailedError rollback{"/opt/kestrune/.kestrune.old", "rename: disk on fire"};
  // A rollback failure is its own phase, distinct from Failed.
  Send(cu::FinishedMsg{updater::ApplyError{rollback.Text(), rollback}});
  EXPECT_EQ(cu::detail::State(*updateScreen), cu::Phase::RollbackFailed);
  for (const char* text : {"Update failed", "previous binary could not be restored automatically: rename: disk on fire",
                           "The previous version was saved at /opt/kestrune/.kestrune.old. Reinstall it manually."})
    EXPECT_TRUE(Shows(text)) << text << "\n" << Frame();
  // Clearing the request log lets the check below prove that r sent nothing.
  ClearRequests();
  Press("r");
  EXPECT_EQ(cu::detail::State(*updateScreen), cu::Phase::RollbackFailed);
  EXPECT_TRUE(Requests().empty());
  Press("esc");
  EXPECT_EQ(CurrentScreen(), internal::route::Login) << "an optional update may still be left";
}

TEST_F(ClientUpdateTest, AfterTheInstallationEnterRestarts) {
  startWith(found(updater::ModeRequired, "1.3.0", "1.3.0"));
  (void)updateScreen->Update(rt::KeyMsg{"enter", "", false, false});
  // A finished message with no error counts as a successful installation.
  Send(cu::FinishedMsg{});
  EXPECT_EQ(cu::detail::State(*updateScreen), cu::Phase::Installed);
  EXPECT_TRUE(Shows("Update installed")) << Frame();
  EXPECT_TRUE(Shows("Press enter to restart Kestrune and finish the update.")) << Frame();
  EXPECT_NE(help().find("enter restart"), std::string::npos) << help();
  EXPECT_EQ(help().find("esc"), std::string::npos) << help();
  // A resize redraws the Installed view without bringing the notes back.
  SetWindowSize(100, 40);
  EXPECT_FALSE(Shows("release notes")) << "a resize does not bring the notes back\n" << Frame();
  // The start-up check arriving late opens the screen again: the installation stands.
  startWith(found(updater::ModeRequired, "1.3.0", "1.3.0"));
  EXPECT_EQ(cu::detail::State(*updateScreen), cu::Phase::Installed);
  EXPECT_NE(help().find("enter restart"), std::string::npos) << help();
  // The restart is requested only by the key, not by reaching Installed.
  EXPECT_FALSE(updater::RestartRequested);
  Press("enter");
  EXPECT_TRUE(updater::RestartRequested);
  // Enter both requests the restart and ends the program loop.
  EXPECT_TRUE(quit_);
  EXPECT_TRUE(Shows("Restarting...")) << Frame();
}

TEST_F(ClientUpdateTest, FollowsTheLanguage) {
  // The language in force on entry decides the texts, for both the Ready and the Manual view.
  SetLanguage("de");
  startWith(found(updater::ModeOptional));
  EXPECT_TRUE(Shows("Eine neue Version ist verfügbar")) << Frame();
  SetLanguage("fr");
  startWith(found(updater::ModeRequired, "1.2.9", "1.3.0"));
  EXPECT_TRUE(Shows("Version incompatible")) << Frame();
}

}  // namespace
