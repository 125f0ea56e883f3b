#pragma once
// The screens of the framework demo, a program built for end-to-end tests only. Each screen is a
// centre layout around a full-height stack with a 10 x 4 margin, as the client's screens are, and
// ends in the client's help line, drawn from a help context of the demo's own.
// RegisterHelpContexts and RegisterScreens put them into the help and screen registries.
#include <algorithm>
#include <any>
#include <initializer_list>
#include <memory>
#include <string>

#include <fmt/core.h>

#include "internal/keybind/keybind.h"
#include "internal/style/style.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "platform/widget/progress.h"
#include "support/test_routes.h"
#include "tipwell/tipwell.h"
#include "velko/focus_manager.h"
#include "velko/layout/layout.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"
#include "velko/widget/checkbox/widget.h"
#include "velko/widget/label/widget.h"
#include "velko/widget/progressbar/widget.h"
#include "velko/widget/statusmessage/widget.h"
#include "velko/widget/textarea/widget.h"
#include "velko/widget/textinput/widget.h"
#include "widget/fullhelp/widget.h"
#include "widget/help/widget.h"
#include "widget/widget.h"

namespace demo {

namespace rt = platform::runtime;
namespace kb = internal::keybind;
using platform::key::Binding;
using platform::key::MatchesMsg;

inline const velko::ScreenID& HomeID = testsupport::testroute::Home;
inline const velko::ScreenID& SecondID = testsupport::testroute::Second;
inline const velko::DialogID& ConfirmID = testsupport::testroute::dialog::Confirm;
inline const velko::ScreenID& FormID = testsupport::testroute::Form;

// The dialog's answers, carried in DialogExitMsg.Param as an unsigned integer.
inline constexpr unsigned AnswerYes = 1;
inline constexpr unsigned AnswerNo = 2;

inline const tipwell::KeymapContext& HomeContext = testsupport::testroute::help::DemoHome;
inline const tipwell::KeymapContext& SecondContext = testsupport::testroute::help::DemoSecond;
inline const tipwell::KeymapContext& FormContext = testsupport::testroute::help::DemoForm;

// A key of a demo context: every one is essential; an empty text keeps the binding's own.
struct DemoKey {
  const Binding* binding;
  std::string text;
};

inline tipwell::KeymapPtr DemoKeymap(std::initializer_list<DemoKey> keys) {
  auto keymap = tipwell::NewKeymap();
  keymap->Style = internal::style::HelpStyle;
  for (const DemoKey& k : keys) {
    keymap->NewKeyBinding(*k.binding, true);
    if (!k.text.empty()) keymap->SetHelpDesc(*k.binding, k.text);
  }
  return keymap;
}

// Call after the key bindings and the help style are built.
inline void RegisterHelpContexts() {
  tipwell::RegisterContext(HomeContext, DemoKeymap({{&kb::KeyS, "second screen"},
                                                    {&kb::KeyF, "form"},
                                                    {&kb::KeyD, "dialog"},
                                                    {&kb::Quit, ""},
                                                    {&kb::Help, ""}}));
  tipwell::RegisterContext(SecondContext, DemoKeymap({{&kb::Back, ""}, {&kb::Quit, ""}, {&kb::Help, ""}}));
  tipwell::RegisterContext(FormContext,
                           DemoKeymap({{&kb::NextFocus, ""}, {&kb::PrevFocus, ""}, {&kb::Back, ""}, {&kb::Quit, ""}}));
}

// Title, a body that takes the height left, the status line and the help line. While the full
// help is on, the full help panel stands in place of the help line and takes the body's spare
// height instead, so that every row of the full help fits.
struct Frame {
  std::shared_ptr<velko::widget::label::Widget> title = velko::widget::label::New("");
  std::shared_ptr<velko::widget::label::Widget> body = velko::widget::label::New("");
  std::shared_ptr<velko::widget::statusmessage::Widget> status = velko::widget::statusmessage::New();
  std::shared_ptr<widget::help::Widget> help = widget::help::New();
  std::shared_ptr<widget::fullhelp::Widget> panel = widget::fullhelp::New();
  std::shared_ptr<velko::layout::CenterLayout> root = velko::layout::NewCenterLayout(
      velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{10, 4}, 1, title, body, status, help));
  std::shared_ptr<velko::layout::CenterLayout> fullHelpRoot = velko::layout::NewCenterLayout(
      velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{10, 4}, 3, title, body, status, panel));

  explicit Frame(const std::string& titleText) {
    title->SetValue(titleText);
    title->SetStyle(velko::GetTheme()->Style(velko::theme::StyleTitle));
  }

  [[nodiscard]] std::shared_ptr<velko::Layout> Layout() const { return tipwell::ShowAll ? fullHelpRoot : root; }

  // The help key's action, shared by the screens built on a frame.
  static void ToggleFullHelp(const rt::Msg& msg) {
    if (MatchesMsg(msg, kb::Help)) tipwell::ShowAll = !tipwell::ShowAll;
  }
};

