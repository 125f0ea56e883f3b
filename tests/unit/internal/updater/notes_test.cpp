// The release notes drawn as lines: block spacing, styles from the theme, wrapping, list numbering.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "internal/updater/updater.h"
#include "platform/style/style.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace updater = internal::updater;
namespace st = platform::style;
using Lines = std::vector<std::string>;

namespace {

updater::Span span(std::string text, bool bold = false, std::string href = "") {
  updater::Span s;
  s.Text = std::move(text);
  s.Bold = bold;
  s.Href = std::move(href);
  return s;
}

updater::Span plain(std::string text) {
  return span(std::move(text));
}

updater::Block block(std::string type, std::vector<updater::Span> spans) {
  updater::Block b;
  b.Type = std::move(type);
  b.Spans = std::move(spans);
  return b;
}

updater::Block block(std::string type, std::string text) {
  return block(std::move(type), std::vector<updater::Span>{plain(std::move(text))});
}

updater::Block code(std::vector<std::string> lines) {
  updater::Block b;
  b.Type = "code";
  b.Lines = std::move(lines);
  return b;
}

Lines stripped(const Lines& lines) {
  Lines out;
  for (const auto& l : lines) out.push_back(st::Strip(l));
  return out;
}

st::Style themed(velko::theme::StyleID id) {
  return velko::GetTheme()->Style(id);
}

updater::Block list(bool ordered, std::vector<std::pair<std::int64_t, std::string>> items) {
  updater::Block b;
  b.Type = "list";
  b.Ordered = ordered;
  for (auto& [indent, text] : items) b.Items.push_back({indent, {plain(text)}});
  return b;
}

TEST(ReleaseNotes, DrawsEachKindOfBlock) {
  const std::string words = "one two three four five six seven eight nine ten eleven twelve";
  const updater::Block link = block("p", {plain("See "), span("notes", true, "https://k.example/n")});
  const updater::Block heading = block("h2", {plain("New"), span("!", false, "https://x")});
  struct Case {
    const char* name;
    std::vector<updater::Block> blocks;
    int width;
    Lines want;
  };
  const Case cases[] = {
      {"nothing", {}, 80, {}},
      {"one empty line between blocks",
       {block("h3", "A"), block("", "B"), block("p", "C")},
       80,
       {"A", "", "B", "", "C"}},
      {"a heading's rule is as wide as its text; links are not shown", {heading}, 80, {"New!", "────"}},
      {"a narrow width counts as 20",
       {block("p", words)},
       0,
       {"one two three four", "five six seven eight", "nine ten eleven", "twelve"}},
      {"quotes wrap two cells narrower",
       {block("quote", words), block("p", words)},
       24,
       {"│ one two three four", "│ five six seven eight", "│ nine ten eleven twelve", "", "one two three four five",
        "six seven eight nine ten", "eleven twelve"}},
      {"code is never wrapped", {code({std::string(50, 'c')})}, 20, {"  " + std::string(50, 'c')}},
      {"a capital type is a paragraph", {block("H2", "x y")}, 80, {"x y"}},
      {"links follow their text", {link}, 80, {"See notes (https://k.example/n)"}},
      {"ordered levels count on their own",
       {list(true, {{0, "a"}, {1, "b"}, {1, "c"}, {0, "d"}, {1, "e"}})},
       80,
       {"1. a", "  1. b", "  2. c", "2. d", "  1. e"}},
      {"levels are clamped to 0..8",
       {list(false, {{12, "deep"}, {-3, "flat"}})},
       80,
       {std::string(16, ' ') + "• deep", "• flat"}},
      {"continuation lines line up after the marker",
       {list(true, {{0, "a"},
                    {0, "b"},
                    {0, "c"},
                    {0, "d"},
                    {0, "e"},
                    {0, "f"},
                    {0, "g"},
                    {0, "h"},
                    {0, "i"},
                    {0, "aaaa bbbb cccc dddd eeee"}}),
        list(false, {{0, "aaaa bbbb cccc dddd eeee"}})},
       20,
       {"1. a", "2. b", "3. c", "4. d", "5. e", "6. f", "7. g", "8. h", "9. i", "10. aaaa bbbb cccc", "    dddd eeee",
        "", "• aaaa bbbb cccc", "  dddd eeee"}},
      {"an item without text is its marker", {list(false, {{1, ""}})}, 80, {"  • "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(stripped(updater::RenderNotes(c.blocks, c.width)), c.want);
  }
}

TEST(ReleaseNotes, TakesItsLooksFromTheThemeAndTheRuns) {
  const Lines lines = updater::RenderNotes({block("h2", "abc"), block("h3", "n"), code({"x"}), block("quote", "q"),
                                            block("p", {plain("a"), span("b", true, "h")})},
                                           80);
  const Lines want = {themed(velko::theme::StyleTitle).Render("abc"),
                      themed(velko::theme::StyleTitle).Render("───"),
                      "",
                      themed(velko::theme::StyleName).Render("n"),
                      "",
                      themed(velko::theme::StyleSecondary).Render("  x"),
                      "",
                      themed(velko::theme::StyleSecondary).Render("│ ") + st::Style().Render("q"),
                      "",
                      st::Style().Render("a") + st::Style().Bold().Render("b (h)")};
  EXPECT_EQ(lines, want);
}

}  // namespace
