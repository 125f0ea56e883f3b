#include "screen/dialog/popup/screen.h"

#include <any>
#include <memory>
#include <utility>

#include "internal/keybind/keybind.h"
#include "platform/runtime/msg.h"
#include "quaro/quaro.h"
#include "velko/layout/center.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/theme/theme.h"

namespace screen::dialog::popup {

namespace rt = platform::runtime;

namespace {

constexpr int Margin = 10;

struct Config {
  std::string Message;
  std::vector<Option> Options;
};

class Screen : public velko::Screen {
 public:
  explicit Screen(Config config);

  platform::runtime::Cmd OnEnter(const std::any& param) override;
  // The value of the option chosen, 0 when the popup was closed without an answer.
  std::any OnExit() override;
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  std::shared_ptr<velko::Layout> Render() override;

 private:
  Config config;
  std::shared_ptr<velko::SimpleRenderable> content;
  std::shared_ptr<velko::SimpleRenderable> options;
  std::shared_ptr<velko::layout::CenterLayout> layout;
  unsigned value = 0;
};

}  // namespace

Screen::Screen(Config cfg) : config(std::move(cfg)) {
  const auto theme = velko::GetTheme();
  // The box joins its elements with a line feed, so one more makes the blank line above the options.
  content = velko::NewSimpleRenderable(config.Message + "\n");
  content->Style = theme->Style(velko::theme::StyleTitle);
  content->Style.AlignHorizontal(platform::style::Center);
  content->SizeConstraint = true;
  // The box takes its margin off the widest element's width: the question asks for that much more, so
  // it is wrapped only where the window is narrower than the question, never at the key line's width.
  const velko::Size question = velko::GetRenderSize(config.Message + "\n", content->Style);
  content->SetPreferredSize(velko::Size{question.Width + Margin, question.Height});
  content->SetMinSize(velko::Size{1, question.Height});

  const auto keyStyle = theme->Style(velko::theme::StyleText);
  const auto textStyle = theme->Style(velko::theme::StyleSecondary);
  std::string line;
  for (std::size_t i = 0; i < config.Options.size(); ++i) {
    const Option& option = config.Options[i];
    if (i > 0) line += " \u2022 ";
    line += keyStyle.Render(option.Keybind.GetHelp().Key) + " " + textStyle.Render(option.Text);
  }
  options = velko::NewSimpleRenderable(std::move(line));

  layout = velko::layout::NewCenterLayout(velko::layout::NewVBoxLayout(Margin, content, options));
}

rt::Cmd Screen::OnEnter(const std::any& /*param*/) {
  return {};
}

bool AnsweredYes(const velko::DialogExitMsg& exit) {
  const auto* answer = std::any_cast<unsigned>(&exit.Param);
  return answer != nullptr && *answer == AnswerYes;
}

std::any Screen::OnExit() {
  return value;
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  const auto* key = rt::As<rt::KeyMsg>(msg);
  if (key == nullptr) return {};
  if (platform::key::Matches(*key, internal::keybind::Quit)) return rt::Quit();
  for (const Option& option : config.Options) {
    if (platform::key::Matches(*key, option.Keybind)) {
      value = option.Value;
      return velko::CloseDialog();
    }
  }
  return {};
}

std::shared_ptr<velko::Layout> Screen::Render() {
  return layout;
}

velko::ScreenPtr New(std::string message, std::vector<Option> options) {
  return std::make_shared<Screen>(Config{std::move(message), std::move(options)});
}

velko::ScreenPtr NewYesNo(std::string message) {
  return New(std::move(message), {
                                     Option{internal::keybind::KeyY, quaro::L("Yes"), AnswerYes},
                                     Option{internal::keybind::KeyN, quaro::L("No"), AnswerNo},
                                 });
}

}  // namespace screen::dialog::popup
