/*
 * Checks that UpdatePaginatorTheme copies the page-dot styles of the theme current at the call
 * into a dots paginator. A theme set afterwards reaches the paginator only through another call,
 * so the paginator keeps the rendered dots it was given.
 */
#include "velko/widget/paginator_theme.h"

#include <gtest/gtest.h>

#include "platform/style/style.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace velko::widget {
namespace {

namespace st = platform::style;

class OtherDots : public theme::DefaultDarkTheme {
 public:
  [[nodiscard]] st::Color Color(theme::ColorID id) const override {
    // Overriding colour 3 is enough to change how the active dot renders, and the final checks
    // rely on that.
    return id == 3 ? "#FFFFFF" : DefaultDarkTheme::Color(id);
  }
};

TEST(UpdatePaginatorThemeTest, DotsTakeThePageDotStylesOfTheCurrentTheme) {
  st::SetColorProfile(st::Profile::TrueColor);
  Init();
  platform::widget::Paginator p;
  p.Type = platform::widget::PaginatorType::Dots;
  p.TotalPages = 3;
  p.Page = 1;
  UpdatePaginatorTheme(p);

  const std::string active = GetTheme()->Style(theme::StylePageDotActive).Render("•");
  const std::string inactive = GetTheme()->Style(theme::StylePageDotInactive).Render("•");
  EXPECT_NE(active, inactive);
  EXPECT_EQ(p.ActiveDot, active);
  EXPECT_EQ(p.InactiveDot, inactive);
  // With page 1 of 3, the view is an inactive dot, the active dot, then another inactive dot.
  EXPECT_EQ(p.View(), inactive + active + inactive);
  EXPECT_EQ(st::Strip(p.View()), "•••");

  // Only a later call picks up a theme set since.
  SetTheme(std::make_shared<OtherDots>());
  // The theme swap alone leaves the stored dot unchanged.
  EXPECT_EQ(p.ActiveDot, active);
  UpdatePaginatorTheme(p);
  EXPECT_EQ(p.ActiveDot, GetTheme()->Style(theme::StylePageDotActive).Render("•"));
  EXPECT_NE(p.ActiveDot, active);
  Init();
}

}  // namespace
}  // namespace velko::widget
