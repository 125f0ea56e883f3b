// Every screen and dialog in the full world (a player's data) and the standard one, and from each every state a
// player reaches with its keys: each focus, the full help from each, the selection on every row of every list.
// Each state is checked at the sizes a player's terminal opens at: 80x24 and 60x16 in each language, 120x40 and
// 200x60 in English, both resized into from 120x40 and opened at that size. A frame fails when it
//   - opens a full help that leaves out a key of the one-line help it replaces, or, from 80x24 on, any key of its
//     context;
//   - says the window is too small at 80x24 or 60x16;
//   - names a size at which it still says so, or a size larger than the least that draws, lets a key other than
//     its way out act, or keeps the full help open under that message when "?" is pressed again;
//   - keeps rows blank (margins, spacers) while an element is hidden or drawn shorter than it asks for, or keeps an
//     element that could shrink at its full height meanwhile;
//   - keeps blank rows, margins or decoration past its minimum around a text viewer (a log, a mail's text, a
//     message) that shows less than its whole text;
//   - breaks a word that fits its box over two lines, or puts an amount and its currency sign on two;
//   - opens a box it does not close or draws a box's sides without its top and bottom, cuts the digits of a price
//     or loses its key help;
//   - is the first frame of a state (opened, or just resized, or the first the process draws of its screen) and
//     differs from the frame drawn next.
// The detectors are in detectors.h, each with a frame it must flag in detectors_test.cpp.
// What a layout hid or cut cannot be read from the text of a frame (a list's page or a panel's scroll look the
// same as a cut), so the layouts note it while the walk records (velko/shortfall.h); the words a frame
// breaks are told from the words the same state shows whole at 120x40.
// Each world and language is a test of its own (Walk/*, one CTest entry each, see CMakeLists.txt).
// KESTRUNE_WALK_REPORT=1 prints what the checks find instead of failing, one line a fault (world, stop, state, kind,
// language and size, detail), and the states walked by stop (KESTRUNE_WALK_SHOW=<stop> prints that stop's frames
// as well; KESTRUNE_WALK_ONLY=<stop> walks that stop alone).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/screens.h"
#include "detectors.h"
#include "internal/updater/updater.h"
#include "screen/dialog/abilityselection/screen.h"
#include "screen/dialog/manual/screen.h"
#include "screen/dialog/ruletypeselection/screen.h"
#include "support/fakeserver_process.h"
#include "support/harness.h"
#include "tipwell/tipwell.h"
#include "velko/shortfall.h"

namespace {

using Grid = walkcheck::Grid;

class WalkTest : public testsupport::Harness {
 protected:
  void SetUp() override {
    Harness::SetUp();
    if (HasFatalFailure()) return;
    app::RegisterScreens();
    Record(testsupport::testroute::Host);
    pinAuctionEnds();
  }

  // The world's auctions end on fixed dates, so their time left would change the frames with the clock:
  // each ends at a fixed distance from now instead, half an hour into its last hour so a slow run keeps it.
  void pinAuctionEnds() {
    // Each world's auctions are read once: the walk pins them before every state it starts from.
    static std::map<bool, nlohmann::json> seeded;
    if (!seeded.contains(fullWorld)) seeded[fullWorld] = nlohmann::json::parse(World()).at("auctions");
    nlohmann::json auctions = seeded.at(fullWorld);
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    for (nlohmann::json& auction : auctions) {
      const std::time_t end = now + auction.at("Duration").get<std::time_t>() * 3600 - 1800;
      std::tm utc{};
      gmtime_r(&end, &utc);
      char text[32];
      std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
      auction["EndTimestamp"] = text;
    }
    PatchWorld({{"auctions", auctions}});
  }

  using Fault = walkcheck::Fault;

  struct Stop {
    const char* name;
    std::function<void(WalkTest&)> go;
    bool fullWorldOnly = false;  // walked with a player's data only; no whole frame in the standard world
    // A dialog's key: go leaves a list focused, and the walk opens the dialog from each of its rows, since one
    // row's data may not fit where another's does. Whole frames open it from the first row.
    const char* onEveryRow = nullptr;
    const char* then = nullptr;  // a key pressed after the dialog's
  };

  static const std::vector<Stop>& stops();

  // Starts a stop from the same place every time: no dialog, the player logged in; in the full world, and on the
  // walk through every state, also the world as it was seeded, since stops and states change it.
  void start(const Stop& stop) {
    if (fullWorld || reseed) {
      ASSERT_TRUE(Server().Reset());
      if (fullWorld) UseFullWorld();
      pinAuctionEnds();
    }
    velko::CurrentDialog.reset();
    tipwell::ShowAll = false;
    internal::updater::StartupResult = {};
    LogIn();
    stop.go(*this);
    if (stop.onEveryRow == nullptr) return;
    for (int i = 1; i < row; ++i) Press("down");
    rowFrame = velko::Render();
    Press(stop.onEveryRow);
    if (stop.then != nullptr) Press(stop.then);
  }

