/*
 * Builds and runs the feedback form: a kind selector, a platform selector shown only for bug
 * reports, a subject line and a message box, stacked in a centred column. Update routes keys
 * first: back leaves, and submit validates and opens a yes/no popup. Every other message goes to
 * the focus manager, after which the platform selector is shown or hidden to match the kind. A yes
 * answer sends the body through the request helper, and only a send that succeeds sets
 * sendedFeedback, which OnExit turns into a thank-you wrapped for the dashboard route.
 */
#include "screen/sendfeedback/screen.h"

#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/api/account.h"
#include "core/request/request.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "internal/theme/theme.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "quaro/quaro.h"
#include "screen/dialog/popup/screen.h"
#include "tipwell/tipwell.h"
#include "velko/focus_manager.h"
#include "velko/layout/center.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/theme/theme.h"
#include "velko/widget/statusmessage/widget.h"
#include "velko/widget/textarea/widget.h"
#include "velko/widget/textinput/widget.h"
#include "widget/help/widget.h"
#include "widget/multivalueselector/widget.h"
#include "widget/widget.h"

namespace screen::sendfeedback {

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
  // True while the selected kind is the bug report, as activatePlatformSelection keeps it after
  // each update.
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
  std::shared_ptr<velko::SimpleRenderable> spacer;
  std::shared_ptr<velko::layout::DefinedWidthVerticalLayout> content;
  std::shared_ptr<velko::Layout> layout;
  velko::FocusManager focusManager;
  // What a bug report is sent with: the platform selector's value while it is shown, else empty.
  std::string selectedPlatform;
  // Set only by a confirmed send that succeeded and cleared by back; OnEnter leaves it as it is,
  // so the back key is what stops an earlier success from being thanked again.
  bool sendedFeedback = false;
};

namespace rt = platform::runtime;
namespace api = core::data::api;
namespace kb = internal::keybind;
using velko::widget::statusmessage::MessageError;

namespace {

// Compared against the selected kind's value, not its key, so it must be the exact text given to
// the bug-report entry in loadFeedbackKind.
const std::string BugReport = "Bug report";

// True for an empty text or one made only of spaces, tabs and line breaks; for example, " \n"
// holds no other character, so the search gives npos.
bool blank(std::string_view text) {
  return text.find_first_not_of(" \t\n\r\f\v") == std::string_view::npos;
}

}  // namespace

Screen::Screen()
    : title(velko::NewSimpleRenderable("")),
      mvsKind(widget::multivalueselector::New<FeedbackKindData>()),
      mvsPlatform(widget::multivalueselector::New<PlatformNameData>()),
      tiSubject(velko::widget::textinput::New()),
      taMessage(velko::widget::textarea::New()),
      help(widget::help::New()),
      statusMessage(velko::widget::statusmessage::New()),
      spacer(velko::NewBlankLine()) {
  const auto theme = velko::GetTheme();
  title->Style = theme->Style(velko::theme::StyleTitle);
  taMessage->ShowLineNumbers = false;
  // "enter" sends the form.
  taMessage->KeyMap.InsertNewline = kb::CtrlY;
  // The message box takes the rows the form leaves; it asks for only one past its minimum, so that the fields keep
  // their boxes before it grows.
  taMessage->SetMinSize({10, 8});
  taMessage->SetPreferredSize({10, 9});
  // The same spacer object fills both gaps, below the title and above the status line.
  content = velko::layout::NewDefinedWidthVerticalLayout(35, theme->Size(internal::theme::SizeMaxContentWidth),
                                                         velko::Size{10, 4}, title, spacer, mvsKind, mvsPlatform,
                                                         tiSubject, taMessage, spacer, statusMessage, help);
  // In a short window the margin and the spacers make way for the message before it shrinks.
  content->SetGiveWay(widget::GiveWay({}));
  layout = velko::layout::NewCenterLayout(content);
  // Focus moves through the four inputs in this order; the title, spacers, status line and help
  // never take focus.
  focusManager.Add(mvsKind.get());
  focusManager.Add(mvsPlatform.get());
  focusManager.Add(tiSubject.get());
  focusManager.Add(taMessage.get());
}

rt::Cmd Screen::OnEnter(const std::any& /*param*/) {
  tipwell::SwitchContext(internal::route::help::Feedback);
  title->SetValue(quaro::L("Send feedback"));
  tiSubject->Placeholder = quaro::L("Subject");
  taMessage->Placeholder = quaro::L("Message");
  // Subject and message are cleared on each entry, and both selectors are reloaded, so a form left
  // with back starts empty the next time.
  tiSubject->Reset();
  taMessage->Reset();
  loadFeedbackKind();
  loadPlatformName();
  // Stays hidden until activatePlatformSelection sees a bug report selected; the kind starts at
  // index 0, a question, so it stays hidden at first.
  mvsPlatform->SetActive(false);
  focusManager.FocusFirst();
  statusMessage->Reset();
  return {};
}

