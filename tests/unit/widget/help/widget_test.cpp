#include "widget/help/widget.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/style/style.h"
#include "support/test_routes.h"
#include "tipwell/tipwell.h"

namespace widget::help {
namespace {

namespace st = platform::style;

class HelpLineTest : public ::testing::Test {
 protected:
  void SetUp() override { tipwell::Reset(); }
  void TearDown() override { tipwell::Reset(); }

  // n essential keys "keyN" - "does thing N" in the given number of full-help columns.
  static void current(int n, int columns) {
    auto km = tipwell::NewKeymap();
    km->ShowAllColumnCount = columns;
    for (int i = 0; i < n; ++i) {
      const std::string k = "key" + std::to_string(i);
      km->NewKeyBinding({{k}, {k, "does thing " + std::to_string(i)}, true}, true);
    }
    tipwell::RegisterContext(testsupport::testroute::help::Ctx, km);
    tipwell::SwitchContext(testsupport::testroute::help::Ctx);
  }
};

TEST_F(HelpLineTest, UnwrappedBeforeResizeWrappedAfter) {
  current(5, 2);  // 5 keys of 19 cells and 4 separators of 3: 107 cells
  auto w = New();
  EXPECT_EQ(st::Width(w->Render()), 107);
  EXPECT_EQ(w->GetMinSize(), (velko::Size{1, 1}));

  w->Resize({63, 2});  // three keys to a line
  const std::string drawn = w->Render();
  EXPECT_EQ(st::Height(drawn), 2);
  EXPECT_EQ(st::Width(drawn), 63);
  // One row at least whatever its keys; it asks for the lines they wrap into.
  EXPECT_EQ(w->GetMinSize(), (velko::Size{1, 1}));
  EXPECT_EQ(w->GetPreferredSize(), (velko::Size{1, 2}));
  // Stored sizes do not change its answers.
  w->SetMinSize({7, 7});
  EXPECT_EQ(w->GetMinSize(), (velko::Size{1, 1}));
  // Given one row, it shows the first keys.
  w->Resize({63, 1});
  EXPECT_EQ(w->Render(), drawn.substr(0, drawn.find('\n')));
}

TEST_F(HelpLineTest, FullHelpWhileShowAllIsOn) {
  current(9, 3);
  auto w = New();
  w->Resize({80, 3});
  tipwell::ShowAll = true;
  EXPECT_EQ(w->GetPreferredSize().Height, 3);
  EXPECT_EQ(st::Strip(w->Render()),
            "key0 - does thing 0   key3 - does thing 3   key6 - does thing 6\n"
            "key1 - does thing 1   key4 - does thing 4   key7 - does thing 7\n"
            "key2 - does thing 2   key5 - does thing 5   key8 - does thing 8");
}

TEST_F(HelpLineTest, UnknownContext) {
  tipwell::SwitchContext(testsupport::testroute::help::Nowhere);
  auto w = New();
  w->Resize({80, 1});
  EXPECT_EQ(w->Render(), "ERROR : UNKNOWN KEYMAP CONTEXT");
  EXPECT_EQ(w->GetMinSize(), (velko::Size{1, 1}));
}

}  // namespace
}  // namespace widget::help
