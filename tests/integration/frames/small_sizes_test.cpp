// The frames a player met at the sizes terminals open at, compared whole at the size that showed them
// (frames/<width>x<height>-<name>.txt), and the first frame of screens opened directly at 60x16 and 80x24, drawn
// after every key as the client draws them.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <source_location>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/screens.h"
#include "internal/config/config.h"
#include "internal/keybind/keybind.h"
#include "quaro/quaro.h"
#include "support/fakeserver_process.h"
#include "support/frame.h"
#include "support/harness.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"

namespace {

namespace kb = internal::keybind;

// The frame's characters, one string each (every one of them a cell wide here).
std::vector<std::string> cells(const std::string& line) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < line.size();) {
    std::size_t n = 1;
    while (i + n < line.size() && (static_cast<unsigned char>(line[i + n]) & 0xC0U) == 0x80U) ++n;
    out.push_back(line.substr(i, n));
    i += n;
  }
  return out;
}

// The text of the last box that opens on the frame's second line (the reader's right panel), rows joined.
std::string rightPanel(const std::string& frame) {
  std::vector<std::vector<std::string>> rows;
  for (std::size_t start = 0; start < frame.size();) {
    const std::size_t end = std::min(frame.find('\n', start), frame.size());
    rows.push_back(cells(frame.substr(start, end - start)));
    start = end + 1;
  }
  if (rows.size() < 2) return {};
  std::size_t column = rows[1].size();
  for (std::size_t i = rows[1].size(); i-- > 0;) {
    if (rows[1][i] == "╭") {
      column = i;
      break;
    }
  }
  std::string text;
  for (std::size_t r = 2; r < rows.size(); ++r) {
    for (std::size_t c = column + 1; c < rows[r].size(); ++c) text += rows[r][c];
  }
  return text;
}

// Without blanks and box lines: a text reads the same wherever its lines break.
std::string squashed(const std::string& text) {
  std::string out;
  for (const std::string& c : cells(text)) {
    if (c != " " && c != "│" && c != "╰" && c != "╯" && c != "─") out += c;
  }
  return out;
}

std::string languageSuffix(const std::string& language) {
  return language == "en" ? "" : "-" + language;
}

class SmallSizesTest : public testsupport::Harness {
 protected:
  void SetUp() override {
    Harness::SetUp();
    if (HasFatalFailure()) return;
    app::RegisterScreens();
    Record(testsupport::testroute::Host);
  }

 public:
  // Keys as the client takes them: each followed by its frame.
  void PressDrawn(const std::vector<std::string>& keys) {
    for (const auto& k : keys) {
      Press(k);
      drawn = Frame();
    }
  }

  void OpenDrawn(const velko::ScreenID& id) {
    SwitchTo(id);
    drawn = Frame();
  }

  // The frame the last key drew is the frame the next harmless key draws.
  void ExpectSettled(const std::string& what) {
    Press("f12");
    EXPECT_EQ(drawn, Frame()) << what;
  }

 private:
  std::string drawn;  // the frame drawn after the last key
};

// The mail asking for payment shows what it asks at 60x16, with the key that pays; the payment is never sent
// unseen: where the rows cannot hold the amount, the key leaves the help and does nothing.
TEST_F(SmallSizesTest, AMailAskingForPaymentShowsTheAmountWhileItsKeyIsOffered) {
  for (const std::string language : {"en", "de", "fr"}) {
    SCOPED_TRACE(language);
    SetLanguage(language);
    LogIn();
    SetWindowSize(60, 16);
    OpenDrawn(internal::route::Mailbox);
    PressDrawn({"enter"});
    EXPECT_TRUE(Shows("200 Ǥ"));
    EXPECT_TRUE(tipwell::IsKeybindOffered(kb::KeyP));
    ExpectFrame("60x16-mailreader-payment" + languageSuffix(language));
  }
  SetLanguage("en");
  SetWindowSize(40, 13);
  OpenDrawn(internal::route::Mailbox);
  PressDrawn({"enter"});
  EXPECT_FALSE(Shows("200"));
  EXPECT_FALSE(tipwell::IsKeybindOffered(kb::KeyP));
  ExpectFrame("40x13-mailreader-payment");
  ClearRequests();
  Press("p");
  EXPECT_TRUE(RequestsTo("POST", "/mail/pay").empty());
}