inline std::string WindowLine() {
  return fmt::format("window: {}x{}", velko::WindowSize.Width, velko::WindowSize.Height);
}

// A yes/no question of the demo's own; "y" and "n" close it, nothing else does.
class ConfirmDialog : public velko::Screen {
 public:
  rt::Cmd OnEnter(const std::any& /*param*/) override {
    answer = 0;
    return {};
  }
  std::any OnExit() override { return answer; }

  std::shared_ptr<velko::Layout> Render() override { return root; }

  rt::Cmd Update(const rt::Msg& msg) override {
    if (MatchesMsg(msg, yes)) {
      answer = AnswerYes;
      return velko::CloseDialog();
    }
    if (MatchesMsg(msg, no)) {
      answer = AnswerNo;
      return velko::CloseDialog();
    }
    return {};
  }

 private:
  static std::shared_ptr<velko::SimpleRenderable> box() {
    auto b = velko::NewSimpleRenderable("Answer the demo question?\n\n[y] yes    [n] no");
    b->Style = velko::GetTheme()->Style(velko::theme::StyleFocused);
    b->Style.Padding(1, 3);
    return b;
  }

  unsigned answer = 0;
  Binding yes{{"y"}, {"y", "yes"}, true};
  Binding no{{"n"}, {"n", "no"}, true};
  std::shared_ptr<velko::layout::CenterLayout> root = velko::layout::NewCenterLayout(box());
};

// Opens the dialog and shows its answer on the status line; reached first and from "esc" on the
// second screen, whose status message it shows on entering.
class HomeScreen : public velko::Screen {
 public:
  rt::Cmd OnEnter(const std::any& param) override {
    tipwell::SwitchContext(HomeContext);
    ++visits;
    frame.status->Reset();
    if (const auto* p = std::any_cast<widget::StatusMessageParam>(&param)) {
      frame.status->SetMessage(p->Content, p->Type);
    }
    return {};
  }
  std::any OnExit() override { return {}; }

  std::shared_ptr<velko::Layout> Render() override {
    frame.body->SetValue(fmt::format("{}\nvisits: {}\nlast answer: {}", WindowLine(), visits, lastAnswer));
    return frame.Layout();
  }

  rt::Cmd Update(const rt::Msg& msg) override {
    if (const auto* exit = rt::As<velko::DialogExitMsg>(msg)) {
      if (exit->DialogID != ConfirmID) return {};
      const auto* a = std::any_cast<unsigned>(&exit->Param);
      if (a != nullptr && *a == AnswerYes) {
        lastAnswer = "yes";
        frame.status->SetMessage("The dialog answered yes", widget::MessageSuccess);
      } else if (a != nullptr && *a == AnswerNo) {
        lastAnswer = "no";
        frame.status->SetMessage("The dialog answered no", widget::MessageWarning);
      }
      return {};
    }
    if (MatchesMsg(msg, kb::KeyD)) return velko::OpenDialog(ConfirmID, std::make_shared<ConfirmDialog>());
    if (MatchesMsg(msg, kb::KeyS)) return velko::SwitchScreen(SecondID);
    if (MatchesMsg(msg, kb::KeyF)) return velko::SwitchScreen(FormID);
    Frame::ToggleFullHelp(msg);
    return {};
  }

 private:
  Frame frame{"Home screen"};
  int visits = 0;
  std::string lastAnswer = "none";
};

