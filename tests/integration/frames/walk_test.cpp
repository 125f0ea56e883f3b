// Every screen and dialog at the sizes a player's terminal opens at: 80x24 in each language and 60x16. Each
// frame must show its key help (or, below what the screen needs, say so with the way out), close every box it
// opens and never cut the digits of a price. With KESTRUNE_WALK_REPORT=1 the walk also prints, per screen at
// 80x24, its empty rows and the boxes it draws there against 120x40 (KESTRUNE_WALK_SHOW=<stop> its frames).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/screens.h"
#include "screen/dialog/abilityselection/screen.h"
#include "screen/dialog/manual/screen.h"
#include "screen/dialog/ruletypeselection/screen.h"
#include "support/harness.h"
#include "tipwell/tipwell.h"

namespace {

using Grid = std::vector<testsupport::CellRow>;

class WalkTest : public testsupport::Harness {
 protected:
  void SetUp() override {
    Harness::SetUp();
    if (HasFatalFailure()) return;
    app::RegisterScreens();
    Record("host");
    pinAuctionEnds();
  }

  // The world's auctions end on fixed dates, so their time left would change the frames with the clock:
  // each ends at a fixed distance from now instead, half an hour into its last hour so a slow run keeps it.
  void pinAuctionEnds() {
    nlohmann::json auctions = nlohmann::json::parse(World()).at("auctions");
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

  struct Stop {
    const char* name;
    std::function<void(WalkTest&)> go;
  };

  static const std::vector<Stop>& stops();

  // Starts a stop from the same place every time: no dialog, the player logged in.
  void start(const Stop& stop) {
    velko::CurrentDialog.reset();
    tipwell::ShowAll = false;
    LogIn();
    stop.go(*this);
  }

  [[nodiscard]] static std::string text(const testsupport::CellRow& row) {
    std::string out;
    for (const auto& c : row) out += c.grapheme;
    return out;
  }

  [[nodiscard]] static bool blank(const testsupport::CellRow& row) {
    for (const auto& c : row) {
      if (c.grapheme != " " && !c.grapheme.empty()) return false;
    }
    return true;
  }

  // The first key of the one-line help as it is drawn ("enter buy"), "" when the context shows none.
  [[nodiscard]] static std::string firstHelpKey() {
    const auto keymap = tipwell::GetCurrentContextKeymap();
    if (keymap == nullptr) return "";
    for (const auto& k : keymap->EssentialBindings()) {
      if (!k.Visible || k.Binding.GetHelp().Key.empty()) continue;
      return k.Binding.GetHelp().Key + " " + k.GetHelpDesc();
    }
    return "";
  }

  // Every box corner opened must have its three partners.
  static void expectBoxesClosed(const Grid& g) {
    struct Corners {
      const char *tl, *tr, *bl, *br;
    };
    const Corners kinds[] = {{"╭", "╮", "╰", "╯"}, {"┌", "┐", "└", "┘"}};
    for (const auto& k : kinds) {
      for (std::size_t r = 0; r < g.size(); ++r) {
        for (std::size_t c = 0; c < g[r].size(); ++c) {
          if (g[r][c].grapheme != k.tl) continue;
          std::size_t right = c + 1;
          while (right < g[r].size() && g[r][right].grapheme != k.tr) ++right;
          std::size_t bottom = r + 1;
          while (bottom < g.size() && g[bottom][c].grapheme != k.bl) ++bottom;
          const bool closed = right < g[r].size() && bottom < g.size() && g[bottom][right].grapheme == k.br;
          EXPECT_TRUE(closed) << "box opened at row " << r << ", column " << c << " is not closed";
        }
      }
    }
  }

  // A price cut short: on a row that shows prices, a number that runs into a border, an ellipsis or the
  // window's edge.
  static void expectNoCutPrice(const Grid& g) {
    for (std::size_t r = 0; r < g.size(); ++r) {
      if (text(g[r]).find("Ǥ") == std::string::npos) continue;
      for (std::size_t c = 0; c < g[r].size(); ++c) {
        const std::string& here = g[r][c].grapheme;
        if (here.size() != 1 || here[0] < '0' || here[0] > '9') continue;
        const bool atEdge = c + 1 == g[r].size();
        const std::string next = atEdge ? "" : g[r][c + 1].grapheme;
        if (!atEdge && next != "│" && next != "…") continue;
        // A bare number there; a time left such as "22h07" ends a row on purpose.
        std::size_t start = c;
        while (start > 0 && g[r][start - 1].grapheme.size() == 1 && std::isdigit(g[r][start - 1].grapheme[0])) --start;
        const bool bare = start == 0 || g[r][start - 1].grapheme == " " || g[r][start - 1].grapheme == "Ǥ";
        EXPECT_FALSE(bare) << "a price is cut on row " << r << ": " << text(g[r]);
      }
    }
  }

  [[nodiscard]] static int boxes(const Grid& g) {
    int n = 0;
    for (const auto& row : g) {
      for (const auto& c : row) n += c.grapheme == "╭" || c.grapheme == "┌";
    }
    return n;
  }

  [[nodiscard]] static int blankRows(const Grid& g) {
    int n = 0;
    for (const auto& row : g) n += blank(row);
    return n;
  }

  [[nodiscard]] bool tooSmall() const {
    return Shows("The window is too small") || Shows("Das Fenster ist zu klein") || Shows("La fenêtre est trop petite");
  }

  void check() {
    const Grid g = Cells();
    if (tooSmall()) {
      EXPECT_FALSE(velko::WindowSize.Width >= 80 && velko::WindowSize.Height >= 24)
          << "80x24 is home: every screen works there\n"
          << Frame();
      EXPECT_TRUE(Shows("ctrl+c")) << "the too-small view names the way out\n" << Frame();
      return;
    }
    const std::string help = firstHelpKey();
    // A popup draws its own keys and leaves the help context to the screen below.
    const bool ownKeys = velko::CurrentDialog.has_value() && Shows(" • ");
    if (!help.empty() && !ownKeys) {
      EXPECT_TRUE(Shows(help)) << "key help \"" << help << "\" missing\n" << Frame();
    }
    expectBoxesClosed(g);
    expectNoCutPrice(g);
  }
};

const std::vector<WalkTest::Stop>& WalkTest::stops() {
  static const std::vector<Stop> all = {
      {"login", [](WalkTest& t) { t.SwitchTo("login"); }},
      {"accountcreation", [](WalkTest& t) { t.SwitchTo("accountcreation"); }},
      {"characterselection",
       [](WalkTest& t) {
         t.LogIn(testsupport::Rival);
         t.SwitchTo("characterselection");
       }},
      {"logout popup",
       [](WalkTest& t) {
         t.LogIn(testsupport::Rival);
         t.SwitchTo("characterselection");
         t.Press("esc");
       }},
      {"charactercreation",
       [](WalkTest& t) {
         t.LogIn(testsupport::Newcomer);
         t.SwitchTo("charactercreation");
       }},
      {"dashboard", [](WalkTest& t) { t.SwitchTo("dashboard"); }},
      {"dashboard menu",
       [](WalkTest& t) {
         t.SwitchTo("dashboard");
         t.Press("l");
       }},
      {"chat", [](WalkTest& t) { t.SwitchTo("chat"); }},
      {"logfull",
       [](WalkTest& t) {
         t.SwitchTo("dashboard");
         t.Press("enter");
       }},
      {"charactersheet", [](WalkTest& t) { t.SwitchTo("charactersheet"); }},
      {"characterlocationlist", [](WalkTest& t) { t.SwitchTo("characterlocationlist"); }},
      {"characterinspector",
       [](WalkTest& t) {
         t.SwitchTo("characterlocationlist");
         t.Press("enter");
       }},
      {"usersettings", [](WalkTest& t) { t.SwitchTo("usersettings"); }},
      {"sendfeedback", [](WalkTest& t) { t.SwitchTo("sendfeedback"); }},
      {"travel",
       [](WalkTest& t) {
         t.SwitchTo("dashboard");
         t.SwitchTo("travel");
       }},
      {"activity",
       [](WalkTest& t) {
         t.SwitchTo("dashboard");
         t.SwitchTo("activity");
       }},
      {"craft",
       [](WalkTest& t) {
         t.SwitchTo("dashboard");
         t.SwitchTo("craft");
       }},
      {"fight",
       [](WalkTest& t) {
         t.SwitchTo("dashboard");
         t.SwitchTo("fight");
       }},
      {"fightinspector",
       [](WalkTest& t) {
         t.SwitchTo("dashboard");
         t.SwitchTo("fight");
         t.Press({"down", "down", "i"});
       }},
      {"fighthistory",
       [](WalkTest& t) {
         t.SwitchTo("dashboard");
         t.SwitchTo("fighthistory");
       }},
      {"inventory",
       [](WalkTest& t) {
         t.SwitchTo("charactersheet");
         t.SwitchTo("inventory");
       }},
      {"shop",
       [](WalkTest& t) {
         t.SwitchTo("dashboard");
         t.SwitchTo("shop");
       }},
      {"shop popup",
       [](WalkTest& t) {
         t.SwitchTo("dashboard");
         t.SwitchTo("shop");
         t.Press({"down", "enter", "right", "right", "right", "enter"});
       }},
      {"bank",
       [](WalkTest& t) {
         t.SwitchTo("dashboard");
         t.SwitchTo("bank");
       }},
      {"bank upgrade popup",
       [](WalkTest& t) {
         t.SwitchTo("dashboard");
         t.SwitchTo("bank");
         t.Press("u");
       }},
      {"mailbox", [](WalkTest& t) { t.SwitchTo("mailbox"); }},
      {"mailreader",
       [](WalkTest& t) {
         t.SwitchTo("mailbox");
         t.Press("enter");
       }},
      {"maileditor", [](WalkTest& t) { t.SwitchTo("maileditor"); }},
      {"maileditor picker",
       [](WalkTest& t) {
         t.SwitchTo("maileditor");
         t.Press({"tab", "e", "tab", "tab", "a"});
       }},
      {"scriptexplorer",
       [](WalkTest& t) {
         t.SwitchTo("dashboard");
         t.SwitchTo("scriptexplorer");
       }},
      {"scripteditor",
       [](WalkTest& t) {
         t.SwitchTo("dashboard");
         t.SwitchTo("scriptexplorer");
         t.Press("e");
       }},
      {"scripteditor help",
       [](WalkTest& t) {
         t.SwitchTo("dashboard");
         t.SwitchTo("scriptexplorer");
         t.Press({"e", "?"});
       }},
      {"manual",
       [](WalkTest& t) {
         t.SwitchTo("host");
         t.Run(screen::dialog::manual::Open("scripteditor"));
       }},
      {"ruletypeselection",
       [](WalkTest& t) {
         t.SwitchTo("host");
         t.OpenDialog(screen::dialog::ruletypeselection::DialogID, screen::dialog::ruletypeselection::New());
       }},
      {"abilityselection",
       [](WalkTest& t) {
         t.SwitchTo("host");
         t.OpenDialog(screen::dialog::abilityselection::DialogID, screen::dialog::abilityselection::New());
       }},
      {"npc",
       [](WalkTest& t) {
         t.SwitchTo("dashboard");
         t.SwitchTo("npc");
       }},
      {"npc answer",
       [](WalkTest& t) {
         t.SwitchTo("dashboard");
         t.SwitchTo("npc");
         t.Press("enter");
       }},
      {"locationinfo",
       [](WalkTest& t) {
         t.SwitchTo("dashboard");
         t.SwitchTo("locationinfo");
       }},
      {"ahmenu", [](WalkTest& t) { t.SwitchTo("ahmenu"); }},
      {"ahbuy",
       [](WalkTest& t) {
         t.SwitchTo("ahmenu");
         t.Press("b");
       }},
      {"ahbuy inspect",
       [](WalkTest& t) {
         t.SwitchTo("ahmenu");
         t.Press({"b", "tab", "i"});
       }},
      {"ahbuy bid",
       [](WalkTest& t) {
         t.SwitchTo("ahmenu");
         t.Press({"b", "tab", "enter"});
       }},
      {"ahsell",
       [](WalkTest& t) {
         t.SwitchTo("ahmenu");
         t.Press("s");
       }},
      {"ahsell picker",
       [](WalkTest& t) {
         t.SwitchTo("ahmenu");
         t.Press({"s", " "});
       }},
      {"ahsell picked",
       [](WalkTest& t) {
         t.SwitchTo("ahmenu");
         t.Press({"s", " ", "enter"});
       }},
      {"ahmanage",
       [](WalkTest& t) {
         t.SwitchTo("ahmenu");
         t.Press("m");
       }},
      {"ahmanage cancel",
       [](WalkTest& t) {
         t.SwitchTo("ahmenu");
         t.Press({"m", "c"});
       }},
  };
  return all;
}

TEST_F(WalkTest, EveryScreenKeepsItsHelpClosesItsBoxesAndCutsNoNumber) {
  struct Size {
    const char* language;
    int width, height;
  };
  const Size sizes[] = {{"en", 80, 24}, {"de", 80, 24}, {"fr", 80, 24}, {"en", 60, 16}};
  for (const auto& size : sizes) {
    SetLanguage(size.language);
    for (const auto& stop : stops()) {
      SCOPED_TRACE(std::string(stop.name) + " " + size.language + " " + std::to_string(size.width) + "x" +
                   std::to_string(size.height));
      SetWindowSize(size.width, size.height);
      start(stop);
      check();
    }
  }
}

// Every stop as a whole frame at 80x24, in English; the screens whose words grow most also in German and French.
TEST_F(WalkTest, WholeFramesAt80x24) {
  for (const char* language : {"en", "de", "fr"}) {
    SetLanguage(language);
    for (const auto& stop : stops()) {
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

// The first frame of a screen opened after the window changed size on another one is the frame it keeps.
TEST_F(WalkTest, TheFirstFrameAfterASizeChangeIsLaidOutAtThatSize) {
  for (const auto& stop : stops()) {
    SCOPED_TRACE(stop.name);
    SetWindowSize(120, 40);
    start(stop);
    (void)Frame();
    velko::CurrentDialog.reset();
    SwitchTo("host");
    SetWindowSize(80, 24);  // seen by the host only
    stop.go(*this);
    const std::string first = Frame();
    EXPECT_EQ(first, Frame());
  }
}

// The figures of the note: empty rows at 80x24 and boxes at 80x24 against 120x40.
TEST_F(WalkTest, Report) {
  if (std::getenv("KESTRUNE_WALK_REPORT") == nullptr) GTEST_SKIP() << "set KESTRUNE_WALK_REPORT=1";
  for (const char* language : {"en", "de", "fr"}) {
    SetLanguage(language);
    for (const auto& stop : stops()) {
      SetWindowSize(120, 40);
      start(stop);
      const int wide = boxes(Cells());
      SetWindowSize(80, 24);
      // KESTRUNE_WALK_SIZE=60x16 measures at another size.
      if (const char* size = std::getenv("KESTRUNE_WALK_SIZE"); size != nullptr) {
        SetWindowSize(std::atoi(size),
                      std::atoi(std::strchr(size, 'x') != nullptr ? std::strchr(size, 'x') + 1 : size));
      }
      start(stop);
      const Grid g = Cells();
      std::cout << "walk " << language << " " << stop.name << ": blank " << blankRows(g) << ", boxes " << boxes(g)
                << "/" << wide << (tooSmall() ? ", too small" : "") << "\n";
      // KESTRUNE_WALK_SHOW=<stop name> prints that stop's frames as well.
      if (const char* show = std::getenv("KESTRUNE_WALK_SHOW"); show != nullptr && stop.name == std::string(show)) {
        std::cout << Frame() << "\n";
      }
    }
  }
}

}  // namespace