// The reader offers the key that pays exactly where the frame shows what the sender asks, whole: the help names
// "p" and the key pays, or neither. Every size from 40x10 to 60x16, in English and French.
TEST_F(SmallSizesTest, TheKeyThatPaysIsOfferedExactlyWhereTheAmountIsWhole) {
  for (const std::string language : {"en", "fr"}) {
    SetLanguage(language);
    LogIn();
    const std::string key = "p " + quaro::L("pay the sender");
    const std::string asked =
        quaro::Lf("The sender asks you to pay %d %c to access the attachments.", {200, U'\u01E4'});
    int offeredAt = 0;
    for (int width = 40; width <= 60; ++width) {
      for (int height = 10; height <= 16; ++height) {
        SCOPED_TRACE(language + " " + std::to_string(width) + "x" + std::to_string(height));
        SetWindowSize(width, height);
        OpenDrawn(internal::route::Mailbox);
        PressDrawn({"enter"});
        const std::string frame = Frame();
        const bool whole = squashed(rightPanel(frame)).find(squashed(asked)) != std::string::npos;
        const bool offered = tipwell::IsKeybindOffered(kb::KeyP);
        EXPECT_EQ(offered, whole) << frame;
        EXPECT_EQ(frame.find(key) != std::string::npos, offered) << frame;
        ASSERT_TRUE(Next("POST", "/mail/pay", {500, R"({"Errors":[{"Message":"not now"}]})"}));
        ClearRequests();
        Press("p");
        EXPECT_EQ(RequestsTo("POST", "/mail/pay").size(), offered ? 1U : 0U);
        offeredAt += offered ? 1 : 0;
      }
    }
    // Most of these sizes hold the request and its key.
    EXPECT_GT(offeredAt, 60) << language;
  }
}

TEST_F(SmallSizesTest, AMailWithALongSenderAndThreeAttachmentsKeepsWhatItAsksAt60x16) {
  UseFullWorld();
  LogIn();
  SetWindowSize(60, 16);
  OpenDrawn(internal::route::Mailbox);
  PressDrawn({"down", "enter"});
  EXPECT_TRUE(tipwell::IsKeybindOffered(kb::KeyP));
  ExpectFrame("60x16-full-mailreader-payment");
}

// Text viewers take their rows before blank rows and margins.
TEST_F(SmallSizesTest, ChatAndAnswersTakeTheirRowsBeforeBlankRowsAt60x16) {
  UseFullWorld();
  LogIn();
  SetWindowSize(60, 16);
  OpenDrawn(internal::route::Chat);
  ExpectFrame("60x16-full-chat");
  OpenDrawn(internal::route::Dashboard);
  OpenDrawn(internal::route::Npc);
  PressDrawn({"down", "down", "down", "enter", "enter"});
  ExpectFrame("60x16-npc-answer");
}

// Over the full help the dashboard keeps its location and its events at 80x24; the task is on one line while they
// are short, so the help shows all its keys.
TEST_F(SmallSizesTest, TheDashboardKeepsItsLocationUnderTheFullHelpAt80x24) {
  UseFullWorld();
  // Every key fits in three columns: the keys keep the table's order, column by column.
  for (const std::string language : {"en", "de", "fr"}) {
    SCOPED_TRACE(language);
    SetLanguage(language);
    LogIn();
    SetWindowSize(80, 24);
    OpenDrawn(internal::route::Dashboard);
    PressDrawn({"?"});
    ExpectFrame("80x24-full-dashboard-help" + languageSuffix(language));
    PressDrawn({"?"});
  }
  SetLanguage("en");
  LogIn();
  PatchCharacter(1, {{"Task", nullptr}});
  OpenDrawn(internal::route::Dashboard);
  PressDrawn({"?"});
  ExpectFrame("80x24-full-dashboard-help-no-task");
}

