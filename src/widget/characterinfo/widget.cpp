#include "widget/characterinfo/widget.h"

#include "internal/context/context.h"
#include "internal/style/style.h"
#include "internal/theme/theme.h"
#include "quaro/quaro.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"
#include "velko/widget/statusmessage/widget.h"

namespace widget::characterinfo {

namespace st = platform::style;
namespace api = core::data::api;
namespace th = velko::theme;

CharacterInfoData ConvertCharacterInfoResponseToData(const api::CharacterInfoResponse& info, std::int64_t money,
                                                     bool unreadMail) {
  return {info.FirstName, info.LastName, info.RaceName, info.Gender, info.Power, money, unreadMail, info.Stats};
}

CharacterInfoData ConvertCharacterInspectResponseToData(const api::CharacterInspectResponse& info) {
  return {info.FirstName, info.LastName, info.RaceName, info.Gender, 0, 0, false, info.Stats};
}

Widget::Widget()
    : info(velko::NewSimpleRenderable("")),
      barHp(characterbar::New(quaro::L("HP"), velko::GetTheme()->Color(internal::theme::ColorHP))),
      barMp(characterbar::New(quaro::L("MP"), velko::GetTheme()->Color(internal::theme::ColorMP))) {
  info->Style = st::Style().AlignHorizontal(st::Center);
  info->SizeConstraint = true;
  layout = velko::layout::NewHBoxGrowLayout(1, 1, barHp, info, barMp);
  layout->Align = 0;
}

void Widget::UpdateData(const CharacterInfoData& data) {
  const auto theme = velko::GetTheme();
  std::string text = theme->Style(th::StyleTitle).Render(quaro::Format("%s %s", {data.FirstName, data.LastName}));
  text.append("\n").append(
      quaro::Format("%s - %s", {internal::style::RaceStyle(data.RaceName).Render(data.RaceName), data.Gender}));
  text += "\n";
  if (ShowMoney) text += theme->Style(th::StyleText).Render(quaro::Format("%d %c", {data.Money, U'\u01E4'}));
  text += "\n";
  if (ShowPower) text += theme->Style(th::StyleName).Render(quaro::Format("%s : %d", {quaro::L("Power"), data.Power}));
  if (ShowMail) {
    text += "\n";
    text += data.UnreadMail ? theme->Style(th::StyleTitle).Render(quaro::L("You have unread mail"))
                            : theme->Style(th::StyleSecondary).Render(quaro::L("You have no unread mail"));
  }
  info->SetValue(std::move(text));
  for (const auto& stat : data.Stats) {
    characterbar::Widget* bar = stat.Code == "hp" ? barHp.get() : stat.Code == "mp" ? barMp.get() : nullptr;
    if (!bar) continue;
    bar->MaxValue = stat.MaxValue;
    bar->CurrentValue = stat.Value;
  }
}

std::string Widget::Render() {
  // Looked up at every drawing so that a language switch shows at once.
  barHp->SetTitle(quaro::L("HP"));
  barMp->SetTitle(quaro::L("MP"));
  return style.Render(layout->Render());
}

void Widget::Resize(velko::Size s) {
  BaseWidget::Resize(s);
  layout->Resize(contentSize);
}

int Widget::height() const {
  // The bars' titles are one line in every language, so the frame measures the same before Render renames them.
  return st::Height(style.Render(layout->Render()));
}

velko::Size Widget::GetMinSize() const {
  return {30, height()};
}

velko::Size Widget::GetPreferredSize() const {
  return {45, height()};
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

bool Refresh(Widget& header, velko::widget::statusmessage::Widget& status) {
  auto info = internal::context::RefreshCharacterInfo(true);
  if (!info) {
    status.SetError(info.error());
    return false;
  }
  const bool unreadMail = internal::context::RefreshHaveUnreadMail();
  header.UpdateData(ConvertCharacterInfoResponseToData(info->Info, info->Money, unreadMail));
  return true;
}

}  // namespace widget::characterinfo