// Goes back with "esc" and hands the home screen a message for its status line.
class SecondScreen : public velko::Screen {
 public:
  rt::Cmd OnEnter(const std::any& /*param*/) override {
    tipwell::SwitchContext(SecondContext);
    frame.status->Reset();
    frame.status->SetMessage(fmt::format("came from the {} screen", velko::PreviousScreen.Text()), widget::MessageInfo);
    return {};
  }
  std::any OnExit() override { return widget::StatusMessageParam{"Back from the second screen", widget::MessageInfo}; }

  std::shared_ptr<velko::Layout> Render() override {
    frame.body->SetValue(WindowLine());
    return frame.Layout();
  }

  rt::Cmd Update(const rt::Msg& msg) override {
    if (MatchesMsg(msg, kb::Back)) return velko::SwitchToPreviousScreen();
    Frame::ToggleFullHelp(msg);
    return {};
  }

 private:
  Frame frame{"Second screen"};
};

// A text input, a text area and a check box, with "tab" and "shift+tab" between them, and a
// progress bar counting the fields filled in. Every key goes to the focused field, so the form
// keeps no key of its own but "esc", which leaves it; the fields keep their values meanwhile.
class FormScreen : public velko::Screen {
 public:
  FormScreen() {
    title->SetStyle(velko::GetTheme()->Style(velko::theme::StyleTitle));
    name->Placeholder = "Name";
    notes->ShowLineNumbers = false;
    notes->Placeholder = "Notes";
    notes->SetMinSize({10, 3});
    bar->MaxValue = 3;
    focus.Add(name.get());
    focus.Add(notes.get());
    focus.Add(subscribe.get());
  }

  rt::Cmd OnEnter(const std::any& /*param*/) override {
    tipwell::SwitchContext(FormContext);
    focus.FocusFirst();
    return countFilled();
  }
  std::any OnExit() override { return {}; }

  std::shared_ptr<velko::Layout> Render() override {
    summary->SetValue(fmt::format("name: [{}] notes: {} lines, subscribed: {}", name->Value(), lines(),
                                  subscribe->IsChecked() ? "yes" : "no"));
    return root;
  }

  rt::Cmd Update(const rt::Msg& msg) override {
    if (rt::As<platform::widget::ProgressFrameMsg>(msg) != nullptr) return bar->Update(msg);
    if (MatchesMsg(msg, kb::Back)) return velko::SwitchToPreviousScreen();
    rt::Cmd cmd = focus.Update(msg);
    return rt::Batch({cmd, countFilled()});
  }

 private:
  [[nodiscard]] int lines() const {
    const std::string text = notes->Value();
    if (text.empty()) return 0;
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  }

  // A new count starts the bar's animation towards it.
  rt::Cmd countFilled() {
    const int filled = (name->Value().empty() ? 0 : 1) + (lines() > 0 ? 1 : 0) + (subscribe->IsChecked() ? 1 : 0);
    if (filled == bar->CurrentValue) return {};
    bar->CurrentValue = filled;
    return bar->SetPercent(static_cast<double>(filled) / static_cast<double>(bar->MaxValue));
  }

  std::shared_ptr<velko::widget::label::Widget> title = velko::widget::label::New("Form");
  std::shared_ptr<velko::widget::textinput::Widget> name = velko::widget::textinput::New();
  std::shared_ptr<velko::widget::textarea::Widget> notes = velko::widget::textarea::New();
  std::shared_ptr<velko::widget::checkbox::Widget> subscribe = velko::widget::checkbox::New("Subscribe to news");
  std::shared_ptr<velko::widget::progressbar::Widget> bar = velko::widget::progressbar::New("Filled in");
  std::shared_ptr<velko::widget::label::Widget> summary = velko::widget::label::New("");
  std::shared_ptr<widget::help::Widget> help = widget::help::New();
  std::shared_ptr<velko::layout::CenterLayout> root =
      velko::layout::NewCenterLayout(velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{10, 4}, 2, title, name, notes,
                                                                              subscribe, bar, summary, help));
  velko::FocusManager focus;
};

// Call after velko::Init and the theme: the screens read the theme as they are built.
inline void RegisterScreens() {
  velko::RegisterScreen(HomeID, std::make_shared<HomeScreen>());
  velko::RegisterScreen(SecondID, std::make_shared<SecondScreen>());
  velko::RegisterScreen(FormID, std::make_shared<FormScreen>());
}

}  // namespace demo
