#include "widget/runningtask/widget.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "core/request/request.h"
#include "internal/context/context.h"
#include "internal/helper/format.h"
#include "internal/helper/request.h"
#include "platform/log/log.h"
#include "platform/runtime/program.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::runningtask {

namespace rt = platform::runtime;
namespace st = platform::style;
namespace api = core::data::api;
using velko::theme::StyleBlurred;
using velko::theme::StyleSecondary;
using velko::theme::StyleTitle;

namespace {

// The frame and one line: no task, or a task on one line.
constexpr int oneLineHeight = 3;
// With a task: the frame, its title, the time left and the spinner in its box.
constexpr int wholeHeight = 7;
// Waiting for its claim: the frame, the title and the line that asks for the claim.
constexpr int claimHeight = 4;

// The time left, or the claim once the task is done: what its one line shows beside the title.
std::string stateText(const api::TaskResponse& task) {
  return task.RemainingTimeHours > 0 ? internal::helper::HoursDecFormat(task.RemainingTimeHours)
                                     : quaro::L("Completed! Waiting for claim!");
}

// A fetch that threw counts as a failed request: logged, no task shown.
internal::context::FetchedTask brokeOff(const std::string& why) {
  return internal::context::FetchedTask(std::unexpect, internal::helper::Error{"running task refresh failed: " + why});
}

}  // namespace

std::vector<std::string> SpinnerFrames() {
  std::vector<std::string> frames;
  for (int k = 0; k < 15; ++k) {
    const int peak = k - 3;
    std::string frame;
    for (int i = 0; i < 10; ++i) {
      switch (std::abs(i - peak)) {
        case 0:
          frame += "█";
          break;
        case 1:
          frame += "▓";
          break;
        case 2:
          frame += "▒";
          break;
        default:
          frame += "░";
      }
    }
    frames.push_back(std::move(frame));
  }
  return frames;
}

Widget::Widget() : spinner(platform::widget::SpinnerFrames{SpinnerFrames(), std::chrono::nanoseconds(111111111)}) {
  const auto theme = velko::GetTheme();
  Style.Widget = theme->Style(StyleBlurred).AlignHorizontal(st::Center);
  Style.NoTask = theme->Style(StyleSecondary);
  Style.TaskRunning = theme->Style(StyleTitle);
  Style.SpinnerWidget = theme->Style(StyleBlurred);
  Style.Spinner = theme->Style(StyleTitle);
  spinner.Style = Style.Spinner;
}

rt::Cmd Widget::Init() {
  return spinner.Tick();
}

rt::Cmd Widget::Update(const rt::Msg& msg) {
  rt::Cmd next = spinner.Update(msg);
  // Only a running task shows the spinner: otherwise its turn moves nothing on screen.
  if (next && !(task && task->RemainingTimeHours > 0)) rt::LeavesViewUnchanged();
  return next;
}

int Widget::GetNeededWidth() const {
  if (!task) return 0;
  // A title longer than any window counts as that long: measuring all of it would cost each frame.
  constexpr std::size_t most = 1024;
  const std::string title(std::string_view(task->Title).substr(0, most));
  // Its one-line form shows the title beside the time left or the claim.
  const std::string state = stateText(*task);
  return style.GetHorizontalFrameSize() + Style.Widget.GetHorizontalPadding() +
         st::Width(quaro::Format("%s : %s", {title, state}));
}

std::string Widget::Render() {
  Style.Widget.Width(contentSize.Width);
  if (!task) return Style.Widget.Render(Style.NoTask.Render(quaro::L("No running task")));
  const int lineWidth = std::max(contentSize.Width - Style.Widget.GetHorizontalPadding(), 1);
  const bool running = task->RemainingTimeHours > 0;
  const std::string state = stateText(*task);
  if (size.Height < GetPreferredSize().Height) {
    // One line: the title makes way for the time left or the claim, and ends in "…".
    const int titleWidth = lineWidth - st::Width(quaro::Format("%s : %s", {"", state}));
    std::string title = task->Title;
    if (st::Width(title) > titleWidth) title = st::Truncate(title, std::max(titleWidth, 1), "…");
    std::string line = quaro::Format("%s : %s", {Style.TaskRunning.Render(title), state});
    if (st::Width(line) > lineWidth) line = st::Truncate(line, lineWidth, "…");
    return Style.Widget.Render(line);
  }
  // The box is as tall as a one-line title: a longer one ends in "…".
  std::string title = task->Title;
  if (st::Width(title) > lineWidth) title = st::Truncate(title, lineWidth, "…");
  std::string body = Style.TaskRunning.Render(title) + "\n";
  if (!running) return Style.Widget.Render(body + state);
  return Style.Widget.Render(body + quaro::Format("%s : %s", {quaro::L("Remaining time"), state}) + "\n" +
                             Style.SpinnerWidget.Render(spinner.View()));
}

