/*
 * Tests the renderer by feeding the bytes RenderDiff produces into small model terminals and
 * checking what their screens then show. MakeFrame builds a Frame from styled text at a width and
 * height, optionally given the previous frame. RenderDiff turns the change from one frame, or from
 * nullptr for a first paint, into terminal bytes. Pen tracks SGR attributes and Screen interprets
 * cursor moves, clears and text cell by cell, so a partial redraw can be compared with a full
 * repaint of the same frame, text and attributes alike. ClusterTerminal places whole grapheme
 * clusters at a width it chooses, to check redraws around emoji whose width terminals disagree on.
 */
#include "platform/runtime/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/style/style.h"
#include "platform/text/text.h"

namespace platform::runtime {
namespace {

// The attributes a terminal keeps, changed by SGR parameters as xterm reads them; written back in
// one fixed form (each attribute on, then the colours) so that cells compare whatever sequences
// brought them about.
class Pen {
 public:
  // Splits params on ';' into integers, then walks them in order, so later parameters override
  // earlier ones; 38 and 48 also consume their colour arguments, e.g. "38;5;200" sets fg_ to
  // "38;5;200" and skips two entries.
  void Apply(const std::string& params) {
    std::vector<int> p;
    std::size_t i = 0;
    while (true) {
      std::size_t j = params.find(';', i);
      const std::string part = params.substr(i, j == std::string::npos ? std::string::npos : j - i);
      // ASSERT_EQ in a void function returns from Apply on failure, so a non-digit field stops the
      // parse before any attribute changes.
      ASSERT_EQ(part.find_first_not_of("0123456789"), std::string::npos) << "unexpected parameter " << params;
      // An empty field counts as 0, so "\x1b[m" resets like "\x1b[0m".
      p.push_back(part.empty() ? 0 : std::stoi(part));
      if (j == std::string::npos) break;
      i = j + 1;
    }
    for (std::size_t k = 0; k < p.size(); ++k) {
      const int v = p[k];
      // Parameter 0 clears every attribute and both colours.
      if (v == 0) {
        on_.fill(false);
        overline_ = false;
        fg_.clear();
        bg_.clear();
      } else if (v >= 1 && v <= 9 && v != 6) {
        on_[static_cast<std::size_t>(v)] = true;
      } else if (v == 22) {
        on_[1] = on_[2] = false;
      } else if (v >= 23 && v <= 29 && v != 26) {
        on_[static_cast<std::size_t>(v - 20)] = false;
      } else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) {
        fg_ = std::to_string(v);
      } else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107)) {
        bg_ = std::to_string(v);
      } else if (v == 53 || v == 55) {
        // Overline is kept apart from on_ because its parameters lie outside 1 to 9.
        overline_ = v == 53;
      } else if (v == 39) {
        fg_.clear();
      } else if (v == 49) {
        bg_.clear();
      } else if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5) {
        (v == 38 ? fg_ : bg_) = std::to_string(v) + ";5;" + std::to_string(p[k + 2]);
        k += 2;
      } else if ((v == 38 || v == 48) && k + 4 < p.size() && p[k + 1] == 2) {
        (v == 38 ? fg_ : bg_) = std::to_string(v) + ";2;" + std::to_string(p[k + 2]) + ";" + std::to_string(p[k + 3]) +
                                ";" + std::to_string(p[k + 4]);
        k += 4;
      } else {
        // ADD_FAILURE is non-fatal, so the remaining parameters are still applied.
        ADD_FAILURE() << "unexpected attribute " << v << " in " << params;
      }
    }
  }
  // Writes attributes 1 to 9 in ascending order, then overline, foreground, background, one
  // sequence each; "\x1b[1;31m" and "\x1b[31m\x1b[1m" both give "\x1b[1m\x1b[31m", and plain
  // attributes give "".
  [[nodiscard]] std::string Form() const {
    std::string out;
    for (int v = 1; v <= 9; ++v) {
      if (on_[static_cast<std::size_t>(v)]) out += "\x1b[" + std::to_string(v) + "m";
    }
    if (overline_) out += "\x1b[53m";
    if (!fg_.empty()) out += "\x1b[" + fg_ + "m";
    if (!bg_.empty()) out += "\x1b[" + bg_ + "m";
    return out;
  }

 private:
  // Indexed by the SGR parameter itself; index 0 is never set.
  std::array<bool, 10> on_{};
  bool overline_ = false;
  // Empty means the terminal's default colour.
  std::string fg_, bg_;
};

