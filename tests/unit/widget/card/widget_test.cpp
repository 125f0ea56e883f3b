/*
 * Checks a card widget that draws a title row above its content inside a rounded frame, and that
 * bounds the sizes it is given. Each case builds a card with New, sets Title and Content, sizes it
 * with Resize and compares the stripped render row by row through lines().
 */
#include "widget/card/widget.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/style/style.h"

namespace widget::card {
namespace {

// Splits on newlines; a trailing newline adds no empty last row, since getline stops at the end of
// input.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(CardTest, TitleAboveContentInTheFrame) {
  struct Case {
    std::string title, content;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"Biome", "Forest", {"╭──────────╮", "│Biome     │", "│Forest    │", "╰──────────╯"}},
      {"", "Forest", {"╭──────────╮", "│          │", "│Forest    │", "╰──────────╯"}},  // the title line stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    auto card = New();
    card->Title = c.title;
    card->Content = c.content;
    card->Resize(velko::Size{12, 4});
    EXPECT_EQ(lines(platform::style::Strip(card->Render())), c.rows);
  }
}

TEST(CardTest, FixedSizes) {
  auto card = New();
  card->SetMinSize(velko::Size{3, 3});
  card->SetPreferredSize(velko::Size{50, 9});
  // The setters bound their input: a 3x3 minimum reads back as 10x4 and a 50x9 preferred as 20x4,
  // so the height is held at 4 either way.
  EXPECT_EQ(card->GetMinSize(), (velko::Size{10, 4}));
  EXPECT_EQ(card->GetPreferredSize(), (velko::Size{20, 4}));
  EXPECT_FALSE(card->Update(platform::runtime::Msg{}));
  EXPECT_FALSE(card->Init());
}

}  // namespace
}  // namespace widget::card
