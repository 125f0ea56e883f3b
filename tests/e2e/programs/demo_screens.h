#pragma once
// The screens of the framework demo, a program built for end-to-end tests only. Each screen is a
// centre layout around a full-height stack with a 10 x 4 margin, as the client's screens are.
// RegisterScreens puts every one of them into the screen registry.
#include <algorithm>
#include <any>
#include <memory>
#include <string>

#include <fmt/core.h>

#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "platform/widget/progress.h"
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
#include "widget/widget.h"

namespace demo {

namespace rt = platform::runtime;
using platform::key::Binding;
using platform::key::MatchesMsg;

inline const velko::ScreenID HomeID = "home";
inline const velko::ScreenID SecondID = "second";
inline const velko::ScreenID ConfirmID = "confirm";
inline const velko::ScreenID FormID = "form";

// The dialog's answers, carried in DialogExitMsg.Param as an unsigned integer.
inline constexpr unsigned AnswerYes = 1;
inline constexpr unsigned AnswerNo = 2;

// Title, a body that takes the height left, the status line and the help line.
struct Frame {
  std::shared_ptr<velko::widget::label::Widget> title = velko::widget::label::New("");
  std::shared_ptr<velko::widget::label::Widget> body = velko::widget::label::New("");
  std::shared_ptr<velko::widget::statusmessage::Widget> status = velko::widget::statusmessage::New();
  std::shared_ptr<velko::widget::label::Widget> help = velko::widget::label::New("");
  std::shared_ptr<velko::layout::CenterLayout> root = velko::layout::NewCenterLayout(
      velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{10, 4}, 1, title, body, status, help));

  Frame(const std::string& titleText, const std::string& helpText) {
    title->SetValue(titleText);
    title->SetStyle(velko::GetTheme()->Style(velko::theme::StyleTitle));
    help->SetValue(helpText);
    help->SetStyle(velko::GetTheme()->Style(velko::theme::StyleMuted));
  }
};

inline std::string windowLine() {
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
    ++visits;
    frame.status->Reset();
    if (const auto* p = std::any_cast<widget::StatusMessageParam>(&param)) {
      frame.status->SetMessage(p->Content, p->Type);
    }
    return {};
  }
  std::any OnExit() override { return {}; }

  std::shared_ptr<velko::Layout> Render() override {
    frame.body->SetValue(fmt::format("{}\nvisits: {}\nlast answer: {}", windowLine(), visits, lastAnswer));
    return frame.root;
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
    if (MatchesMsg(msg, openDialog)) return velko::OpenDialog(ConfirmID, std::make_shared<ConfirmDialog>());
    if (MatchesMsg(msg, toSecond)) return velko::SwitchScreen(SecondID);
    if (MatchesMsg(msg, toForm)) return velko::SwitchScreen(FormID);
    return {};
  }

 private:
  Frame frame{"Home screen", "s second screen · f form · d dialog · ctrl+c quit"};
  int visits = 0;
  std::string lastAnswer = "none";
  Binding openDialog{{"d"}, {"d", "dialog"}, true};
  Binding toSecond{{"s"}, {"s", "second screen"}, true};
  Binding toForm{{"f"}, {"f", "form"}, true};
};

// Goes back with "esc" and hands the home screen a message for its status line.
class SecondScreen : public velko::Screen {
 public:
  rt::Cmd OnEnter(const std::any& /*param*/) override {
    frame.status->Reset();
    frame.status->SetMessage(fmt::format("came from the {} screen", velko::PreviousScreen), widget::MessageInfo);
    return {};
  }
  std::any OnExit() override { return widget::StatusMessageParam{"Back from the second screen", widget::MessageInfo}; }

  std::shared_ptr<velko::Layout> Render() override {
    frame.body->SetValue(windowLine());
    return frame.root;
  }

  rt::Cmd Update(const rt::Msg& msg) override {
    if (MatchesMsg(msg, back)) return velko::SwitchToPreviousScreen();
    return {};
  }

 private:
  Frame frame{"Second screen", "esc back · ctrl+c quit"};
  Binding back{{"esc"}, {"esc", "back"}, true};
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
    help->SetStyle(velko::GetTheme()->Style(velko::theme::StyleMuted));
    focus.Add(name.get());
    focus.Add(notes.get());
    focus.Add(subscribe.get());
  }

  rt::Cmd OnEnter(const std::any& /*param*/) override {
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
    if (MatchesMsg(msg, back)) return velko::SwitchToPreviousScreen();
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
  std::shared_ptr<velko::widget::label::Widget> help =
      velko::widget::label::New("tab next field · shift+tab previous field · esc back · ctrl+c quit");
  std::shared_ptr<velko::layout::CenterLayout> root =
      velko::layout::NewCenterLayout(velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{10, 4}, 2, title, name, notes,
                                                                              subscribe, bar, summary, help));
  velko::FocusManager focus;
  Binding back{{"esc"}, {"esc", "back"}, true};
};

// Call after velko::Init: the screens read the theme as they are built.
inline void RegisterScreens() {
  velko::RegisterScreen(HomeID, std::make_shared<HomeScreen>());
  velko::RegisterScreen(SecondID, std::make_shared<SecondScreen>());
  velko::RegisterScreen(FormID, std::make_shared<FormScreen>());
}

}  // namespace demo