  bool fullWorld = false;
  bool reseed = false;   // the standard world too is seeded again for each stop
  int row = 1;           // the row a stop's dialog opens from
  std::string rowFrame;  // the list with that row selected

  // The keys of the current help context as the helps draw them ("enter buy"): those the one-line help names, or
  // all of them.
  [[nodiscard]] static std::vector<std::string> helpKeys(bool oneLine) {
    std::vector<std::string> out;
    const auto keymap = tipwell::GetCurrentContextKeymap();
    if (keymap == nullptr) return out;
    for (const auto& k : oneLine ? keymap->EssentialBindings() : keymap->AllBindings()) {
      if (k.Binding.GetHelp().Key.empty()) continue;
      out.push_back(k.Binding.GetHelp().Key + " " + k.GetHelpDesc());
    }
    return out;
  }

  // The keys the one-line help of the same state draws whole: the help is closed with the key that opened it, the
  // frame drawn, and the help opened again. None where the context does not take that key (a menu's own panel).
  [[nodiscard]] std::vector<std::string> oneLineKeysDrawn() {
    std::vector<std::string> out;
    if (!offered("?")) return out;
    keysPressed = true;
    Press("?");
    const auto keymap = tipwell::GetCurrentContextKeymap();
    if (!tipwell::ShowAll && keymap != nullptr) {
      (void)velko::Render();
      for (const auto& k : keymap->Bindings) {
        if (k.Visible && tipwell::KeyDrawn(k)) out.push_back(k.Binding.GetHelp().Key + " " + k.GetHelpDesc());
      }
    }
    Press("?");
    return out;
  }

  // Whether the current help context takes the key (a popup takes keys of its own but leaves the context).
  [[nodiscard]] static bool offered(const std::string& key) {
    const auto keymap = tipwell::GetCurrentContextKeymap();
    if (keymap == nullptr) return false;
    for (const auto& k : keymap->AllBindings()) {
      if (!k.Visible || !k.Binding.IsEnabled()) continue;
      const auto& keys = k.Binding.Keys;
      if (std::find(keys.begin(), keys.end(), key) != keys.end()) return true;
    }
    return false;
  }

  // The first key of the one-line help as it is drawn, "" when the context shows none.
  [[nodiscard]] static std::string firstHelpKey() {
    const std::vector<std::string> keys = helpKeys(true);
    return keys.empty() ? "" : keys.front();
  }

  // Renders the frame with the layouts noting what they give up.
  [[nodiscard]] Grid render() {
    rendered = recorded();
    return cells();
  }
  [[nodiscard]] Grid cells() const {
    return testsupport::ParseCells(rendered, velko::WindowSize.Width, velko::WindowSize.Height);
  }
  // The frame, drawn with the layouts and status lines noting what they do.
  [[nodiscard]] static std::string recorded() {
    velko::layout::detail::Shortfalls.clear();
    velko::layout::detail::StatusBlankRows = 0;
    velko::layout::detail::StatusShown.clear();
    velko::layout::detail::ShortTexts.clear();
    velko::layout::detail::Drawing.clear();
    velko::layout::detail::RecordShortfalls = true;
    std::string frame = velko::Render();
    velko::layout::detail::RecordShortfalls = false;
    return frame;
  }
  std::string rendered;      // the last frame render() drew, with its styles
  std::string checked;       // the frame the last check() looked at
  bool keysPressed = false;  // a check pressed keys (under the too-small view) since this was last cleared

