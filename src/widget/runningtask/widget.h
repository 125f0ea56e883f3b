#pragma once
// The small box telling what the character is busy with: the task and its time left with a moving
// shade band, a request to claim once it is done, or that there is no task.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/api/chat.h"
#include "internal/context/context.h"
#include "internal/helper/request.h"
#include "internal/ticker/refresh.h"
#include "internal/ticker/ticker.h"
#include "platform/runtime/msg.h"
#include "platform/style/style.h"
#include "platform/widget/spinner.h"
#include "velko/renderable.h"

namespace widget::runningtask {

struct Style {
  platform::style::Style Widget;
  platform::style::Style NoTask;
  platform::style::Style TaskRunning;
  platform::style::Style SpinnerWidget;
  platform::style::Style Spinner;
};

// Fifteen frames of ten cells: a bright band entering at the left and leaving at the right.
std::vector<std::string> SpinnerFrames();

class Widget : public velko::BaseWidget {
 public:
  Widget();

  // The spinner's first tick, with its current tag.
  platform::runtime::Cmd Init() override;
  // Only this spinner's ticks count.
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  // Given fewer rows than its whole box, a task draws on one line: its title, cut first, and the time left or the
  // claim; the label and the spinner are decoration.
  std::string Render() override;
  // The box with one line, whatever the task: what a task adds is its preferred size.
  [[nodiscard]] velko::Size GetMinSize() const override;
  // The whole box: the title, the time left and the spinner in its own box, or the title and the claim.
  [[nodiscard]] velko::Size GetPreferredSize() const override;
  // The task's title whole on its line.
  [[nodiscard]] int GetNeededWidth() const override;
  [[nodiscard]] velko::layout::Kind GetKind() const override { return velko::layout::Kind::Decoration; }

  void UpdateData(std::optional<core::data::api::TaskResponse> task);
  [[nodiscard]] const std::optional<core::data::api::TaskResponse>& GetData() const { return task; }

  // The player's own task; a failure is logged and shows no task. The command writes the terminal
  // title, the finish notification and the bell the refresh asks for; hosts return it. A refresh in
  // the background under way is dropped: this answer is newer.
  [[nodiscard]] platform::runtime::Cmd RefreshCurrentCharacter();
  // The same for a timer, in the background so that the keys never wait for it: the command sends the
  // request on a worker (none while one is under way), and its answer comes back as a message.
  [[nodiscard]] platform::runtime::Cmd RefreshCurrentCharacterInBackground();
  // That answer taken in, with the command RefreshCurrentCharacter would give; no command for a
  // dropped answer; no value for any other message. Hosts hand every message here first.
  std::optional<platform::runtime::Cmd> TakeRefresh(const platform::runtime::Msg& msg);
  // Forgets a refresh under way: a dialog took its answer, or the host was left.
  void DropRefresh();
  // RefreshCurrentCharacter in two halves, for a host that gathers several requests on a worker: the
  // request (which touches nothing of the widget) and taking its answer in on the update loop.
  [[nodiscard]] static internal::context::FetchedTask FetchCurrentCharacter();
  [[nodiscard]] platform::runtime::Cmd ApplyCurrentCharacter(internal::context::FetchedTask fetched);
  void RefreshInspectCharacter(std::uint64_t characterID);
  // RefreshInspectCharacter in two halves, for a host that asks on a worker.
  using FetchedInspect = std::expected<core::data::api::TaskResponse, internal::helper::Error>;
  [[nodiscard]] static FetchedInspect FetchInspectCharacter(std::uint64_t characterID);
  void ApplyInspectCharacter(FetchedInspect fetched);

  [[nodiscard]] const platform::widget::Spinner& GetSpinner() const { return spinner; }

  runningtask::Style Style;

 private:
  platform::widget::Spinner spinner;
  std::optional<core::data::api::TaskResponse> task;
  internal::ticker::Refresh background;
};

std::shared_ptr<Widget> New();

// A box kept fresh on a ticker: the player's own task asked again every interval on a worker, so the
// keys never wait for it, and taken in when the answer comes back as a message. The terminal output of
// a refresh goes with the host's next command. It refers to itself from the ticker, so it is neither
// copied nor moved.
class Ticking {
 public:
  Ticking(std::shared_ptr<Widget> box, std::int64_t intervalSeconds);
  Ticking(const Ticking&) = delete;
  Ticking& operator=(const Ticking&) = delete;

  // Refreshes now (a refresh under way is dropped), then the box's spinner, the first tick and the
  // refresh's output.
  [[nodiscard]] platform::runtime::Cmd Start();
  // After a dialog, which took the ticks and answers under way: the spinner, a fresh tick and any held
  // output.
  [[nodiscard]] platform::runtime::Cmd Restart();
  // The ticker's own tick sends the request to a worker and arms the next tick; its answer is taken
  // in, with the refresh's output. Any other tick and a dropped answer do nothing. No value for a
  // message that is neither.
  std::optional<platform::runtime::Cmd> Tick(const platform::runtime::Msg& msg);

  [[nodiscard]] std::uint64_t Tag() const { return ticker.Tag(); }

 private:
  [[nodiscard]] platform::runtime::Cmd takeOutput();

  std::shared_ptr<Widget> box;
  internal::ticker::Ticker ticker;
  platform::runtime::Cmd output;
};

}  // namespace widget::runningtask
