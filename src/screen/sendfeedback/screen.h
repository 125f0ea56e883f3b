#pragma once
// A question, some feedback or a bug report (with its platform) for the game's team: subject and
// message, sent after a yes/no confirmation; the screen it came from then thanks the player.
#include <any>
#include <memory>
#include <string>

#include "platform/runtime/msg.h"
#include "velko/focus_manager.h"
#include "velko/renderable.h"
#include "velko/screen.h"
#include "velko/widget/statusmessage/widget.h"
#include "velko/widget/textarea/widget.h"
#include "velko/widget/textinput/widget.h"
#include "widget/help/widget.h"
#include "widget/multivalueselector/widget.h"

namespace screen::sendfeedback {

inline const velko::ScreenID ScreenID = "sendfeedback";
inline const velko::ScreenID ConfirmDialogID = "feedbackSendConfirm";

// Shown as they are sent: untranslated.
struct FeedbackKindData {
  std::string Value;
  [[nodiscard]] std::string RenderValue() const { return Value; }
};

struct PlatformNameData {
  std::string Value;
  [[nodiscard]] std::string RenderValue() const { return Value; }
};

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // The parameter is ignored; every entry starts a fresh form.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  // The thank-you note (a widget::StatusMessageParam) after a successful send, else nothing.
  std::any OnExit() override;
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

  [[nodiscard]] const std::string& SelectedPlatform() const { return selectedPlatform; }
  [[nodiscard]] bool PlatformShown() const { return mvsPlatform->IsActive(); }

 private:
  void loadFeedbackKind();
  void loadPlatformName();
  void activatePlatformSelection();
  bool validate();
  bool submit();

  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<widget::multivalueselector::Widget<FeedbackKindData>> mvsKind;
  std::shared_ptr<widget::multivalueselector::Widget<PlatformNameData>> mvsPlatform;
  std::shared_ptr<velko::widget::textinput::Widget> tiSubject;
  std::shared_ptr<velko::widget::textarea::Widget> taMessage;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<velko::Layout> layout;
  velko::FocusManager focusManager;
  // What a bug report is sent with: the platform selector's value while it is shown, else empty.
  std::string selectedPlatform;
  bool sendedFeedback = false;
};

std::shared_ptr<Screen> New();

}  // namespace screen::sendfeedback
