#pragma once
// The kit of the unit tests of the client's widgets and screens: keys from their names, a widget's frame
// compared with a frame file, and the common set-up in one place.
//
//   class ShelfTest : public testsupport::WidgetTest {};
//   TEST_F(ShelfTest, ScrollsDown) {
//     auto w = New();
//     (void)w->Update(testsupport::Key("down"));
//     ExpectWidgetFrame(*w, 40, 10, "shelf_scrolled");  // frames/shelf_scrolled.txt beside this test
//   }
//
// Header only; WidgetTest needs quaro, velko, internal_theme and internal_keybind linked, TranslatedTest quaro.
#include <gtest/gtest.h>

#include <optional>
#include <source_location>
#include <string>

#include "internal/keybind/keybind.h"
#include "internal/theme/theme.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "support/frame.h"
#include "support/keys.h"
#include "velko/screen.h"

namespace testsupport {

// Renders the widget at width x height and compares the frame with frames/<name>.txt beside the calling
// test (see support/frame.h); KESTRUNE_ACCEPT_FRAMES=1 writes it.
template <typename W>
void ExpectWidgetFrame(W& widget, int width, int height, const std::string& name, bool styles = false,
                       std::source_location where = std::source_location::current()) {
  widget.Resize({width, height});
  ExpectFrameFile(widget.Render(), width, height, name, styles, where);
}

// A widget or screen as the client shows it: no colour, the texts as written in the code, a fresh screen
// manager in the client's dark theme and the key bindings. The terminal's colour profile comes back after.
class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::style::SetColorProfile(platform::style::Profile::NoColor);
    quaro::Init();
    velko::Init();
    velko::SetTheme(internal::theme::NewKestruneDarkTheme());
    internal::keybind::Init();
  }
  void TearDown() override { platform::style::SetColorProfile(platform::style::DetectColorProfile()); }
};

// The client's translations, loaded once for the suite; every test starts and ends in English.
class TranslatedTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    quaro::Init();
    ASSERT_EQ(quaro::AddTranslationFS(quaro::EmbeddedFiles(), "translations"), std::nullopt);
  }
  void SetUp() override { quaro::SetLanguage("en"); }
  void TearDown() override { quaro::SetLanguage("en"); }
};

}  // namespace testsupport