  // Everything wrong with the current frame of a stop; whole: the words the stop shows whole at 120x40.
  // drawn: the current frame as render() just drew it, or null to draw it here.
  std::vector<Fault> check(const std::set<std::string>& whole, const Grid* drawn = nullptr) {
    std::vector<Fault> faults;
    const int width = velko::WindowSize.Width;
    const int height = velko::WindowSize.Height;
    Grid own;
    const Grid& g = drawn != nullptr ? *drawn : (own = render());
    checked = rendered;
    const walkcheck::Shortfalls given = walkcheck::Read(velko::layout::detail::Shortfalls);
    const int statusBlank = velko::layout::detail::StatusBlankRows;
    if (walkcheck::TooSmall(g)) {
      keysPressed = true;
      walkcheck::CheckTooSmall(
          g, width, height,
          [this](int w, int h) {
            SetWindowSize(w, h);
            return render();
          },
          faults);
      SetWindowSize(width, height);
      // Only its way out acts: nothing is sent, opened or left.
      const velko::ScreenID screen = CurrentScreen();
      const bool dialog = velko::CurrentDialog.has_value();
      ClearRequests();
      Press({"ctrl+s", "enter", " ", "y", "d", "u", "tab"});
      int sent = 0;
      for (const auto& request : Requests()) sent += request.method != "GET";
      if (sent > 0 || CurrentScreen() != screen || velko::CurrentDialog.has_value() != dialog) {
        faults.push_back({"keys act", "a key other than the way out acted under the too-small view"});
      }
      // The key that opened the full help closes it again, or the player is stuck under the message.
      if (tipwell::ShowAll) {
        Press("?");
        if (tipwell::ShowAll) {
          faults.push_back({"help stays", "\"?\" does not close the full help under the too-small view"});
        } else {
          Press("?");  // back to the state being walked where it opens again
        }
      }
      return faults;
    }
    // A popup draws its own keys and leaves the help context to the screen below.
    const bool ownKeys = velko::CurrentDialog.has_value() && walkcheck::Shows(g, " • ");
    walkcheck::FindMissingKeyHelp(g, firstHelpKey(), ownKeys, faults);
    walkcheck::FindRowsKeptWhileCut(g, given, statusBlank, faults);
    walkcheck::FindSideMarginsKeptWhileCut(g, given, whole, faults);
    walkcheck::FindTextsAfterBlankRows(velko::layout::detail::ShortTexts, faults);
    walkcheck::FindBrokenWords(g, whole, faults);
    walkcheck::FindSplitAmounts(g, faults);
    walkcheck::FindOpenBoxes(g, faults);
    walkcheck::FindCutPrices(g, whole, faults);
    // An open full help shows at least the keys of the one-line help it replaces, and from 80x24 on all of them.
    // Last: the one-line help is drawn for it, and what the layouts noted of the frame is read above.
    if (tipwell::ShowAll && !ownKeys) {
      const bool roomy = width >= 80 && height >= 24;
      const std::vector<std::string> every = roomy ? helpKeys(false) : std::vector<std::string>{};
      walkcheck::FindFullHelpShort(g, oneLineKeysDrawn(), every, faults);
    }
    return faults;
  }
};

namespace {

// What the start-up check found, as the update screen reads it on entry: release notes of a few paragraphs.
internal::updater::Result updateFound(internal::updater::Mode mode, std::string latest, std::string server) {
  internal::updater::Result r;
  r.Mode_ = mode;
  r.Current = "1.2.3";
  r.Latest = std::move(latest);
  r.ServerCompat = std::move(server);
  for (const char* text :
       {"Faster mailbox and a new town on the western road, with a market, a smithy and a harbour master.",
        "Auction house filters remember their last choice between visits.",
        "Fixed a crash when a fight ended while the help was open."}) {
    internal::updater::Span span;
    span.Text = text;
    internal::updater::Block b;
    b.Type = "p";
    b.Spans.push_back(span);
    r.Notes.push_back(std::move(b));
  }
  r.File = {"kestrune", 10485760, std::string(64, 'a'), "downloads/kestrune"};
  return r;
}

}  // namespace

const std::vector<WalkTest::Stop>& WalkTest::stops() {
  static const std::vector<Stop> all = {
      {"login", [](WalkTest& t) { t.SwitchTo(internal::route::Login); }},
      {"clientupdate",
       [](WalkTest& t) {
         internal::updater::StartupResult = updateFound(internal::updater::ModeOptional, "1.2.4", "1.2.0");
         t.SwitchTo(internal::route::ClientUpdate);
       }},
      {"clientupdate manual",
       [](WalkTest& t) {
         internal::updater::StartupResult = updateFound(internal::updater::ModeRequired, "1.2.9", "1.3.0");
         t.SwitchTo(internal::route::ClientUpdate);
       }},
      {"clientupdate check failed",
       [](WalkTest& t) {
         auto r = updateFound(internal::updater::ModeRequired, "", "1.3.0");
         r.Err = "manifest request failed with status 503";
         r.Notes.clear();
         r.File = {};
         internal::updater::StartupResult = r;
         t.SwitchTo(internal::route::ClientUpdate);
       }},
      {"accountcreation", [](WalkTest& t) { t.SwitchTo(internal::route::AccountCreation); }},
      {"characterselection",
       [](WalkTest& t) {
         t.LogIn(testsupport::Rival);
         t.SwitchTo(internal::route::CharacterSelection);
       }},
      {"characterselection player", [](WalkTest& t) { t.SwitchTo(internal::route::CharacterSelection); }, true},
      {"logout popup",
       [](WalkTest& t) {
         t.LogIn(testsupport::Rival);
         t.SwitchTo(internal::route::CharacterSelection);
         t.Press("esc");
       }},
      {"charactercreation",
       [](WalkTest& t) {
         t.LogIn(testsupport::Newcomer);
         t.SwitchTo(internal::route::CharacterCreation);
       }},
      {"dashboard", [](WalkTest& t) { t.SwitchTo(internal::route::Dashboard); }},
      {"dashboard no task",
       [](WalkTest& t) {
         t.PatchCharacter(1, {{"Task", nullptr}});
         t.SwitchTo(internal::route::Dashboard);
       },
       true},
      {"dashboard menu",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::Dashboard);
         t.Press("l");
       }},
      {"dashboard claim popup",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::Dashboard);
         t.Press(" ");
       },
       true},
      {"chat", [](WalkTest& t) { t.SwitchTo(internal::route::Chat); }},
      {"logfull",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::Dashboard);
         t.Press("enter");
       }},
      {"charactersheet", [](WalkTest& t) { t.SwitchTo(internal::route::CharacterSheet); }},
      {"characterlocationlist", [](WalkTest& t) { t.SwitchTo(internal::route::CharacterLocationList); }},
      {"characterinspector", [](WalkTest& t) { t.SwitchTo(internal::route::CharacterLocationList); }, false, "enter"},
      {"usersettings", [](WalkTest& t) { t.SwitchTo(internal::route::UserSettings); }},
      {"usersettings save failed",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::UserSettings);
         t.Next("POST", "/auth/setSettings", {.status = 500, .body = ""});
         t.Press("enter");
       },
       true},
      {"sendfeedback", [](WalkTest& t) { t.SwitchTo(internal::route::SendFeedback); }},
      {"sendfeedback popup",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::SendFeedback);
         t.Press("tab");
         t.Type("The auction list forgets its page when I come back from an auction.");
         t.Press("enter");
       },
       true},
      {"travel",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::Dashboard);
         t.SwitchTo(internal::route::Travel);
       }},
      {"activity",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::Dashboard);
         t.SwitchTo(internal::route::Activity);
       }},
      {"craft",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::Dashboard);
         t.SwitchTo(internal::route::Craft);
       }},
      // A skill's rows: activities of four lines, recipes of ten.
      {"activity skill",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::Dashboard);
         t.SwitchTo(internal::route::Activity);
       },
       true, "enter"},
      {"craft recipes",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::Dashboard);
         t.SwitchTo(internal::route::Craft);
       },
       true, "enter"},
      {"fight",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::Dashboard);
         t.SwitchTo(internal::route::Fight);
       }},
      {"fightinspector",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::Dashboard);
         t.SwitchTo(internal::route::Fight);
       },
       false, "i"},
      {"fighthistory",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::Dashboard);
         t.SwitchTo(internal::route::FightHistory);
       }},
      {"inventory",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::CharacterSheet);
         t.SwitchTo(internal::route::Inventory);
       }},
      {"inventory page 2",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::CharacterSheet);
         t.SwitchTo(internal::route::Inventory);
         t.Press("right");
       },
       true},
      {"shop",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::Dashboard);
         t.SwitchTo(internal::route::Shop);
       }},
      {"shop popup",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::Dashboard);
         t.SwitchTo(internal::route::Shop);
         t.Press({"down", "enter", "right", "right", "right", "enter"});
       }},
      {"bank",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::Dashboard);
         t.SwitchTo(internal::route::Bank);
       }},
      {"bank upgrade popup",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::Dashboard);
         t.SwitchTo(internal::route::Bank);
         t.Press("u");
       }},
      {"bank account popup",
       [](WalkTest& t) {
         t.PatchCharacter(1, {{"Bank", nullptr}});
         t.SwitchTo(internal::route::Dashboard);
         t.SwitchTo(internal::route::Bank);
       },
       true},
      {"mailbox", [](WalkTest& t) { t.SwitchTo(internal::route::Mailbox); }},
      {"mailreader", [](WalkTest& t) { t.SwitchTo(internal::route::Mailbox); }, false, "enter"},
      {"maileditor", [](WalkTest& t) { t.SwitchTo(internal::route::MailEditor); }},
      {"maileditor picker",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::MailEditor);
         t.Press({"tab", "e", "tab", "tab", "a"});
       }},
      {"maileditor quit popup",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::MailEditor);
         t.Press("esc");
       },
       true},
      {"maileditor attachments",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::MailEditor);
         t.Press("e");
         t.Type("Seraphine Aurelia Quill-Montgarde, Warden of the Saltmere Lighthouse");
         t.Press("tab");
         t.Type("Ore, tinctures and the lantern for the lighthouse");
         t.Press("tab");
         t.Type("Here is what you asked for. The lantern has not gone out once on the road.");
         t.Press({"esc", "tab", "e", "tab", "tab"});
         t.Press({"a", "right", "enter", "a", "down", "right", "enter", "a", "down", "down", "right", "enter"});
       },
       true},
      {"scriptexplorer",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::Dashboard);
         t.SwitchTo(internal::route::ScriptExplorer);
       }},
      {"scripteditor",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::Dashboard);
         t.SwitchTo(internal::route::ScriptExplorer);
         t.Press("e");
       }},
      {"scripteditor help",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::Dashboard);
         t.SwitchTo(internal::route::ScriptExplorer);
         t.Press({"e", "?"});
       }},
      {"scripteditor claim",
       [](WalkTest& t) {
         t.PatchCharacter(1, {{"Task", {{"HoursLeft", -0.5}}}});
         t.SwitchTo(internal::route::Dashboard);
         t.SwitchTo(internal::route::ScriptExplorer);
         t.Press("e");
       },
       true},
      {"scripteditor quit popup",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::Dashboard);
         t.SwitchTo(internal::route::ScriptExplorer);
         t.Press({"e", "1", "e"});
         t.Type("!");
         t.Press({"esc", "esc"});
       },
       true},
      {"scriptexplorer delete popup",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::Dashboard);
         t.SwitchTo(internal::route::ScriptExplorer);
         t.Press("d");
       },
       true},
      {"manual",
       [](WalkTest& t) {
         t.SwitchTo(testsupport::testroute::Host);
         t.Run(screen::dialog::manual::Open("scripteditor"));
       }},
      {"ruletypeselection",
       [](WalkTest& t) {
         t.SwitchTo(testsupport::testroute::Host);
         t.OpenDialog(screen::dialog::ruletypeselection::DialogID, screen::dialog::ruletypeselection::New());
       }},
      {"abilityselection",
       [](WalkTest& t) {
         t.SwitchTo(testsupport::testroute::Host);
         t.OpenDialog(screen::dialog::abilityselection::DialogID, screen::dialog::abilityselection::New());
       }},
      {"npc",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::Dashboard);
         t.SwitchTo(internal::route::Npc);
       }},
      {"npc answer",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::Dashboard);
         t.SwitchTo(internal::route::Npc);
       },
       false, "enter"},
      // The answer as it stands once typed out: a second enter skips the typing, which the walk's clock never
      // runs.
      {"npc answer typed",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::Dashboard);
         t.SwitchTo(internal::route::Npc);
       },
       true, "enter", "enter"},
      {"locationinfo",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::Dashboard);
         t.SwitchTo(internal::route::LocationInfo);
       }},
      {"ahmenu", [](WalkTest& t) { t.SwitchTo(internal::route::AuctionMenu); }},
      {"ahbuy",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::AuctionMenu);
         t.Press("b");
       }},
      {"ahbuy inspect",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::AuctionMenu);
         t.Press({"b", "tab"});
       },
       false, "i"},
      {"ahbuy bid",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::AuctionMenu);
         t.Press({"b", "tab"});
       },
       false, "enter"},
      {"ahbuy page 2",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::AuctionMenu);
         t.Press({"b", "tab", "right"});
       },
       true},
      {"ahbuy buy popup",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::AuctionMenu);
         t.Press({"b", "tab"});
       },
       true, "b"},
      {"ahbuy statskill",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::AuctionMenu);
         t.Press({"b", "down", "down", "right", "right", "down", "down", "down", " "});
       },
       true},
      {"ahsell",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::AuctionMenu);
         t.Press("s");
       }},
      {"ahsell picker",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::AuctionMenu);
         t.Press({"s", " "});
       }},
      {"ahsell picked",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::AuctionMenu);
         t.Press({"s", " "});
       },
       false, "enter"},
      {"ahsell popup",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::AuctionMenu);
         t.Press({"s", " ", "enter", "enter"});
       },
       true},
      {"ahmanage",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::AuctionMenu);
         t.Press("m");
       }},
      {"ahmanage inspect",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::AuctionMenu);
         t.Press("m");
       },
       true, "i"},
      {"ahmanage cancel",
       [](WalkTest& t) {
         t.SwitchTo(internal::route::AuctionMenu);
         t.Press("m");
       },
       false, "c"},
  };
  return all;
}