// A tiny terminal: understands what the renderer sends (cursor position, clears, attributes) and
// text of one cell per character, so the test can check what the screen shows after the bytes,
// and with which attributes.
class Screen {
 public:
  // Ch holds one character's UTF-8 bytes plus any combining marks joined to it; Attr is the pen's
  // Form at the time of writing.
  struct Cell {
    std::string Ch = " ";
    std::string Attr;
  };

  // Every cell starts as a space with no attributes.
  Screen(int w, int h) : w_(w), rows_(static_cast<size_t>(h), std::vector<Cell>(static_cast<size_t>(w))) {}

  // CSI sequences run up to their final byte in 0x40 to 0x7e and go to csi; other bytes are read
  // as UTF-8 characters, each filling the cell at the cursor and advancing one column with no
  // wrapping.
  void Apply(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
      auto c = static_cast<unsigned char>(bytes[i]);
      if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        size_t j = i + 2;
        while (j < bytes.size() && (bytes[j] < 0x40 || bytes[j] > 0x7e)) ++j;
        // Returns from Apply, dropping the rest of the bytes.
        ASSERT_LT(j, bytes.size()) << "unterminated sequence";
        csi(bytes.substr(i + 2, j - i - 2), bytes[j]);
        i = j + 1;
        continue;
      }
      // Newlines and other control bytes fail: the renderer has to move the cursor with sequences
      // only.
      ASSERT_GE(c, 0x20) << "unexpected control byte " << int(c);
      // Length follows the lead byte, e.g. a lead byte from 0xe0 up to 0xef takes three bytes.
      size_t n = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
      std::string ch = bytes.substr(i, n);
      i += n;
      // Compared as bytes, which for UTF-8 follows code point order, so only two-byte characters
      // between the bounds match.
      if (ch >= "\xcc\x80" && ch <= "\xcd\xaf") {  // combining mark: joins the cell before
        // A mark in column 0 has no earlier cell to join.
        ASSERT_GT(col_, 0);
        rows_[static_cast<size_t>(row_)][static_cast<size_t>(col_ - 1)].Ch += ch;
        continue;
      }
      ASSERT_LT(col_, w_) << "text written past the right edge";
      rows_[static_cast<size_t>(row_)][static_cast<size_t>(col_++)] = Cell{ch, pen_.Form()};
    }
  }

  // Joins each row's cells, trims trailing spaces and ends every row with '\n'; a blank row gives
  // "\n", since find_last_not_of returns npos and npos + 1 is 0.
  [[nodiscard]] std::string Text() const {
    std::string out;
    for (const auto& r : rows_) {
      std::string line;
      for (const auto& c : r) line += c.Ch;
      out += line.substr(0, line.find_last_not_of(' ') + 1);
      out += '\n';
    }
    return out;
  }

  [[nodiscard]] const std::string& Attr(int row, int col) const {
    return rows_[static_cast<size_t>(row)][static_cast<size_t>(col)].Attr;
  }

 private:
  // Private modes ('?') are ignored; H takes 1-based "row;column", e.g. "2;5" puts the cursor at
  // row 1, column 4. Cleared cells take the pen's current form, so attribute checks also see the
  // colour a clear leaves behind.
  void csi(const std::string& params, char fin) {
    if (!params.empty() && params[0] == '?') return;  // modes
    auto clear = [&](int row, int from) {
      for (int c = from; c < w_; ++c) rows_[static_cast<size_t>(row)][static_cast<size_t>(c)] = Cell{" ", pen_.Form()};
    };
    if (fin == 'H') {
      int r = 1, c = 1;
      // Fields left out keep their default of 1, e.g. "3" moves to row 3, column 1.
      if (!params.empty()) sscanf(params.c_str(), "%d;%d", &r, &c);
      row_ = r - 1;
      col_ = c - 1;
    } else if (fin == 'J' && params == "2") {
      for (int r = 0; r < static_cast<int>(rows_.size()); ++r) clear(r, 0);
    } else if (fin == 'K' && params == "2") {
      clear(row_, 0);
    } else if (fin == 'K' && (params.empty() || params == "0")) {
      clear(row_, col_);
    } else if (fin == 'm') {
      pen_.Apply(params);
    } else {
      // Any sequence the model does not know fails the test instead of being skipped.
      ADD_FAILURE() << "unexpected sequence " << params << fin;
    }
  }

  int w_;
  int row_ = 0, col_ = 0;
  Pen pen_;
  std::vector<std::vector<Cell>> rows_;
};

