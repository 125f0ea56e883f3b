#include "platform/runtime/renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::runtime {
namespace {

// A tiny terminal: understands what the renderer sends (cursor position, clears, attributes) and
// plain ASCII, so the test can check what the screen shows after the bytes.
class Screen {
 public:
  Screen(int w, int h) : w_(w), rows_(static_cast<size_t>(h), std::string(static_cast<size_t>(w), ' ')) {}

  void Apply(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
      char c = bytes[i];
      if (c == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        size_t j = i + 2;
        while (j < bytes.size() && (bytes[j] < 0x40 || bytes[j] > 0x7e)) ++j;
        ASSERT_LT(j, bytes.size()) << "unterminated sequence";
        csi(bytes.substr(i + 2, j - i - 2), bytes[j]);
        i = j + 1;
        continue;
      }
      ASSERT_GE(c, 0x20) << "unexpected control byte " << int(c);
      ASSERT_LT(col_, w_) << "text written past the right edge";
      rows_[static_cast<size_t>(row_)][static_cast<size_t>(col_++)] = c;
      ++i;
    }
  }

  [[nodiscard]] std::string Text() const {
    std::string out;
    for (const auto& r : rows_) {
      out += r.substr(0, r.find_last_not_of(' ') + 1);
      out += '\n';
    }
    return out;
  }

 private:
  void csi(const std::string& params, char fin) {
    if (!params.empty() && params[0] == '?') return;  // modes
    if (fin == 'H') {
      int r = 1, c = 1;
      if (!params.empty()) sscanf(params.c_str(), "%d;%d", &r, &c);
      row_ = r - 1;
      col_ = c - 1;
    } else if (fin == 'J' && params == "2") {
      for (auto& r : rows_) r.assign(static_cast<size_t>(w_), ' ');
    } else if (fin == 'K' && params == "2") {
      rows_[static_cast<size_t>(row_)].assign(static_cast<size_t>(w_), ' ');
    } else if (fin != 'm') {
      ADD_FAILURE() << "unexpected sequence " << params << fin;
    }
  }

  int w_;
  int row_ = 0, col_ = 0;
  std::vector<std::string> rows_;
};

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
  s.Apply("left by others");
  s.Apply(bytes);
  EXPECT_EQ(s.Text(), expectScreen({"hello", "", "world"}, 5));
}

TEST(RendererTest, OnlyChangedLinesAreWritten) {
  Frame a = MakeFrame("line one\nline two\nline three", 20, 5);
  Frame b = MakeFrame("line one\nline 2\nline three", 20, 5, &a);
  std::string bytes = RenderDiff(&a, b);
  EXPECT_EQ(bytes.find("line one"), std::string::npos);
  EXPECT_EQ(bytes.find("line three"), std::string::npos);
  EXPECT_NE(bytes.find("line 2"), std::string::npos);
  EXPECT_TRUE(bytes.starts_with("\x1b[?2026h"));
  EXPECT_TRUE(bytes.ends_with("\x1b[?2026l"));

  Screen s(20, 5);
  s.Apply(RenderDiff(nullptr, a));
  s.Apply(bytes);
  EXPECT_EQ(s.Text(), expectScreen({"line one", "line 2", "line three"}, 5));
}

TEST(RendererTest, UnchangedFrameWritesNothing) {
  Frame a = MakeFrame("same\nframe", 20, 5);
  Frame b = MakeFrame("same\nframe", 20, 5, &a);
  EXPECT_EQ(RenderDiff(&a, b), "");
}

TEST(RendererTest, ShorterFrameClearsTheRowsItLeft) {
  Frame a = MakeFrame("one\ntwo\nthree", 20, 5);
  Frame b = MakeFrame("one", 20, 5, &a);
  Screen s(20, 5);
  s.Apply(RenderDiff(nullptr, a));
  s.Apply(RenderDiff(&a, b));
  EXPECT_EQ(s.Text(), expectScreen({"one"}, 5));
}

TEST(RendererTest, ResizeRepaintsEverything) {
  Frame a = MakeFrame("one\ntwo", 20, 5);
  Frame b = MakeFrame("one\ntwo", 30, 5, &a);
  std::string bytes = RenderDiff(&a, b);
  EXPECT_NE(bytes.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(bytes.find("one"), std::string::npos);
  EXPECT_NE(bytes.find("two"), std::string::npos);
}

TEST(RendererTest, FrameIsCutToTheTerminal) {
  Frame f = MakeFrame("abcdefghij\nxyz\n3\n4\n5", 4, 3);
  ASSERT_EQ(f.Lines.size(), 3u);
  Screen s(4, 3);
  s.Apply(RenderDiff(nullptr, f));
  EXPECT_EQ(s.Text(), expectScreen({"abcd", "xyz", "3"}, 3));
}

TEST(RendererTest, CutKeepsStyledTextWithinTheWidth) {
  Frame f = MakeFrame("\x1b[31mred text here\x1b[0m", 3, 2);
  Screen s(3, 2);
  s.Apply(RenderDiff(nullptr, f));
  EXPECT_EQ(s.Text(), expectScreen({"red"}, 2));
}

TEST(RendererTest, ZeroSizeShowsNothing) {
  Frame f = MakeFrame("text", 0, 0);
  EXPECT_TRUE(f.Lines.empty());
  Frame g = MakeFrame("text", -3, 2);
  Screen s(1, 2);
  s.Apply(RenderDiff(nullptr, g));
  EXPECT_EQ(s.Text(), expectScreen({}, 2));
}

}  // namespace
}  // namespace platform::runtime