// One run of the walk: a world and a language, each a test of its own so the runs share the cores.
struct Shard {
  bool full;
  const char* language;
};

// Every stop, and from each every state a player reaches with the keys its help offers: each focus the tab key
// moves to, the full help from each, the selection (or scroll) on every row of each list. The keys are pressed at
// 120x40, where every screen takes them, and each state is checked there and at each size of the language it is
// resized to; then the stop is walked again at each of those sizes, opened there, so each state's first frame at
// that size is seen too. Every first frame is compared with the frame a key that does nothing there draws next.
class WalkEveryState : public WalkTest, public ::testing::WithParamInterface<Shard> {
 protected:
  static constexpr int MaxFoci = 8;
  static constexpr int MaxRows = 40;              // more than any list of the test worlds holds
  static constexpr const char* Harmless = "f12";  // bound nowhere, and no letter for a text field

  struct Size {
    int width, height;
    bool checked;  // the other languages' 120x40 only gives the words a state shows whole
  };

  // The frame with its styles: a list's selection or a panel's focus may show by style alone.
  // The running task's spinner steps once each time its screen is entered, so its cells are left out: a state
  // walked again is the same state. Keeps the frame as drawn in firstDrawn.
  [[nodiscard]] std::string styled() {
    const std::string frame = recorded();  // the walk draws in colour
    firstDrawn = frame;
    firstStatus = velko::layout::detail::StatusShown;
    // Copied into a new string: replacing in place trips GCC's false overlap warning at -O3.
    std::string out;
    out.reserve(frame.size());
    for (std::size_t at = 0; at < frame.size();) {
      bool shade = false;
      // Each starts with the byte 0xE2: most bytes are ruled out by it.
      for (const std::string_view glyph : {"█", "▓", "▒", "░"}) {
        if (frame[at] != '\xE2') break;
        if (frame.compare(at, glyph.size(), glyph) != 0) continue;
        out += '#';
        at += glyph.size();
        shade = true;
        break;
      }
      if (!shade) out += frame[at++];
    }
    return out;
  }
  std::string firstDrawn;  // the last frame styled() drew, as drawn: the first after the keys that led to a state