// Builds Text's form for a screen of h rows: each given line plus '\n', then empty rows, e.g.
// {"one"} with h 5 gives "one\n\n\n\n\n".
std::string expectScreen(std::initializer_list<const char*> lines, int h) {
  std::string out;
  int n = 0;
  for (const char* l : lines) {
    out += l;
    out += '\n';
    ++n;
  }
  for (; n < h; ++n) out += '\n';
  return out;
}

TEST(RendererTest, FirstFrameRepaintsEverythingInsideOneSynchronizedUpdate) {
  Frame f = MakeFrame("hello\n\nworld", 20, 5);
  std::string bytes = RenderDiff(nullptr, f);
  EXPECT_TRUE(bytes.starts_with("\x1b[?2026h"));
  EXPECT_TRUE(bytes.ends_with("\x1b[?2026l"));
  EXPECT_NE(bytes.find("\x1b[?25l"), std::string::npos);
  Screen s(20, 5);
  // Stale text that the first frame's repaint must clear.
  s.Apply("left by others");
  s.Apply(bytes);
  EXPECT_EQ(s.Text(), expectScreen({"hello", "", "world"}, 5));
}

TEST(RendererTest, OnlyChangedLinesAreWritten) {
  Frame a = MakeFrame("line one\nline two\nline three", 20, 5);
  // The previous frame is passed so the new one can be built against it.
  Frame b = MakeFrame("line one\nline 2\nline three", 20, 5, &a);
  std::string bytes = RenderDiff(&a, b);
  // Rows whose text did not change must not be resent.
  EXPECT_EQ(bytes.find("line one"), std::string::npos);
  EXPECT_EQ(bytes.find("line three"), std::string::npos);
  EXPECT_TRUE(bytes.starts_with("\x1b[?2026h"));
  EXPECT_TRUE(bytes.ends_with("\x1b[?2026l"));

  Screen s(20, 5);
  // The screen first shows frame a, as a terminal would before the diff.
  s.Apply(RenderDiff(nullptr, a));
  s.Apply(bytes);
  EXPECT_EQ(s.Text(), expectScreen({"line one", "line 2", "line three"}, 5));
}

// Applies the frames in turn and checks the screen shows the last one, returning the last bytes.
std::string applyFrames(Screen& s, const std::vector<std::string>& views, int w, int h) {
  // Empty until the first frame, whose diff is then a full paint.
  std::optional<Frame> last;
  std::string bytes;
  for (const auto& v : views) {
    // Each frame is built and diffed against the one before.
    Frame f = MakeFrame(v, w, h, last ? &*last : nullptr);
    bytes = RenderDiff(last ? &*last : nullptr, f);
    s.Apply(bytes);
    // Moved only after RenderDiff has read it.
    last = std::move(f);
  }
  return bytes;
}

