// Every screen and dialog in the full world (a player's data) and the standard one, and from each every state a
// player reaches with its keys: each focus, the full help from each, the selection on every row of every list.
// Each state is checked at the sizes a player's terminal opens at: 80x24 and 60x16 in each language, 120x40 and
// 200x60 in English. A frame fails when it
//   - says the window is too small at 80x24, or at 60x16 outside the screens whose fixed columns need more;
//   - names a size at which it still says so, lets a key other than its way out act, or keeps the full help open
//     under that message when "?" is pressed again;
//   - keeps rows blank (margins, spacers) while an element is hidden or drawn shorter than it asks for, or keeps an
//     element that could shrink at its full height meanwhile;
//   - breaks a word that fits its box over two lines, or puts an amount and its currency sign on two;
//   - opens a box it does not close, cuts the digits of a price or loses its key help;
//   - draws another frame right after the window took the size than the one it then keeps.
// What a layout hid or cut cannot be read from the text of a frame (a list's page or a panel's scroll look the
// same as a cut), so the layouts note it while the walk records (velko/layout/shortfall.h); the words a frame
// breaks are told from the words the same state shows whole at 120x40.
// Each world and language is a test of its own (Walk/*, one CTest entry each, see CMakeLists.txt).
// KESTRUNE_WALK_REPORT=1 prints what the checks find instead of failing, one line a fault (world, stop, state, kind,
// language and size, detail), and the states walked by stop (KESTRUNE_WALK_SHOW=<stop> prints that stop's frames
// as well).
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/screens.h"
#include "internal/updater/updater.h"
#include "screen/dialog/abilityselection/screen.h"
#include "screen/dialog/manual/screen.h"
#include "screen/dialog/ruletypeselection/screen.h"
#include "support/fakeserver_process.h"
#include "support/harness.h"
#include "tipwell/tipwell.h"
#include "velko/layout/shortfall.h"

namespace {

using Grid = std::vector<testsupport::CellRow>;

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

  struct Fault {
    std::string kind;
    std::string detail;
  };

  struct Stop {
    const char* name;
    std::function<void(WalkTest&)> go;
    bool fullWorldOnly = false;  // walked with a player's data only; no whole frame in the standard world
    // A dialog's key: go leaves a list focused, and the walk opens the dialog from each of its rows, since one
    // row's data may not fit where another's does. Whole frames open it from the first row.
    const char* onEveryRow = nullptr;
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
  }