  // What comes before the frame a first frame is compared with: the harmless key, or, where a status message
  // shows (which any key clears, and the rows it took with it), the window's size sent again.
  void nextFrame() {
    if (firstStatus.empty()) {
      Press(Harmless);
    } else {
      SetWindowSize(velko::WindowSize.Width, velko::WindowSize.Height);
    }
  }
  std::vector<std::string> firstStatus;  // the status messages it showed

  // Back at the state the keys walked so far lead to, from the stop's start, opened at the walk's size.
  void reach() {
    ++reached;
    SetWindowSize(opened.width, opened.height);
    start(*stop);
    Press(path);
  }

  void press(const std::string& key) {
    path.push_back(key);
    Press(key);
  }

  // Back to the state before the last keys: undone by keys the player would press, or walked again.
  void backTo(const std::vector<std::string>& keys, const std::string& frame) {
    path = keys;
    if (styled() != frame) reach();
  }

  [[nodiscard]] bool home() const { return opened.width == 120 && opened.height == 40; }

  [[nodiscard]] std::string place(int width, int height) const {
    return std::string(GetParam().language) + " " + std::to_string(width) + "x" + std::to_string(height);
  }

  // The state's keys from the stop's start, with the row its dialog opened from.
  [[nodiscard]] std::string pathKey() const {
    std::string out = std::to_string(row);
    for (const auto& k : path) out += "\x1f" + k;
    return out;
  }