TEST(RendererTest, OneCharacterEditInALongStyledLineWritesOnlyThatPart) {
  std::string line;
  for (int i = 0; i < 4; ++i)
    line += "\x1b[38;2;95;175;255m\x1b[48;2;48;48;48m" + std::string(48, static_cast<char>('a' + i)) + "\x1b[0m";
  std::string edited = line;
  // No escape sequence in the line holds a 'c', so this finds the first of the c run at column 96;
  // 10 more is column 106.
  edited[edited.find('c') + 10] = 'X';
  Screen s(200, 3);
  std::string bytes = applyFrames(s, {"top\n" + line, "top\n" + edited}, 200, 3);
  // Well under the 192 characters of the row: only the edited part, its colours and the framing
  // sequences fit in 80 bytes.
  EXPECT_LT(bytes.size(), 80u) << bytes;
  std::string want = std::string(48, 'a') + std::string(48, 'b') + std::string(10, 'c') + "X" + std::string(37, 'c') +
                     std::string(48, 'd');
  EXPECT_EQ(s.Text(), "top\n" + want + "\n\n");
  // The new X in column 106 and the c after it keep the run's colours.
  EXPECT_EQ(s.Attr(1, 106), "\x1b[38;2;95;175;255m\x1b[48;2;48;48;48m");
  EXPECT_EQ(s.Attr(1, 107), "\x1b[38;2;95;175;255m\x1b[48;2;48;48;48m");
}

TEST(RendererTest, LineEditsLeaveTheScreenShowingTheNewLine) {
  struct Edit {
    const char* Name;
    std::string Before, After, Want;
    int Width = 20;
  };
  // Width defaults to 20; the last two use 10, so one line exactly fills the row and one is cut to
  // it.
  const std::vector<Edit> edits = {
      {"longer", "hello world", "hello, big world!", "hello, big world!"},
      {"shorter", "hello world", "help", "help"},
      {"same width in the middle", "abcdef", "abXYef", "abXYef"},
      {"colour of the tail changes", "\x1b[31mAB\x1b[0mC", "\x1b[32mAB\x1b[0mC", "ABC"},
      {"combining mark changes", "xe\xcc\x81y", "xe\xcc\x80y", "xe\xcc\x80y"},
      {"fills the last column", "short", "0123456789", "0123456789", 10},
      {"cut at the last column", "abc", "0123456789abc", "0123456789", 10},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.Name);
    // A fresh screen for each edit, so one case cannot mask another.
    Screen s(e.Width, 2);
    applyFrames(s, {e.Before, e.After}, e.Width, 2);
    EXPECT_EQ(s.Text(), e.Want + "\n\n");
  }
}

TEST(RendererTest, AttributesFollowTheNewLine) {
  Screen s(10, 1);
  // After the diff, A and B are green and C is plain.
  applyFrames(s, {"\x1b[31mAB\x1b[0mC", "\x1b[32mAB\x1b[0mC"}, 10, 1);
  EXPECT_EQ(s.Attr(0, 0), "\x1b[32m");
  EXPECT_EQ(s.Attr(0, 1), "\x1b[32m");
  EXPECT_EQ(s.Attr(0, 2), "");
  // The same screen is reused; this second run starts with a full paint of its first frame over
  // what was there.
  applyFrames(s, {"x\x1b[1myz", "q\x1b[1myz"}, 10, 1);
  EXPECT_EQ(s.Text(), "qyz\n");
  EXPECT_EQ(s.Attr(0, 0), "");
  EXPECT_EQ(s.Attr(0, 1), "\x1b[1m");
}

TEST(RendererTest, UnchangedFrameWritesNothing) {
  Frame a = MakeFrame("same\nframe", 20, 5);
  Frame b = MakeFrame("same\nframe", 20, 5, &a);
  // Identical frames give no bytes at all, not even the synchronized-update wrapper.
  EXPECT_EQ(RenderDiff(&a, b), "");
}

