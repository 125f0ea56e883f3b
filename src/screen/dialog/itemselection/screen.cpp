#include "screen/dialog/itemselection/screen.h"

#include <any>
#include <memory>

#include "core/request/request.h"
#include "internal/helper/request.h"
#include "internal/route/route.h"
#include "quaro/quaro.h"
#include "screen/generic/selectionlist/screen.h"
#include "tipwell/tipwell.h"
#include "widget/inventorylistitem/widget.h"

namespace screen::dialog::itemselection {

namespace api = core::data::api;
namespace rt = platform::runtime;

namespace {

class Screen : public generic::selectionlist::Dialog<api::StackResponse> {
 public:
  Screen();

  platform::runtime::Cmd OnEnter(const std::any& param) override;

 private:
  void loadData();
};

}  // namespace

Screen::Screen()
    : generic::selectionlist::Dialog<api::StackResponse>(quaro::L("Items"), widget::inventorylistitem::Constructor) {
  SetLoadDataCallback([this] { loadData(); });
}

rt::Cmd Screen::OnEnter(const std::any& param) {
  (void)generic::selectionlist::Screen<api::StackResponse>::OnEnter(param);
  SetTitle(quaro::L("Items"));
  tipwell::SwitchContext(internal::route::help::FilterSelectionListBasic);
  return {};
}

void Screen::loadData() {
  auto answer = internal::helper::SendRequest(core::request::InventoryGetShareable());
  // A refused load leaves the list as it was, without a word; only an answer with neither data nor
  // a message is named, so that it does not pass for an empty inventory.
  if (!answer) return;
  if (auto err = internal::helper::RequireRecord(*answer, false)) {
    SetStatusError(*err);
    return;
  }
  SetItems(answer->Result()->CreateGroupedStackResponseList());
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

rt::Cmd Open() {
  return velko::OpenDialog(DialogID, New());
}

std::optional<api::StackResponse> Picked(const velko::DialogExitMsg& exit) {
  if (const auto* stack = std::any_cast<api::StackResponse>(&exit.Param)) return *stack;
  return std::nullopt;
}

}  // namespace screen::dialog::itemselection