// The full help the player opens on the dashboard is a menu as the services are: it takes its width before the
// margins and its rows before the task box, the header, the location and the events. A new character (no task, one
// event) and one with a running task, at 80x24 and 60x16 in each language: at 80x24 every key in the table's
// order, column by column; at 60x16 the one-line help's keys and as many more as the rows hold.
TEST_F(SmallSizesTest, TheDashboardsFullHelpTakesItsRowsAsAMenuDoes) {
  const nlohmann::json oneEvent = nlohmann::json::array(
      {{{"Timestamp", "2026-12-14T08:00:00Z"}, {"Order", 1}, {"Value", "You arrived in Eldmoor."}}});
  const nlohmann::json running = {{"Title", "Chop wood"}, {"HoursLeft", 1.5}, {"Reward", nlohmann::json::array()}};
  for (const std::string language : {"en", "de", "fr"}) {
    for (const auto& [width, height] : {std::pair{80, 24}, std::pair{60, 16}}) {
      for (const bool task : {false, true}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(language + " " + size + (task ? " task" : " new"));
        SetLanguage(language);
        LogIn();
        PatchCharacter(1, {{"Task", task ? running : nlohmann::json(nullptr)}, {"EventLog", oneEvent}});
        SetWindowSize(width, height);
        OpenDrawn(internal::route::Dashboard);
        PressDrawn({"?"});
        ExpectSettled("the full help");
        if (width == 80) {
          EXPECT_FALSE(Shows("…")) << Frame();
        }
        for (const auto& key : tipwell::GetCurrentContextKeymap()->EssentialBindings()) {
          EXPECT_TRUE(Shows(key.Binding.HelpText.Key) && Shows(key.GetHelpDesc())) << key.GetHelpDesc() << Frame();
        }
        ExpectFrame(size + "-dashboard-help" + (task ? "-task" : "-new") + languageSuffix(language));
        PressDrawn({"?"});
      }
    }
  }
}

// The location's services the player opened come before the task box, the header and the events: at 60x16 and
// 80x24 every service of a town that has them all shows, the tavern's with their costs.
TEST_F(SmallSizesTest, TheServicesMenuShowsEveryServiceAt60x16And80x24) {
  for (const std::string language : {"en", "de", "fr"}) {
    for (const auto& [width, height] : {std::pair{60, 16}, std::pair{80, 24}}) {
      const std::string size = std::to_string(width) + "x" + std::to_string(height);
      SCOPED_TRACE(language + " " + size);
      SetLanguage(language);
      LogIn();
      SetWindowSize(width, height);
      OpenDrawn(internal::route::Dashboard);
      PressDrawn({"l"});
      ExpectSettled("the services menu");
      for (const auto* key : {&kb::KeyA, &kb::KeyB, &kb::KeyT, &kb::KeyR, &kb::KeyS, &kb::KeyM}) {
        EXPECT_TRUE(tipwell::IsKeybindVisible(*key)) << key->HelpText.Key;
      }
      EXPECT_TRUE(Shows("10Ǥ")) << Frame();
      EXPECT_TRUE(Shows("20Ǥ")) << Frame();
      ExpectFrame(size + "-dashboard-menu" + languageSuffix(language));
    }
  }
  // Below those sizes the menu takes what rows there are, never the too-small view; what it cannot hold is marked.
  SetLanguage("en");
  for (const auto& [width, height] : {std::pair{50, 12}, std::pair{40, 13}}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    SCOPED_TRACE(size);
    SetWindowSize(width, height);
    OpenDrawn(internal::route::Dashboard);
    PressDrawn({"l"});
    ExpectSettled("the services menu");
    EXPECT_FALSE(Shows("too small")) << Frame();
    ExpectFrame(size + "-dashboard-menu");
  }
}

// The full help asks for its keys in the fewest rows that hold them all: the script editor's rule list has twenty
// keys, which take eight rows in three columns under its panes at 80x24; the panes keep the rest.
TEST_F(SmallSizesTest, TheRuleListsTwentyKeysTakeTheFewestRowsAt80x24) {
  LogIn();
  SetWindowSize(80, 24);
  OpenDrawn(internal::route::Dashboard);
  PressDrawn({"s", "e", "tab", "?"});
  ExpectFrame("80x24-scripteditor-rulelist-help");
}