TEST(RendererTest, ShorterFrameClearsTheRowsItLeft) {
  Frame a = MakeFrame("one\ntwo\nthree", 20, 5);
  // Rows two and three must be cleared on screen, not just left out.
  Frame b = MakeFrame("one", 20, 5, &a);
  Screen s(20, 5);
  s.Apply(RenderDiff(nullptr, a));
  s.Apply(RenderDiff(&a, b));
  EXPECT_EQ(s.Text(), expectScreen({"one"}, 5));
}

TEST(RendererTest, ResizeRepaintsEverything) {
  Frame a = MakeFrame("one\ntwo", 20, 5);
  // Same text at a new width.
  Frame b = MakeFrame("one\ntwo", 30, 5, &a);
  std::string bytes = RenderDiff(&a, b);
  // A width change clears the screen and resends every line.
  EXPECT_NE(bytes.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(bytes.find("one"), std::string::npos);
  EXPECT_NE(bytes.find("two"), std::string::npos);
}

TEST(RendererTest, FrameIsCutToTheTerminal) {
  // Height 3 keeps three lines and width 4 cuts the first to "abcd".
  Frame f = MakeFrame("abcdefghij\nxyz\n3\n4\n5", 4, 3);
  ASSERT_EQ(f.Lines.size(), 3u);
  Screen s(4, 3);
  s.Apply(RenderDiff(nullptr, f));
  EXPECT_EQ(s.Text(), expectScreen({"abcd", "xyz", "3"}, 3));
}

TEST(RendererTest, CutKeepsStyledTextWithinTheWidth) {
  // Cutting at width 3 must not leave the colour's text spilling past column 3.
  Frame f = MakeFrame("\x1b[31mred text here\x1b[0m", 3, 2);
  Screen s(3, 2);
  s.Apply(RenderDiff(nullptr, f));
  EXPECT_EQ(s.Text(), expectScreen({"red"}, 2));
}

TEST(RendererTest, ZeroSizeShowsNothing) {
  // No rows at zero size; with a negative width nothing is written on the screen either.
  Frame f = MakeFrame("text", 0, 0);
  EXPECT_TRUE(f.Lines.empty());
  Frame g = MakeFrame("text", -3, 2);
  Screen s(1, 2);
  s.Apply(RenderDiff(nullptr, g));
  EXPECT_EQ(s.Text(), expectScreen({}, 2));
}

}  // namespace
}  // namespace platform::runtime

namespace platform::runtime {
namespace {

// A terminal that places whole clusters and advances by a width of its own, as terminals do that
// measure code point by code point (an emoji with a presentation selector or a joined emoji takes one
// cell there) or by cluster (two cells).
class ClusterTerminal {
 public:
  // Cells hold whole clusters; cells covered by a wide cluster hold "", so Text writes each
  // cluster once.
  ClusterTerminal(int w, int h, bool narrowEmoji)
      : w_(w),
        narrow_(narrowEmoji),
        rows_(static_cast<size_t>(h), std::vector<std::string>(static_cast<size_t>(w), " ")) {}

  // Unlike Screen, nothing is asserted: a text run up to the next escape is split into grapheme
  // clusters and each is placed at the cursor.
  void Apply(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
      if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        size_t j = i + 2;
        while (j < bytes.size() && (bytes[j] < 0x40 || bytes[j] > 0x7e)) ++j;
        csi(bytes.substr(i + 2, j - i - 2), bytes[j]);
        i = j + 1;
        continue;
      }
      // The run ends at the next ESC or at the end of the bytes.
      const size_t end = std::min(bytes.find('\x1b', i), bytes.size());
      for (const std::string& cluster : text::Graphemes(std::string_view(bytes).substr(i, end - i))) put(cluster);
      i = end;
    }
  }

  [[nodiscard]] std::string Text() const {
    std::string out;
    for (const auto& r : rows_) {
      for (const auto& c : r) out += c;
      out += '\n';
    }
    return out;
  }