  // A frame checked already at a size gives the same faults again: each is checked once in a stop.
  [[nodiscard]] bool firstCheck(const std::string& frame) {
    const std::string key =
        std::to_string(velko::WindowSize.Width) + "x" + std::to_string(velko::WindowSize.Height) + "\n" + frame;
    return checkedFrames.insert(std::hash<std::string>{}(key)).second;
  }

  // Checks the current state, just drawn by styled(): its first frame against the one the harmless key draws
  // next, then that frame; on the walk at 120x40 also at every other size of the language, resized into.
  void visit(const std::string& state, const std::string& shown) {
    keysPressed = false;
    const std::string first = firstDrawn;
    // The other languages' 120x40 only gives the words: its first frame is not compared.
    if (home() && !sizes.front().checked) {
      rendered = first;
    } else {
      nextFrame();
      rendered = recorded();
    }
    const std::string next = rendered;
    if (home()) {
      ++walked[stop->name];
      const Grid now = cells();
      const std::set<std::string> whole = walkcheck::Words(now);
      wholeByPath[pathKey()] = whole;
      stopWords.insert(whole.begin(), whole.end());
      visitResized(state, now, first, next, whole);
    } else {
      ++openedStates;
      std::vector<Fault> faults;
      const auto known = wholeByPath.find(pathKey());
      if (firstCheck(next)) {
        const Grid now = cells();
        faults = check(known != wholeByPath.end() ? known->second : stopWords, &now);
      }
      walkcheck::CompareFirstFrame(first, next, "opened at this size", faults);
      note(state + ", opened", place(opened.width, opened.height), faults, platform::style::Strip(first));
    }
    // A key that acted where it must not leaves another state behind.
    if ((keysPressed || first != next) && styled() != shown) reach();
  }