  bool fullWorld = false;
  bool reseed = false;   // the standard world too is seeded again for each stop
  int row = 1;           // the row a stop's dialog opens from
  std::string rowFrame;  // the list with that row selected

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
  static void findOpenBoxes(const Grid& g, std::vector<Fault>& faults) {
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
          if (!closed) {
            faults.push_back(
                {"open box", "box opened at row " + std::to_string(r) + ", column " + std::to_string(c) + " is open"});
          }
        }
      }
    }
  }

  // A price cut short: on a row that shows prices, a number that runs into a border, an ellipsis or the
  // window's edge, and is no word the stop shows whole at 120x40 (a wrapped text may end a row on a whole price).
  static void findCutPrices(const Grid& g, const std::set<std::string>& whole, std::vector<Fault>& faults) {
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
        const bool alone = start == 0 || g[r][start - 1].grapheme == " " || g[r][start - 1].grapheme == "Ǥ";
        std::string word;
        for (const Token& t : tokens(g[r])) {
          if (t.start <= c && c < t.end) word = t.word;
        }
        if (alone && !(next == "│" && whole.contains(bare(word))))
          faults.push_back({"cut price", "a price is cut on row " + std::to_string(r) + ": " + text(g[r])});
      }
    }
  }

  [[nodiscard]] static int blankRows(const Grid& g) {
    int n = 0;
    for (const auto& row : g) n += blank(row);
    return n;
  }

  // The full help pads its columns ("ctrl+s    save script"): a text with each run of spaces made one.
  [[nodiscard]] static std::string squeezed(std::string t) {
    t.erase(std::unique(t.begin(), t.end(), [](char a, char b) { return a == ' ' && b == ' '; }), t.end());
    return t;
  }

  // The blank rows of the whole frame but those of status lines without a message: rows around a layout that
  // draws short, or a centred one, are outside what layouts note.
  [[nodiscard]] static int blankRowsBesideStatus(const Grid& g) {
    return blankRows(g) - velko::layout::detail::StatusBlankRows;
  }

  [[nodiscard]] static bool tooSmall(const Grid& g) {
    for (const auto& row : g) {
      const std::string t = text(row);
      for (const char* says : {"The window is too small", "Das Fenster ist zu klein", "La fenêtre est trop petite"}) {
        if (t.find(says) != std::string::npos) return true;
      }
    }
    return false;
  }

  [[nodiscard]] static bool shows(const Grid& g, const std::string& what) {
    std::string all;
    for (const auto& row : g) all += text(row) + "\n";
    return all.find(what) != std::string::npos;
  }

  // Shows the key and its text on one row, however far apart the full help sets them.
  [[nodiscard]] static bool showsKey(const Grid& g, const std::string& key) {
    return std::any_of(g.begin(), g.end(),
                       [&key](const auto& row) { return squeezed(text(row)).find(key) != std::string::npos; });
  }

  // The size the too-small view names: its first two numbers.
  [[nodiscard]] static std::pair<int, int> namedSize(const Grid& g) {
    std::vector<int> numbers;
    for (const auto& row : g) {
      const std::string t = text(row);
      for (std::size_t i = 0; i < t.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(t[i])) ||
            (i > 0 && std::isdigit(static_cast<unsigned char>(t[i - 1])))) {
          continue;
        }
        numbers.push_back(std::atoi(t.c_str() + i));
      }
    }
    return numbers.size() >= 2 ? std::pair{numbers[0], numbers[1]} : std::pair{0, 0};
  }

  // A run of cells between spaces and box lines, on one row.
  struct Token {
    std::size_t start, end;  // columns, end past the last
    std::string word;
    bool lastOfRun;  // nothing but one space between it and the next token of its phrase
    bool firstOfRun;
    std::size_t runStart;
    std::size_t boxWidth;  // the columns between the box lines around it
  };

  [[nodiscard]] static bool boxLine(const std::string& g) {
    // Each is three bytes from U+2500 on: most cells are ruled out by their first byte.
    if (g.size() != 3 || g[0] != '\xE2') return false;
    static const char* const lines[] = {"│", "─", "╭", "╮", "╰", "╯", "┌", "┐", "└", "┘", "├", "┤",
                                        "┬", "┴", "┼", "║", "═", "▌", "▐", "█", "░", "▒", "▓"};
    return std::any_of(std::begin(lines), std::end(lines), [&g](const char* l) { return g == l; });
  }

  [[nodiscard]] static std::vector<Token> tokens(const testsupport::CellRow& row) {
    std::vector<Token> out;
    std::size_t c = 0;
    std::size_t boxStart = 0;
    while (c < row.size()) {
      const std::string& g = row[c].grapheme;
      if (boxLine(g)) boxStart = c + 1;
      if (g == " " || boxLine(g)) {
        ++c;
        continue;
      }
      Token t{c, c, "", false, false, c, 0};
      while (c < row.size() && row[c].grapheme != " " && !boxLine(row[c].grapheme)) t.word += row[c++].grapheme;
      t.end = c;
      std::size_t boxEnd = c;
      while (boxEnd < row.size() && !boxLine(row[boxEnd].grapheme)) ++boxEnd;
      t.boxWidth = boxEnd - boxStart;
      const bool joined = !out.empty() && out.back().end + 1 == t.start && out.back().start >= boxStart;
      t.firstOfRun = !joined;
      t.runStart = joined ? out.back().runStart : t.start;
      if (joined) out.back().lastOfRun = false;
      t.lastOfRun = true;
      out.push_back(t);
    }
    return out;
  }

  // A word without the punctuation around it.
  [[nodiscard]] static std::string bare(std::string w) {
    const std::string marks = ".,;:!?()[]\"'«»…";
    auto isMark = [&marks](const std::string& s, std::size_t at) {
      return at < s.size() && marks.find(s[at]) != std::string::npos;
    };
    while (!w.empty() && isMark(w, w.size() - 1)) w.pop_back();
    while (!w.empty() && isMark(w, 0)) w.erase(0, 1);
    while (w.size() >= 3 && (w.ends_with("…") || w.ends_with("«") || w.ends_with("»"))) w.erase(w.size() - 3);
    return w;
  }

  [[nodiscard]] static std::set<std::string> words(const Grid& g) {
    std::set<std::string> out;
    for (const auto& row : g) {
      for (const Token& t : tokens(row)) out.insert(bare(t.word));
    }
    return out;
  }

  // A word broken over two rows inside its box: the last word of a phrase and the word that starts the next
  // row at the phrase's column make a word the stop shows whole at 120x40, which fits the box, and one of the
  // two pieces is no word there.
  static void findBrokenWords(const std::vector<std::vector<Token>>& rows, const std::set<std::string>& whole,
                              std::vector<Fault>& faults) {
    for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
      const std::vector<Token>& here = rows[r];
      const std::vector<Token>& below = rows[r + 1];
      for (const Token& t : here) {
        if (!t.lastOfRun) continue;
        for (const Token& u : below) {
          if (u.start != t.runStart || !u.firstOfRun) continue;
          const std::string head = t.word;
          const std::string tail = bare(u.word);
          const std::string joined = bare(head + tail);
          if (bare(head).empty() || head.ends_with("…") || tail.empty() || !whole.contains(joined)) continue;
          if (whole.contains(bare(head)) && whole.contains(tail)) continue;
          if (joined.size() > t.boxWidth * 4 || platformWidth(joined) > t.boxWidth) continue;
          faults.push_back({"broken word", "\"" + head + "\" / \"" + u.word + "\" on rows " + std::to_string(r) + "-" +
                                               std::to_string(r + 1)});
        }
      }
    }
  }

  // Cells a text takes: one per code point, which holds for the letters the walk meets.
  [[nodiscard]] static std::size_t platformWidth(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
  }

  // A bar drawn on more than one row: a run of bar cells repeated in the same columns on the next row.
  static void findTallBars(const Grid& g, std::vector<Fault>& faults) {
    auto barCell = [](const std::string& c) { return c == "█" || c == "░"; };
    for (std::size_t r = 0; r + 1 < g.size(); ++r) {
      for (std::size_t c = 0; c < g[r].size(); ++c) {
        std::size_t end = c;
        while (end < g[r].size() && barCell(g[r][end].grapheme) && g[r][end].grapheme == g[r + 1][end].grapheme) ++end;
        if (end - c >= 5) {
          faults.push_back({"shrinks late", "a bar keeps two rows or more (rows " + std::to_string(r) + "-" +
                                                std::to_string(r + 1) + ") while content is cut"});
          return;
        }
        c = end;
      }
    }
  }

  // An amount on one row and its currency sign at the start of the next.
  static void findSplitAmounts(const std::vector<std::vector<Token>>& rows, std::vector<Fault>& faults) {
    for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
      for (const Token& u : rows[r + 1]) {
        if (!u.firstOfRun || !u.word.starts_with("Ǥ")) continue;
        for (const Token& t : rows[r]) {
          if (t.lastOfRun && t.runStart == u.start && !t.word.empty() &&
              std::isdigit(static_cast<unsigned char>(t.word.back()))) {
            faults.push_back({"amount split", "\"" + t.word + "\" / \"" + u.word + "\" on rows " + std::to_string(r) +
                                                  "-" + std::to_string(r + 1)});
          }
        }
      }
    }
  }

  [[nodiscard]] static std::string typeName(const std::string& mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : mangled;
  }

  // What the layouts of the last frame kept blank and what they hid or cut.
  struct Shortfalls {
    int blankRows = 0;  // kept blank beside what they could serve
    int noted = 0;      // every row the layouts kept blank
    std::vector<std::string> cut;
    std::vector<std::string> late;  // "what stayed at its preferred height while what was cut"
  };

  // A layout's blank rows count against the elements of that layout they could serve: one drawn short (a
  // decoration only where they make up its whole form) or one hidden whose minimum they would hold. Rows of one
  // column cannot serve the panel beside it, nor a spacer a header whose next form is taller than the spacer.
  [[nodiscard]] static Shortfalls shortfalls() {
    Shortfalls out;
    for (const auto& noted : velko::layout::detail::Shortfalls) {
      std::string cutHere;
      bool served = false;
      for (const auto& e : noted.shortOnes) {
        const int lacks = e.hidden ? e.min : e.preferred - e.given;
        served = served || (lacks <= noted.blankRows || (!e.hidden && !e.decoration));
        std::ostringstream one;
        one << typeName(e.type) << (e.hidden ? " hidden" : " cut") << " (" << e.given << " of " << e.preferred
            << " rows, min " << e.min << ")";
        out.cut.push_back(one.str());
        cutHere += (cutHere.empty() ? "" : ", ") + one.str();
      }
      if (served) out.blankRows += noted.blankRows;
      out.noted += noted.blankRows;
      for (const auto& e : noted.roomy) {
        out.late.push_back(typeName(e.type) + " keeps " + std::to_string(e.given) + " rows (min " +
                           std::to_string(e.min) + ") while " + cutHere);
      }
    }
    return out;
  }

  // Renders the frame with the layouts noting what they give up.
  [[nodiscard]] Grid render() {
    velko::layout::detail::Shortfalls.clear();
    velko::layout::detail::StatusBlankRows = 0;
    velko::layout::detail::RecordShortfalls = true;
    rendered = velko::Render();
    velko::layout::detail::RecordShortfalls = false;
    return testsupport::ParseCells(rendered, velko::WindowSize.Width, velko::WindowSize.Height);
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
    const Grid g = drawn != nullptr ? *drawn : render();
    checked = rendered;
    const Shortfalls given = shortfalls();
    if (tooSmall(g)) {
      keysPressed = true;
      if (width >= 80 && height >= 24) faults.push_back({"too small", "80x24 is home: every screen works there"});
      if (width == 60 && height == 16) faults.push_back({"too small", "every screen works at 60x16"});
      if (!shows(g, "ctrl+c")) faults.push_back({"way out", "the too-small view names no way out"});
      const auto [needW, needH] = namedSize(g);
      if (needW <= width && needH <= height) {
        faults.push_back({"size named", "names " + std::to_string(needW) + "x" + std::to_string(needH) +
                                            ", which the window already has"});
      } else {
        SetWindowSize(needW, needH);
        if (tooSmall(render())) {
          faults.push_back({"size named", "still too small at the size it names, " + std::to_string(needW) + "x" +
                                              std::to_string(needH)});
        }
        SetWindowSize(width, height);
      }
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
    const std::string help = firstHelpKey();
    // A popup draws its own keys and leaves the help context to the screen below.
    const bool ownKeys = velko::CurrentDialog.has_value() && shows(g, " • ");
    if (!help.empty() && !ownKeys && !showsKey(g, help)) {
      faults.push_back({"key help", "key help \"" + help + "\" missing"});
    }
    // Blank rows no layout notes (around a stack that draws short) serve whatever is cut.
    const int blankWhileCut = given.blankRows + std::max(blankRowsBesideStatus(g) - given.noted, 0);
    if (blankWhileCut > 0 && !given.cut.empty()) {
      std::string what = std::to_string(blankWhileCut) + " rows blank while ";
      for (std::size_t i = 0; i < given.cut.size(); ++i) what += (i > 0 ? "; " : "") + given.cut[i];
      faults.push_back({"blank while cut", what});
    }
    // Decoration gives way before content: nothing that could shrink keeps its full height while another
    // element of its layout is cut or hidden.
    for (const auto& late : given.late) faults.push_back({"shrinks late", late});
    if (!given.cut.empty()) findTallBars(g, faults);
    std::vector<std::vector<Token>> rows;
    rows.reserve(g.size());
    for (const auto& row : g) rows.push_back(tokens(row));
    findBrokenWords(rows, whole, faults);
    findSplitAmounts(rows, faults);
    findOpenBoxes(g, faults);
    findCutPrices(g, whole, faults);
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
// 120x40, where every screen takes them; each state is then checked at each size of the language.
class WalkEveryState : public WalkTest, public ::testing::WithParamInterface<Shard> {
 protected:
  static constexpr int MaxFoci = 8;
  static constexpr int MaxRows = 40;  // more than any list of the test worlds holds

  struct Size {
    int width, height;
    bool checked;  // the other languages' 120x40 only gives the words a state shows whole
  };

  // The frame with its styles: a list's selection or a panel's focus may show by style alone.
  // The running task's spinner steps once each time its screen is entered, so its cells are left out: a state
  // walked again is the same state.
  [[nodiscard]] static std::string styled() {
    const std::string frame = velko::Render();  // the walk draws in colour
    // Copied into a new string: replacing in place trips GCC's false overlap warning at -O3.
    std::string out;
    out.reserve(frame.size());
    for (std::size_t at = 0; at < frame.size();) {
      bool shade = false;
      for (const std::string_view glyph : {"█", "▓", "▒", "░"}) {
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

  // Back at the state the keys walked so far lead to, from the stop's start.
  void reach() {
    ++reached;
    SetWindowSize(120, 40);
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

  // Checks the current state at every size of the language; shown: the state's styled() frame at 120x40.
  void visit(const std::string& state, const std::string& shown) {
    ++walked[stop->name];
    keysPressed = false;
    const Grid wide = render();
    const std::set<std::string> whole = words(wide);
    for (const Size& size : sizes) {
      const bool home = size.width == 120 && size.height == 40;
      if (!home) SetWindowSize(size.width, size.height);
      if (!size.checked) continue;
      const std::string first = home ? rendered : velko::Render();
      std::vector<Fault> faults = check(whole, home ? &wide : nullptr);
      // The frame the window's new size brings is the one the screen keeps, not a too-small view until a key.
      if (first != checked) {
        faults.push_back({"first frame", "the first frame after the resize differs from the next one"});
      }
      note(state,
           std::string(GetParam().language) + " " + std::to_string(size.width) + "x" + std::to_string(size.height),
           faults, platform::style::Strip(first));
    }
    SetWindowSize(120, 40);
    // A key that acted where it must not leaves another state behind.
    if (keysPressed && styled() != shown) reach();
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
  std::vector<Size> sizes;
  const Stop* stop = nullptr;
  std::vector<std::string> path;      // the keys pressed since the stop's own
  std::map<std::string, int> walked;  // states by stop
  int reached = 0;                    // times a stop was started and walked to a state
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
    SCOPED_TRACE(s.name);
    walk(s);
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
    std::cout << "started stops " << reached << " times\n";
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
