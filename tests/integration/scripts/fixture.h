#pragma once
// The combat-script screens on the harness: the script list and the editor are real, the dashboard
// is a recorder; logged in as the player (Aldric Venn, whose active script is "Careful fighter").
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "core/data/target.h"
#include "internal/config/config.h"
#include "internal/context/context.h"
#include "internal/route/route.h"
#include "screen/scripteditor/screen.h"
#include "screen/scriptexplorer/screen.h"
#include "support/harness.h"
#include "tipwell/tipwell.h"

namespace scriptstest {

using nlohmann::json;

// IDs of the fake world's scripts, as the server sends them.
inline const char* const CarefulID = "AAECAwQFBgcICQoLDA0ODw==";    // the player's, public, two rules
inline const char* const BerserkerID = "EREREREREREREREREREREQ==";  // the rival's, public, one rule

class ScriptsTest : public testsupport::Harness {
 public:
  void SetUp() override {
    Harness::SetUp();
    if (HasFatalFailure()) return;
    core::data::InitTargets();
    explorer_ = Register(internal::route::ScriptExplorer, screen::scriptexplorer::New());
    editor_ = Register(internal::route::ScriptEditor, screen::scripteditor::New());
    Record({internal::route::Dashboard});
    LogIn();
    ASSERT_TRUE(internal::context::RefreshCharacterInfo(true).has_value());
    ClearRequests();
  }

  // From the dashboard, as its "s" key does.
  void OpenList() {
    SwitchTo(internal::route::Dashboard);
    Run(velko::SwitchScreen(internal::route::ScriptExplorer));
  }

  // The editor on a script of the list: the own view's row (0: Careful fighter) or the public view's.
  void OpenEditor(const char* key, bool publicView = false, int row = 0) {
    OpenList();
    if (publicView) Press("tab");
    for (int i = 0; i < row; ++i) Press("down");
    Press(key);
  }

  // The rules of the last save request.
  [[nodiscard]] json SavedRules() const {
    const auto saves = RequestsTo("POST", "/script/save");
    if (saves.empty()) return json();
    return json::parse(saves.back().body)["Rules"];
  }

  [[nodiscard]] static bool Visible(const platform::key::Binding& binding) {
    return tipwell::IsKeybindVisible(binding);
  }

  [[nodiscard]] json Body(const testsupport::Request& request) const { return json::parse(request.body); }

  velko::ScreenPtr explorer_;
  velko::ScreenPtr editor_;
};

}  // namespace scriptstest