velko::Size Widget::GetMinSize() const {
  return velko::Size{10, oneLineHeight};
}

velko::Size Widget::GetPreferredSize() const {
  if (!task) return velko::Size{10, oneLineHeight};
  return velko::Size{10, task->RemainingTimeHours > 0 ? wholeHeight : claimHeight};
}

void Widget::UpdateData(std::optional<api::TaskResponse> t) {
  task = std::move(t);
}

rt::Cmd Widget::RefreshCurrentCharacter() {
  background.Drop();
  return ApplyCurrentCharacter(FetchCurrentCharacter());
}

rt::Cmd Widget::RefreshCurrentCharacterInBackground() {
  return background.Start<internal::context::FetchedTask>(&Widget::FetchCurrentCharacter);
}

std::optional<rt::Cmd> Widget::TakeRefresh(const rt::Msg& msg) {
  if (!background.Owns(msg)) return std::nullopt;
  auto fetched = background.Take<internal::context::FetchedTask>(msg);
  if (!fetched) return rt::Cmd{};
  if (!*fetched) return ApplyCurrentCharacter(brokeOff(fetched->error()));
  return ApplyCurrentCharacter(std::move(**fetched));
}

void Widget::DropRefresh() {
  background.Drop();
}

internal::context::FetchedTask Widget::FetchCurrentCharacter() {
  return internal::context::FetchRunningTask();
}

rt::Cmd Widget::ApplyCurrentCharacter(internal::context::FetchedTask fetched) {
  auto result = internal::context::ApplyRunningTask(task, std::move(fetched));
  if (!result) {
    platform::log::Print(result.error().Text);
    task.reset();
    return {};
  }
  task = std::move(result->Task);
  return std::move(result->Output);
}

void Widget::RefreshInspectCharacter(std::uint64_t characterID) {
  ApplyInspectCharacter(FetchInspectCharacter(characterID));
}

Widget::FetchedInspect Widget::FetchInspectCharacter(std::uint64_t characterID) {
  return internal::helper::FetchSuccess(core::request::TaskInspect(characterID));
}

void Widget::ApplyInspectCharacter(FetchedInspect fetched) {
  if (!fetched) {
    platform::log::Print(fetched.error().Text);
    task.reset();
    return;
  }
  task = std::move(*fetched);
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

Ticking::Ticking(std::shared_ptr<Widget> b, std::int64_t intervalSeconds)
    : box(std::move(b)), ticker(internal::ticker::New(intervalSeconds, [this] {
        output = platform::runtime::Batch({std::move(output), box->RefreshCurrentCharacterInBackground()});
      })) {}

platform::runtime::Cmd Ticking::Start() {
  output = platform::runtime::Batch({std::move(output), box->RefreshCurrentCharacter()});
  box->SetActive(box->GetData().has_value());
  return platform::runtime::Batch({box->Init(), ticker.Start(), takeOutput()});
}

platform::runtime::Cmd Ticking::Restart() {
  box->DropRefresh();
  return platform::runtime::Batch({box->Init(), ticker.Restart(), takeOutput()});
}

std::optional<platform::runtime::Cmd> Ticking::Tick(const platform::runtime::Msg& msg) {
  if (auto taken = box->TakeRefresh(msg)) {
    box->SetActive(box->GetData().has_value());
    return platform::runtime::Batch({std::move(*taken), takeOutput()});
  }
  if (!platform::runtime::As<velko::TickMsg>(msg)) return std::nullopt;
  auto [handled, next] = ticker.Handle(msg);
  if (!handled) return platform::runtime::Cmd{};
  return platform::runtime::Batch({std::move(next), takeOutput()});
}

platform::runtime::Cmd Ticking::takeOutput() {
  return std::exchange(output, platform::runtime::Cmd{});
}

}  // namespace widget::runningtask