std::any Screen::OnExit() {
  if (!sendedFeedback) return {};
  return internal::route::Dashboard.Carry(widget::StatusMessageParam{
      quaro::L("Thanks for your feedback. It will be analysed by the team."), widget::MessageSuccess});
}

void Screen::loadFeedbackKind() {
  // The keys give the order, and each key maps to the displayed text, which is also the value
  // sent.
  mvsKind->SetValues({"question", "feedback", "bugreport"},
                     {{"question", {"Question"}}, {"feedback", {"Feedback"}}, {"bugreport", {BugReport}}});
  mvsKind->SetSelected(0);
}

void Screen::loadPlatformName() {
  mvsPlatform->SetValues({"linux", "windows", "macos"},
                         {{"linux", {"Linux"}}, {"windows", {"Windows"}}, {"macos", {"MacOS"}}});
  mvsPlatform->SetSelected(0);
  // An empty platform is what a question or feedback is sent with.
  selectedPlatform.clear();
}

void Screen::activatePlatformSelection() {
  if (mvsKind->GetSelectedValue().Value != BugReport) {
    mvsPlatform->SetActive(false);
    selectedPlatform.clear();
    return;
  }
  // A selector that is already shown keeps the player's choice across later messages.
  if (mvsPlatform->IsActive()) return;
  // Every switch to a bug report starts again at the first platform.
  mvsPlatform->SetActive(true);
  mvsPlatform->SetSelected(0);
}

bool Screen::validate() {
  // The checks run in order, so only the first problem is reported; a subject of only whitespace
  // counts as empty.
  if (blank(tiSubject->Value())) {
    statusMessage->SetMessage(quaro::L("Subject cannot be empty."), MessageError);
    return false;
  }
  if (blank(taMessage->Value())) {
    statusMessage->SetMessage(quaro::L("Message cannot be empty."), MessageError);
    return false;
  }
  return true;
}

bool Screen::submit() {
  api::SendFeedbackBody body;
  body.Subject = tiSubject->Value();
  body.Message = taMessage->Value();
  // Kind and platform are sent as their display text, for example "Bug report" with "Linux"; for
  // the other kinds the platform is empty.
  body.Kind = api::FeedbackKind{mvsKind->GetSelectedValue().Value};
  body.Platform = api::PlatformName{selectedPlatform};
  auto answer = internal::helper::SendRequest(core::request::AuthSendFeedback(body));
  // A request that got no answer at all reports its error and keeps the form filled.
  if (!answer) {
    statusMessage->SetError(answer.error());
    return false;
  }
  // Only an answer that says the message arrived counts as sent; the form stays for another try.
  if (auto err = internal::helper::RequireStatus(answer->StatusCode)) {
    statusMessage->SetError(*err);
    return false;
  }
  return true;
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  if (const auto* exit = rt::As<velko::DialogExitMsg>(msg)) {
    // Exits of other dialogs are dropped here and never reach the focus manager.
    if (exit->DialogID != ConfirmDialogID) return {};
    // A no, or a send that failed and has already set its error, leaves the form as it was.
    if (dialog::popup::AnsweredYes(*exit) && submit()) {
      sendedFeedback = true;
      return velko::SwitchToPreviousScreen();
    }
    return {};
  }
  if (const auto* key = rt::As<rt::KeyMsg>(msg)) {
    if (platform::key::Matches(*key, kb::Back)) {
      sendedFeedback = false;
      return velko::SwitchToPreviousScreen();
    }
    if (platform::key::Matches(*key, kb::Submit)) {
      // An invalid form shows its error and opens no popup.
      if (!validate()) return {};
      (void)velko::OpenDialog(ConfirmDialogID,
                              dialog::popup::NewYesNo(quaro::L("Are you sure you want to send this feedback?")));
      return {};
    }
  }
  rt::Cmd cmd = focusManager.Update(msg);
  // Runs after every message the focus manager saw, so a change of kind shows or hides the
  // platform at once.
  activatePlatformSelection();
  // Kept in step with the selector while it is shown; for example, moving to the second platform
  // makes selectedPlatform "Windows".
  if (mvsPlatform->IsActive()) selectedPlatform = mvsPlatform->GetSelectedValue().Value;
  return cmd;
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

// The screen must be one made by this file's New; the cast is not checked.
bool detail::PlatformShown(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).PlatformShown();
}

std::string detail::SelectedPlatform(const velko::Screen& screen) {
  return static_cast<const Screen&>(screen).SelectedPlatform();
}

}  // namespace screen::sendfeedback