 private:
  // Advance is style::Width, or 1 on the narrow model for a cluster holding a presentation
  // selector or joiner; a cluster of width 2 at column 5 fills column 5, empties 6 and moves to 7.
  void put(const std::string& cluster) {
    int advance = style::Width(cluster);
    if (narrow_ &&
        (cluster.find("\xEF\xB8\x8F") != std::string::npos || cluster.find("\xE2\x80\x8D") != std::string::npos))
      advance = 1;
    // Past the right edge clusters are dropped, not wrapped.
    if (col_ >= w_) return;
    auto& row = rows_[static_cast<size_t>(row_)];
    row[static_cast<size_t>(col_)] = cluster;
    for (int k = 1; k < advance && col_ + k < w_; ++k) row[static_cast<size_t>(col_) + static_cast<size_t>(k)] = "";
    // A negative width never moves the cursor back.
    col_ += std::max(advance, 0);
  }

  void csi(const std::string& params, char fin) {
    if (!params.empty() && params[0] == '?') return;
    auto clear = [&](int row, int from) {
      for (int c = from; c < w_; ++c) rows_[static_cast<size_t>(row)][static_cast<size_t>(c)] = " ";
    };
    if (fin == 'H') {
      int r = 1, c = 1;
      if (!params.empty()) sscanf(params.c_str(), "%d;%d", &r, &c);
      row_ = r - 1;
      // The column is clamped to the last cell, so a move past the edge lands there.
      col_ = std::min(c - 1, w_ - 1);
    } else if (fin == 'J') {
      for (int r = 0; r < static_cast<int>(rows_.size()); ++r) clear(r, 0);
    } else if (fin == 'K') {
      // "2" clears the whole row; any other parameters clear from the cursor on. J clears every
      // row whatever its parameters.
      clear(row_, params == "2" ? 0 : col_);
    }
  }

  int w_;
  bool narrow_;
  int row_ = 0, col_ = 0;
  std::vector<std::vector<std::string>> rows_;
};

// Whatever a terminal makes of such a cluster, a partial redraw leaves the screen as a full repaint of
// the same frame does.
TEST(RendererTest, APartialRedrawAfterAClusterOfDisputedWidthEqualsAFullRepaint) {
  const std::string heart = "\xE2\x9D\xA4\xEF\xB8\x8F";                          // U+2764 U+FE0F
  const std::string astronaut = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x9A\x80";  // woman, joiner, rocket
  struct Case {
    const char* name;
    std::string before, after;
  };
  const Case cases[] = {
      {"only the text after the heart changes", "a" + heart + "bcd", "a" + heart + "bce"},
      {"only the text after a joined emoji changes", "hi " + astronaut + " there", "hi " + astronaut + " where"},
      {"both ends change", "a" + heart + "bcd", "x" + heart + "bce"},
      {"a line gains a joined emoji", "quiet line qqqq", "hi " + astronaut + " there"},
      {"the emoji moves", heart + "abcdef", "ab" + heart + "cdef"},
      {"styled", "\x1b[31m" + heart + "\x1b[0m one", "\x1b[32m" + heart + "\x1b[0m two"},
  };
  // Every case runs under both width models; on each the partial redraw must match a full repaint
  // on the same model.
  for (const bool narrow : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (narrow ? ", narrow terminal" : ", wide terminal"));
      const Frame before = MakeFrame(c.before, 20, 1);
      const Frame after = MakeFrame(c.after, 20, 1, &before);
      ClusterTerminal partial(20, 1, narrow);
      // The partial terminal shows the old frame first, then takes only the diff.
      partial.Apply(RenderDiff(nullptr, before));
      partial.Apply(RenderDiff(&before, after));
      ClusterTerminal full(20, 1, narrow);
      full.Apply(RenderDiff(nullptr, after));
      EXPECT_EQ(partial.Text(), full.Text());
    }
  }
}