  // The state at each size of the language, resized into from 120x40; wide and next: its frame there after the
  // harmless key, first: before it.
  void visitResized(const std::string& state, const Grid& wide, const std::string& first, const std::string& next,
                    const std::set<std::string>& whole) {
    for (const Size& size : sizes) {
      const bool atHome = size.width == 120 && size.height == 40;
      if (!atHome) SetWindowSize(size.width, size.height);
      if (!size.checked) continue;
      std::vector<Fault> faults;
      if (atHome) {
        if (firstCheck(next)) faults = check(whole, &wide);
        walkcheck::CompareFirstFrame(first, next, "at this size", faults);
        note(state, place(size.width, size.height), faults, platform::style::Strip(first));
        continue;
      }
      const std::string resized = velko::Render();
      rendered = recorded();
      const std::string again = rendered;
      if (firstCheck(again)) {
        const Grid g = cells();
        faults = check(whole, &g);
      }
      // The frame the window's new size brings is the one the screen keeps, not a too-small view until a key.
      walkcheck::CompareFirstFrame(resized, again, "after the resize", faults);
      note(state, place(size.width, size.height), faults, platform::style::Strip(resized));
    }
    SetWindowSize(120, 40);
  }

  void note(const std::string& state, const std::string& place, const std::vector<Fault>& faults,
            const std::string& frame) {
    if (show != nullptr && stop->name == std::string(show)) {
      std::cout << "walk " << stop->name << " [" << state << "] " << place << "\n" << frame << "\n";
    }
    const std::string world = GetParam().full ? "full" : "standard";
    for (const Fault& f : faults) {
      if (report) {
        std::cout << "fault\t" << world << "\t" << stop->name << "\t" << state << "\t" << f.kind << "\t" << place
                  << "\t" << f.detail << "\n";
        continue;
      }
      ADD_FAILURE() << stop->name << " [" << state << "] " << place << ": " << f.kind << ": " << f.detail << "\n"
                    << frame;
    }
  }

  void walk(const Stop& from) {
    stop = &from;
    path.clear();
    if (from.onEveryRow == nullptr) {
      reach();
      walkStates("");
      return;
    }
    std::set<std::string> rows;
    for (row = 1; row <= MaxRows; ++row) {
      path.clear();
      reach();
      if (!rows.insert(rowFrame).second) break;  // the end of the list
      walkStates("row " + std::to_string(row) + ", ");
    }
    row = 1;
  }

  // The stop's own state opened at 60x16 before the walk draws it at any other size: a screen drawn for the
  // first time in the run may lay out from what nothing has measured yet.
  void openFirstAtSmallSize(const Stop& from) {
    stop = &from;
    path.clear();
    opened = {60, 16, true};
    reach();
    (void)styled();
    const std::string first = firstDrawn;
    nextFrame();
    std::vector<Fault> faults;
    walkcheck::CompareFirstFrameInRun(first, recorded(), faults);
    note("opened first", place(60, 16), faults, platform::style::Strip(first));
  }

  // Every state from the stop's own, just reached: prefix names where that was ("row 3, ").
  void walkStates(const std::string& prefix) {
    std::vector<std::string> foci = {styled()};
    visit(prefix.empty() ? "" : prefix.substr(0, prefix.size() - 2), foci.front());
    for (int focus = 0;; ++focus) {
      const std::string name = prefix + "focus " + std::to_string(focus);
      const std::vector<std::string> keys = path;
      const std::string here = styled();
      if (offered("?")) {
        press("?");
        // A text field takes "?" as a letter.
        if (tipwell::ShowAll) {
          visit(name + ", help", styled());
          press("?");
        }
        backTo(keys, here);
      }
      if (offered("down")) {
        std::set<std::string> seen = {here};
        int moved = 0;
        for (int row = 2; row <= MaxRows + 1; ++row) {
          press("down");
          const std::string frame = styled();
          if (frame == here) moved = 0;           // round to the top
          if (!seen.insert(frame).second) break;  // the end of the list
          ++moved;
          visit(name + ", row " + std::to_string(row), frame);
        }
        for (; moved > 0; --moved) press("up");
        backTo(keys, here);
      }
      if (focus + 1 == MaxFoci || !offered("tab")) break;
      press("tab");
      const std::string next = styled();
      if (std::find(foci.begin(), foci.end(), next) != foci.end()) break;
      foci.push_back(next);
      visit(prefix + "focus " + std::to_string(focus + 1), next);
    }
  }

  const bool report = std::getenv("KESTRUNE_WALK_REPORT") != nullptr;
  const char* show = std::getenv("KESTRUNE_WALK_SHOW");
  const char* only = std::getenv("KESTRUNE_WALK_ONLY");
  std::vector<Size> sizes;
  const Stop* stop = nullptr;
  std::vector<std::string> path;      // the keys pressed since the stop's own
  std::map<std::string, int> walked;  // states by stop
  int reached = 0;                    // times a stop was started and walked to a state
  int openedStates = 0;               // states opened at a size other than 120x40
  Size opened{120, 40, true};         // the size the walk opens states at
  // Of the stop being walked: the words each state shows whole at 120x40, by its keys, and all of them (for a
  // state the walk at 120x40 did not reach); the frames checked, by size.
  std::map<std::string, std::set<std::string>> wholeByPath;
  std::set<std::string> stopWords;
  std::set<std::size_t> checkedFrames;
};

