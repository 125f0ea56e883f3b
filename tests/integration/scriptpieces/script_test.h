#pragma once
// The combat-script pieces on the harness: a host screen under the dialogs that keeps their answers,
// logged in as the player, in a 100x40 window.
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/request/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "internal/theme/theme.h"
#include "platform/http/http.h"
#include "quaro/quaro.h"
#include "support/harness.h"
#include "tipwell/tipwell.h"

namespace scripttest {

namespace rt = platform::runtime;

// The screen below the dialogs: keeps every dialog answer it receives.
class Host : public velko::Screen {
 public:
  rt::Cmd OnEnter(const std::any&) override {
    tipwell::SwitchContext(internal::route::help::ScriptEditorRulesListItem);
    return {};
  }
  std::any OnExit() override { return {}; }
  std::shared_ptr<velko::Layout> Render() override { return nullptr; }
  rt::Cmd Update(const rt::Msg& msg) override {
    if (const auto* exit = rt::As<velko::DialogExitMsg>(msg)) exits.push_back(*exit);
    return {};
  }
  std::vector<velko::DialogExitMsg> exits;
};

class ScriptPiecesTest : public testsupport::Harness {
 protected:
  void SetUp() override {
    Harness::SetUp();
    if (HasFatalFailure()) return;
    LogIn();
    host = Register(testsupport::testroute::Host, std::make_shared<Host>());
    SwitchTo(testsupport::testroute::Host);
    SetWindowSize(100, 40);
  }

  // The single answer the host received, from the given dialog with the dialog closed: its record, or
  // none when it answered without one.
  template <typename Record>
  std::optional<Record> onlyAnswer(const velko::DialogID& dialogId) {
    EXPECT_FALSE(velko::CurrentDialog.has_value());
    EXPECT_EQ(host->exits.size(), 1u);
    if (host->exits.empty()) return std::nullopt;
    EXPECT_EQ(host->exits.back().DialogID, dialogId);
    const auto* rec = std::any_cast<Record>(&host->exits.back().Param);
    if (rec == nullptr) {
      EXPECT_FALSE(host->exits.back().Param.has_value());
      return std::nullopt;
    }
    return *rec;
  }

  std::shared_ptr<Host> host;
};

}  // namespace scripttest