// The script editor's side margins make way before its information pane cuts its words: the placeholder of a new
// script's description breaks between words at 80x24.
TEST_F(SmallSizesTest, TheScriptEditorsMarginsGoBeforeItsWordsBreakAt80x24) {
  LogIn();
  SetWindowSize(80, 24);
  OpenDrawn(internal::route::Dashboard);
  PressDrawn({"s", "n"});
  ExpectFrame("80x24-scripteditor-new");
}

// User settings in French at 60x16: the side margins make way before a check box's caption is cut.
TEST_F(SmallSizesTest, UserSettingsKeepTheirCaptionsBeforeTheirMarginsAt60x16) {
  SetLanguage("fr");
  LogIn();
  SetWindowSize(60, 16);
  OpenDrawn(internal::route::UserSettings);
  ExpectFrame("60x16-usersettings-fr");
}

// An auction's terms at 60x16: the dialog's side margins make way before its bidder and seller are cut.
TEST_F(SmallSizesTest, AuctionTermsKeepTheirNamesBeforeTheirMarginsAt60x16) {
  LogIn();
  SetWindowSize(60, 16);
  OpenDrawn(internal::route::AuctionMenu);
  PressDrawn({"b", "tab", "i"});
  ExpectFrame("60x16-ahbuy-inspect");
}

// Short of rows, an auction's terms go from the bottom and the last one left ends in "↓": how many terms an auction
// has never makes the dialog too small.
TEST_F(SmallSizesTest, AuctionTermsGoFromTheBottomInAShortWindow) {
  LogIn();
  SetWindowSize(60, 10);
  OpenDrawn(internal::route::AuctionMenu);
  PressDrawn({"b", "tab", "i"});
  ExpectFrame("60x10-ahbuy-inspect");
  ExpectSettled("the auction's terms at 60x10");
}

// Below the home sizes the script list names the least size it draws at, and draws there: its rows keep their
// height whatever their texts (a line too long for its column ends in "…").
TEST_F(SmallSizesTest, TheScriptListNamesASizeItDrawsAt) {
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full ? "full world" : "standard world");
    ASSERT_TRUE(Server().Reset());
    if (full) UseFullWorld();
    LogIn();
    OpenDrawn(internal::route::Dashboard);
    for (const auto& [width, height] : {std::pair{48, 16}, std::pair{40, 16}, std::pair{36, 14}, std::pair{30, 10}}) {
      SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
      SetWindowSize(width, height);
      OpenDrawn(internal::route::ScriptExplorer);
      EXPECT_FALSE(Shows("too small")) << Frame();
    }
    SetWindowSize(20, 6);
    OpenDrawn(internal::route::ScriptExplorer);
    ExpectTooSmallThenDrawsAtTheNamedSize();
  }
  SetWindowSize(40, 16);
  ExpectFrame("40x16-full-scriptexplorer");
}

// A failed inspection shows no panel: the keys that would focus or scroll one are not offered.
TEST_F(SmallSizesTest, AFailedInspectionOffersOnlyItsWayOutAt80x24) {
  LogIn();
  SetWindowSize(80, 24);
  OpenDrawn(internal::route::CharacterLocationList);
  ASSERT_TRUE(Next("GET", "/character/inspect", {.status = 500, .body = "{}"}));
  PressDrawn({"enter"});
  for (const auto* key : {&kb::NextFocus, &kb::Scroll, &kb::PageUp, &kb::PageDown}) {
    EXPECT_FALSE(tipwell::IsKeybindVisible(*key)) << key->HelpText.Key;
  }
  ExpectFrame("80x24-characterinspector-failed");
  PressDrawn({"tab", "down", "pgdown"});
  ExpectFrame("80x24-characterinspector-failed");
}

