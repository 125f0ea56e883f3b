/*
 * Checks the full help panel on its own: a framed box with a title line, a rule, and the current
 * keymap's full help centred in columns below them. SetUp registers a keymap of five bindings and
 * makes it current. Each case sizes the widget and compares the stripped Render output or the size
 * answers.
 */
#include "widget/fullhelp/widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "internal/theme/theme.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "support/test_routes.h"
#include "support/unit.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"

namespace widget::fullhelp {
namespace {

namespace st = platform::style;

class FullHelpTest : public testsupport::TranslatedTest {
 protected:
  void SetUp() override {
    TranslatedTest::SetUp();
    velko::SetTheme(internal::theme::NewKestruneDarkTheme());
    tipwell::Reset();
    auto km = tipwell::NewKeymap();
    // Each binding shows key k with help text kk, which keeps the drawn columns easy to read.
    for (const char* k : {"a", "b", "c", "d", "e"}) km->NewKeyBinding({{k}, {k, std::string(k) + k}, true}, false);
    tipwell::RegisterContext(testsupport::testroute::help::Ctx, km);
    tipwell::SwitchContext(testsupport::testroute::help::Ctx);
  }
  void TearDown() override {
    tipwell::Reset();
    velko::Init();
  }
};

TEST_F(FullHelpTest, Sizes) {
  auto w = New();
  w->Resize({30, 10});
  // Title and rule, frame of one line at top and bottom, and one more.
  EXPECT_EQ(w->GetMinSize(), (velko::Size{1, 5}));
  EXPECT_EQ(w->GetPreferredSize(), (velko::Size{1, 7}));  // 3 rows of full help
}

TEST_F(FullHelpTest, DrawsTitleRuleAndCentredFullHelpInItsFrame) {
  auto w = New();
  // An inner width of 22 and three help rows leave one blank line above the bottom border. The
  // five keys fill a column of three and then a second column.
  w->Resize({24, 8});
  EXPECT_EQ(st::Strip(w->Render()),
            "╭──────────────────────╮\n"
            "│Help                  │\n"
            "│──────────────────────│\n"
            "│   a - aa   d - dd    │\n"
            "│   b - bb   e - ee    │\n"
            "│   c - cc             │\n"
            "│                      │\n"
            "╰──────────────────────╯");
}

TEST_F(FullHelpTest, AtItsMinimumHeightShowsTheFirstKeyAndAMarkOnItsOneRow) {
  auto w = New();
  w->SetTitle("Keys");
  // Height 5 leaves a single help row, which shows the first binding and an ellipsis for the rest;
  // SetTitle replaces the default Help.
  w->Resize({20, 5});
  EXPECT_EQ(st::Strip(w->Render()),
            "╭──────────────────╮\n"
            "│Keys              │\n"
            "│──────────────────│\n"
            "│    a - aa   …    │\n"
            "╰──────────────────╯");
}

TEST_F(FullHelpTest, IndependentOfShowAllAndEmptyWithoutKeymap) {
  auto w = New();
  w->Resize({20, 6});
  const std::string shown = w->Render();
  tipwell::ShowAll = true;
  // ShowAll changes nothing here, unlike for the help line.
  EXPECT_EQ(w->Render(), shown);

  // With no keymap for the context the body stays blank, and the preferred height drops to the
  // minimum of five.
  tipwell::SwitchContext(testsupport::testroute::help::Nowhere);
  EXPECT_EQ(st::Strip(w->Render()),
            "╭──────────────────╮\n"
            "│Help              │\n"
            "│──────────────────│\n"
            "│                  │\n"
            "│                  │\n"
            "╰──────────────────╯");
  EXPECT_EQ(w->GetPreferredSize(), (velko::Size{1, 5}));
}

}  // namespace
}  // namespace widget::fullhelp
