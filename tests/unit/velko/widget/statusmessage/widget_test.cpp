#include "velko/widget/statusmessage/widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/style/style.h"
#include "velko/layout/vertical.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace velko::widget::statusmessage {
namespace {

namespace st = platform::style;

// Every status look in italics, to tell the theme at the time apart.
class ItalicTheme : public theme::DefaultDarkTheme {
 public:
  [[nodiscard]] st::Style Style(theme::StyleID id) const override {
    st::Style s = DefaultDarkTheme::Style(id);
    if (id >= theme::StyleStatusError && id <= theme::StyleStatusNeutral) s.Italic();
    return s;
  }
};

class StatusMessage : public ::testing::Test {
 protected:
  void SetUp() override {
    st::SetColorProfile(st::Profile::TrueColor);
    SetTheme(theme::NewDefaultDarkTheme());
  }
  void TearDown() override { SetTheme(theme::NewDefaultDarkTheme()); }

  static std::string rendered(MessageType kind, const std::string& text, Size area = {40, 1}) {
    auto w = New();
    w->SetMessage(text, kind);
    w->Resize(area);
    return w->Render();
  }
};

TEST_F(StatusMessage, DrawsNothingUntilItHoldsAText) {
  auto w = New();
  w->Resize({40, 1});
  EXPECT_EQ(w->Render(), "");
  EXPECT_FALSE(w->Init());
  EXPECT_EQ(w->Render(), "");
  // An empty line still asks for its row.
  EXPECT_EQ(w->GetMinSize(), (Size{1, 1}));
  EXPECT_EQ(w->GetPreferredSize(), (Size{1, 1}));

  auto full = layout::NewMaxWidthVBoxFullLayout(Size{0, 0}, 0, velko::NewSimpleRenderable("list"), w,
                                                velko::NewSimpleRenderable("help"));
  full->Resize({10, 5});
  EXPECT_EQ(st::Strip(full->Render()), "list\n\nhelp");

  w->SetMessage("", MessageSuccess);
  EXPECT_EQ(w->Render(), "");
}

TEST_F(StatusMessage, EachKindHasTheThemeLook) {
  const auto t = GetTheme();
  const struct {
    MessageType kind;
    theme::StyleID style;
  } cases[] = {{MessageError, theme::StyleStatusError},
               {MessageSuccess, theme::StyleStatusSuccess},
               {MessageWarning, theme::StyleStatusWarning},
               {MessageInfo, theme::StyleStatusInfo},
               {MessageNone, theme::StyleStatusNeutral}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Every cell of its width: the line draws no frame, so a centred message sits in the middle.
    EXPECT_EQ(rendered(c.kind, "Saved", {40, 1}), t->Style(c.style).Width(40).Render("Saved"));
  }
  EXPECT_NE(rendered(MessageError, "x"), rendered(MessageInfo, "x"));
}

TEST_F(StatusMessage, UnknownKindKeepsThePreviousLook) {
  auto w = New();
  w->SetMessage("first", MessageWarning);
  w->SetMessage("later", static_cast<MessageType>(7));
  w->Resize({40, 1});
  EXPECT_EQ(w->Render(), rendered(MessageWarning, "later"));
}

TEST_F(StatusMessage, LookIsTakenWhenTheKindIsSet) {
  auto w = New();
  w->SetMessage("Saved", MessageSuccess);
  w->Resize({40, 1});
  const std::string before = w->Render();
  SetTheme(std::make_shared<ItalicTheme>());
  EXPECT_EQ(w->Render(), before);
  w->SetMessage("Saved", MessageSuccess);
  EXPECT_NE(w->Render(), before);
}

TEST_F(StatusMessage, SetErrorAndReset) {
  struct Error {
    std::string Text;
  };
  auto w = New();
  w->SetError(Error{"Connection refused"});
  w->Resize({40, 1});
  EXPECT_EQ(w->Render(), rendered(MessageError, "Connection refused"));
  w->SetError(std::string_view("Wrong password"));
  EXPECT_EQ(w->Render(), rendered(MessageError, "Wrong password"));
  w->Reset();
  EXPECT_EQ(w->Render(), "");
  EXPECT_EQ(w->GetMinSize(), (Size{1, 1}));
}

// One row whatever the message: a long error never makes the screen ask for more; it asks for the rows it wraps
// into at its width.
TEST_F(StatusMessage, OneRowAtLeastAndTheWrappedMessagePreferred) {
  const std::string error = "Name taken\nPassword too short for the rules\nTry again";
  auto w = New();
  w->SetError(error);
  EXPECT_EQ(w->GetMinSize(), (Size{1, 1}));
  EXPECT_EQ(w->GetPreferredSize(), (Size{32, 3}));
  w->Resize({16, 1});
  EXPECT_EQ(w->GetMinSize(), (Size{1, 1}));
  EXPECT_EQ(w->GetPreferredSize(), (Size{32, 5}));
  // A word wider than the line is drawn on one row, cut with "…": that is the row it asks.
  w->SetError(std::string(160, 'x'));
  w->Resize({80, 1});
  EXPECT_EQ(w->GetMinSize(), (Size{1, 1}));
  EXPECT_EQ(w->GetPreferredSize(), (Size{160, 1}));

  w->SetError(error);
  w->SetMinSize({30, 1});
  EXPECT_EQ(w->GetMinSize(), (Size{30, 1}));
  w->Resize({30, 4});
  EXPECT_EQ(w->GetPreferredSize(), (Size{32, 4}));
  // Still wrapped to the width of 30.
  EXPECT_EQ(st::Width(w->Render()), 30);
  EXPECT_EQ(st::Height(w->Render()), 4);
  // In fewer rows than it wraps into it is cut there, and says so.
  w->Resize({30, 2});
  const std::string cut = st::Strip(w->Render());
  EXPECT_EQ(st::Height(cut), 2);
  EXPECT_NE(cut.find("\u2026"), std::string::npos) << cut;
}

// The rows it asks at a width are the rows it draws there: given more, it draws nothing more; given them, nothing
// is cut.
TEST_F(StatusMessage, AsksTheRowsItDrawsAtItsWidth) {
  const std::string messages[] = {
      "Name taken\nPassword too short for the rules\nTry again",
      "could not save config : cannot replace /tmp/kestrune-it-a1b2c3/cfg/kestrune_tui/kestrune.toml: Is a directory",
      "aaa bbbbbb cc",
      std::string(160, 'x'),
  };
  auto w = New();
  for (const std::string& message : messages) {
    w->SetError(message);
    for (const int width : {12, 30, 50, 80}) {
      SCOPED_TRACE(message + " at " + std::to_string(width));
      w->Resize({width, 1});
      const int asked = w->GetPreferredSize().Height;
      w->Resize({width, asked});
      const std::string drawn = st::Strip(w->Render());
      EXPECT_EQ(st::Height(drawn), asked);
      w->Resize({width, asked + 3});
      EXPECT_EQ(st::Strip(w->Render()), drawn + std::string(3, '\n'));
    }
  }
}

TEST_F(StatusMessage, LongMessageWrapsAtWordsAndCentresEachLine) {
  auto w = New();
  w->SetMessage("aaa bbbbbb cc", MessageInfo);
  w->Resize({12, 2});
  EXPECT_EQ(st::Strip(w->Render()), " aaa bbbbbb \n     cc     ");
  w->Resize({12, 1});
  EXPECT_EQ(st::Strip(w->Render()), "aaa bbbbbb\u2026 ");
}

TEST_F(StatusMessage, ZeroAndNegativeSizesDoNotFail) {
  for (Size s : {Size{0, 0}, Size{-9, -9}, Size{1, 1}, Size{2, 0}}) {
    auto w = New();
    w->SetMessage("A confirmation e-mail was sent.", MessageSuccess);
    w->Resize(s);
    // No width at all leaves the message whole; one or two cells break it or cut it to its mark, but it draws.
    const std::string drawn = st::Strip(w->Render());
    if (s.Width < 1) {
      EXPECT_NE(drawn.find("confirmation"), std::string::npos);
    } else {
      EXPECT_NE(drawn.find_first_not_of(" \n"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace velko::widget::statusmessage