// A skill's recipes opened for the first time at 60x16 draw at once.
TEST_F(SmallSizesTest, RecipesOpenedTheFirstTimeDrawAtOnce) {
  UseFullWorld();
  LogIn();
  PatchCharacter(1, {{"Task", nullptr}});
  SetWindowSize(60, 16);
  OpenDrawn(internal::route::Dashboard);
  PressDrawn({"c", "enter"});
  ExpectSettled("craft recipes");
  ExpectFrame("60x16-full-craft-recipes");
}

// Every screen opened directly at the size, its keys each drawn: its first frame is the one it keeps.
TEST_F(SmallSizesTest, ScreensOpenedAtASizeKeepTheirFirstFrame) {
  struct Way {
    const char* name;
    std::function<void(SmallSizesTest&)> go;
  };
  const auto from = [](const velko::ScreenID& id, std::vector<std::string> keys = {}) {
    return [&id, keys](SmallSizesTest& t) {
      t.OpenDrawn(internal::route::Dashboard);
      t.OpenDrawn(id);
      t.PressDrawn(keys);
    };
  };
  const std::vector<Way> ways = {
      {"craft recipes", from(internal::route::Craft, {"enter"})},
      {"activity skill", from(internal::route::Activity, {"enter"})},
      {"mail reader", from(internal::route::Mailbox, {"down", "enter"})},
      {"npc answer", from(internal::route::Npc, {"enter", "enter"})},
      {"fight inspector", from(internal::route::Fight, {"i"})},
      {"script editor", from(internal::route::ScriptExplorer, {"e"})},
      {"auction browser", from(internal::route::AuctionMenu, {"b", "tab", "enter"})},
      {"dashboard help", from(internal::route::Dashboard, {"?"})},
      {"character sheet", from(internal::route::CharacterSheet, {"tab", "?"})},
      {"chat", from(internal::route::Chat)},
  };
  for (const bool full : {false, true}) {
    for (const auto& [width, height] : {std::pair{60, 16}, std::pair{80, 24}}) {
      for (const Way& way : ways) {
        const std::string what = std::string(way.name) + (full ? " (full world)" : "") + " at " +
                                 std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(what);
        ASSERT_TRUE(Server().Reset());
        if (full) UseFullWorld();
        PatchCharacter(1, {{"Task", nullptr}});
        velko::CurrentDialog.reset();
        tipwell::ShowAll = false;
        LogIn();
        SetWindowSize(width, height);
        way.go(*this);
        ExpectSettled(what);
        SetWindowSize(120, 40);
      }
    }
  }
}

// A list's page dots are no part of its minimum: the character list draws at 60x10 with three characters.
TEST_F(SmallSizesTest, APagedListNeedsNoMoreRowsThanOneOfItsRows) {
  LogIn(testsupport::Rival);
  SetWindowSize(60, 10);
  OpenDrawn(internal::route::CharacterSelection);
  ExpectFrame("60x10-characterselection");
}

// A failed save names the file on the status line, cut in the rows it gets, and the screen still draws.
TEST_F(SmallSizesTest, AFailedSettingsSaveIsCutInItsRowsAt60x16) {
  for (const std::string language : {"en", "de"}) {
    SCOPED_TRACE(language);
    SetLanguage(language);
    LogIn();
    SetWindowSize(60, 16);
    OpenDrawn(internal::route::UserSettings);
    // A directory where the settings file goes: the write fails. The message names the file; the random part of
    // its temporary directory's name is written as Xs, so the frame is the same on every run.
    const std::filesystem::path file =
        root_ / "cfg" / internal::config::ConfigDirName / (std::string(internal::config::ConfigFileName) + ".toml");
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    PressDrawn({"enter"});
    const std::string home = root_.filename().string();
    const std::string random = home.substr(home.rfind('-') + 1);
    std::string rendered = velko::Render();
    for (std::size_t at = rendered.find(random); at != std::string::npos; at = rendered.find(random, at)) {
      rendered.replace(at, random.size(), std::string(random.size(), 'X'));
    }
    testsupport::ExpectFrameFile(rendered, 60, 16, "60x16-usersettings-save-failed" + languageSuffix(language), false,
                                 std::source_location::current());
    std::filesystem::remove(file);
  }
}

}  // namespace