// Changes far apart in a row are written run by run: a recoloured edge at both ends of a panel does
// not resend the panel's text between them. Whatever way a row is rewritten, the screen shows what
// a full repaint shows, cell by cell and attribute by attribute.
TEST(RendererTest, ChangesApartAreWrittenRunByRun) {
  const std::string blue = "\x1b[38;2;95;175;255m", violet = "\x1b[38;2;175;135;255m", bold = "\x1b[1m";
  const std::string text = "\x1b[38;5;252m" + std::string(70, 'x') + "\x1b[0m";
  // An edge character in the given colour at each end of the row, each followed by a reset, with
  // the text between.
  auto edged = [&](const std::string& colour, const std::string& middle) {
    return colour + "\xE2\x94\x82\x1b[0m " + middle + " " + colour + "\xE2\x94\x82\x1b[0m";
  };
  struct Case {
    const char* name;
    std::string before, after;
    std::size_t most;  // bytes at most for the row; 0: no bound
  };
  const Case cases[] = {
      {"recoloured edges", edged(blue, text), edged(violet, text), 110},
      {"recoloured top edge", blue + "\xE2\x95\xAD" + std::string(10, '-') + "\x1b[0m",
       violet + "\xE2\x95\xAD" + std::string(10, '-') + "\x1b[0m", 0},
      {"two words apart", "alpha " + std::string(60, '.') + " omega", "ALPHA " + std::string(60, '.') + " OMEGA", 60},
      {"attributes inside a run", "ab" + bold + "cd\x1b[0mef", "aB" + bold + "Cd\x1b[m" + violet + "ef", 0},
      {"shorter, styled", edged(blue, text), blue + "\xE2\x94\x82\x1b[0m short", 0},
      {"longer", "abc", "abc" + bold + " and more\x1b[0m", 0},
      {"Latin and box drawing", "caf\xC3\xA9 \xE2\x94\x80\xE2\x94\x80 na\xC3\xAFve",
       "caf\xC3\xA9 \xE2\x94\x80\xE2\x94\x81 na\xC3\xAFvE", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Row 0 stays "top", so only row 1 differs; width 90 holds every line.
    const Frame before = MakeFrame("top\n" + c.before, 90, 2);
    const Frame after = MakeFrame("top\n" + c.after, 90, 2, &before);
    Screen partial(90, 2);
    partial.Apply(RenderDiff(nullptr, before));
    const std::string bytes = RenderDiff(&before, after);
    partial.Apply(bytes);
    Screen full(90, 2);
    full.Apply(RenderDiff(nullptr, after));
    EXPECT_EQ(partial.Text(), full.Text());
    // Row 1 is the only row that changes, so only its attributes are compared.
    for (int col = 0; col < 90; ++col) EXPECT_EQ(partial.Attr(1, col), full.Attr(1, col)) << "column " << col;
    if (c.most > 0) {
      EXPECT_LE(bytes.size(), c.most) << bytes;
    }
  }
}

// Counts each "\x1b[m", "\x1b[0m" and reset starting a longer sequence; "\x1b[0;32m" counts once,
// as no two patterns match at the same place.
int resets(const std::string& bytes) {
  int n = 0;
  for (const char* reset : {"\x1b[m", "\x1b[0m", "\x1b[0;"}) {
    for (std::size_t i = bytes.find(reset); i != std::string::npos; i = bytes.find(reset, i + 1)) ++n;
  }
  return n;
}

// Between neighbouring cells only the attributes that differ are switched, each off by its own
// parameter; what the renderer cannot model is written after a reset. Either way the screen shows
// what a full repaint shows, and the frame leaves the attributes reset.
TEST(RendererTest, AttributeChangesSwitchOnlyWhatDiffers) {
  const std::string reset = "\x1b[0m";
  const std::string grey = "\x1b[38;2;208;208;208m";
  struct Case {
    const char* name;
    std::string before, after;
    int resets;  // at most, the closing one included
  };
  const Case cases[] = {
      {"bold off", "\x1b[1mabcd" + reset, "\x1b[1mab" + reset + "cd", 1},
      {"bold to faint", "\x1b[1mabcd" + reset, "\x1b[1mab" + reset + "\x1b[2mcd" + reset, 1},
      {"faint to bold", "\x1b[2mabcd" + reset, "\x1b[2mab" + reset + "\x1b[1mcd" + reset, 1},
      {"bold and faint, then bold alone", "\x1b[1;2mabcd" + reset, "\x1b[1;2mab" + reset + "\x1b[1mcd" + reset, 1},
      {"reverse off", grey + "ab\x1b[7mcd" + reset, grey + "abc\x1b[7md" + reset, 1},
      {"colour to default", "\x1b[31mabcd" + reset, "\x1b[31mab" + reset + "cd", 1},
      {"background to default", "\x1b[44;31mabcd" + reset, "\x1b[44;31mab" + reset + "\x1b[31mcd" + reset, 1},
      {"italic, underline and crossed out off", "\x1b[3;4;9mabcd" + reset, "\x1b[3;4;9ma" + reset + "bcd", 1},
      {"blink and conceal off", "\x1b[5;8mabcd" + reset, "\x1b[5;8mab" + reset + "cd", 1},
      {"256 colours to true colour", "\x1b[38;5;200mabcd" + reset, "\x1b[38;2;10;20;30mab\x1b[38;5;200mcd" + reset, 1},
      {"a reset inside a sequence", "\x1b[1;31mabcd" + reset, "\x1b[1;31mab\x1b[0;32mcd" + reset, 2},
      {"a character typed before the cursor", grey + "ab" + reset + "\x1b[7m" + grey + " " + reset,
       grey + "abc" + reset + "\x1b[7m" + grey + " " + reset, 1},
      {"an attribute not modelled", "\x1b[53mabcd" + reset, "ab\x1b[53mcd" + reset, 3},
      {"two rows, one colour", "\x1b[31maaaa" + reset + "\n\x1b[31mbbbb" + reset,
       "\x1b[31mAaaa" + reset + "\n\x1b[31mBbbb" + reset, 1},
      {"a cleared rest of the row", "\x1b[44mabcdefgh" + reset, "\x1b[44mab" + reset, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Height 3 leaves two rows below "top" for the two-row case.
    const Frame before = MakeFrame("top\n" + c.before, 30, 3);
    const Frame after = MakeFrame("top\n" + c.after, 30, 3, &before);
    Screen partial(30, 3);
    partial.Apply(RenderDiff(nullptr, before));
    const std::string bytes = RenderDiff(&before, after);
    partial.Apply(bytes);
    Screen full(30, 3);
    full.Apply(RenderDiff(nullptr, after));
    EXPECT_EQ(partial.Text(), full.Text());
    for (int row = 1; row < 3; ++row) {
      for (int col = 0; col < 30; ++col) {
        EXPECT_EQ(partial.Attr(row, col), full.Attr(row, col)) << "row " << row << " column " << col;
      }
    }
    EXPECT_LE(resets(bytes), c.resets) << bytes;
    // Everything before the last end of the synchronized update is what the frame leaves the
    // terminal with.
    const std::size_t end = bytes.rfind("\x1b[?2026l");
    ASSERT_NE(end, std::string::npos);
    // Whatever is written next starts from plain attributes.
    Screen afterText(30, 3);
    // A character written after the frame's bytes shows which attributes the frame left on.
    afterText.Apply(bytes.substr(0, end) + "\x1b[1;1Hx");
    EXPECT_EQ(afterText.Attr(0, 0), "");
  }
}

TEST(RendererTest, PlainLinesAreWrittenWithoutExtraMoves) {
  // The frames differ only in the last word, after multi-byte characters.
  const Frame before = MakeFrame("caf\xC3\xA9 \xE4\xB8\xAD one", 20, 1);
  const Frame after = MakeFrame("caf\xC3\xA9 \xE4\xB8\xAD two", 20, 1, &before);
  const std::string bytes = RenderDiff(&before, after);
  // No text here holds an 'H', so this counts cursor moves: one for the changed word.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 'H'), 1) << bytes;
}

}  // namespace
}  // namespace platform::runtime