TEST_P(WalkEveryState, EveryStateWorksWithAPlayersDataAtTheSizesTerminalsOpenAt) {
  const Shard shard = GetParam();
  fullWorld = shard.full;
  reseed = true;
  SetColorProfile(platform::style::Profile::ANSI16);
  SetLanguage(shard.language);
  const bool english = std::string(shard.language) == "en";
  sizes = {{120, 40, english}, {80, 24, true}, {60, 16, true}};
  if (english) sizes.push_back({200, 60, true});
  const auto began = std::chrono::steady_clock::now();
  for (const auto& s : stops()) {
    if (s.fullWorldOnly && !shard.full) continue;
    if (only != nullptr && s.name != std::string(only)) continue;
    SCOPED_TRACE(s.name);
    wholeByPath.clear();
    stopWords.clear();
    checkedFrames.clear();
    openFirstAtSmallSize(s);
    // 120x40 first: the walks at the other sizes read the words each state shows whole there.
    for (const Size& size : sizes) {
      opened = size;
      walk(s);
    }
    opened = {120, 40, true};
  }
  if (report) {
    int total = 0;
    for (const auto& [name, n] : walked) {
      std::cout << "states\t" << name << "\t" << n << "\n";
      total += n;
    }
    std::cout << "walked " << total << " states in "
              << std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began).count()
              << " s\n";
    std::cout << "started stops " << reached << " times; " << openedStates << " states opened at other sizes\n";
    return;
  }
}

INSTANTIATE_TEST_SUITE_P(Walk, WalkEveryState,
                         ::testing::Values(Shard{true, "en"}, Shard{true, "de"}, Shard{true, "fr"}, Shard{false, "en"},
                                           Shard{false, "de"}, Shard{false, "fr"}),
                         [](const ::testing::TestParamInfo<Shard>& info) {
                           return std::string(info.param.full ? "full_" : "standard_") + info.param.language;
                         });
// Every stop as a whole frame at 80x24, in English; the screens whose words grow most also in German and French.
TEST_F(WalkTest, WholeFramesAt80x24) {
  for (const char* language : {"en", "de", "fr"}) {
    SetLanguage(language);
    for (const auto& stop : stops()) {
      if (stop.fullWorldOnly) continue;
      const std::string name(stop.name);
      const bool everyLanguage =
          name == "dashboard" || name == "bank" || name == "scripteditor" || name == "maileditor";
      if (std::string(language) != "en" && !everyLanguage) continue;
      SCOPED_TRACE(name + " " + language);
      SetWindowSize(80, 24);
      start(stop);
      std::string file = "80x24-" + name + (std::string(language) == "en" ? "" : std::string("-") + language);
      std::replace(file.begin(), file.end(), ' ', '-');
      ExpectFrame(file, {.width = 80, .height = 24});
    }
  }
}

// The screens a player's data strains most, as whole frames at 80x24 in the full world.
TEST_F(WalkTest, WholeFramesAt80x24WithAPlayersData) {
  fullWorld = true;
  for (const std::string name :
       {"inventory", "maileditor attachments", "scripteditor", "charactersheet", "locationinfo"}) {
    SCOPED_TRACE(name);
    const auto& all = stops();
    const auto stop = std::find_if(all.begin(), all.end(), [&name](const Stop& s) { return name == s.name; });
    ASSERT_NE(stop, all.end());
    SetWindowSize(80, 24);
    start(*stop);
    std::string file = "80x24-full-" + name;
    std::replace(file.begin(), file.end(), ' ', '-');
    ExpectFrame(file, {.width = 80, .height = 24});
  }
}

// The first frame of a screen opened after the window changed size on another one is the frame it keeps.
TEST_F(WalkTest, TheFirstFrameAfterASizeChangeIsLaidOutAtThatSize) {
  fullWorld = true;
  for (const auto& stop : stops()) {
    SCOPED_TRACE(stop.name);
    SetWindowSize(120, 40);
    start(stop);
    (void)Frame();
    velko::CurrentDialog.reset();
    SwitchTo(testsupport::testroute::Host);
    SetWindowSize(80, 24);  // seen by the host only
    stop.go(*this);
    if (stop.onEveryRow != nullptr) Press(stop.onEveryRow);
    const std::string first = Frame();
    EXPECT_EQ(first, Frame());
  }
}

}  // namespace
