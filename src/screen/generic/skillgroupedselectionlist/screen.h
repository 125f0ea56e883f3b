#pragma once
// A screen for choosing one element out of elements grouped by skill, in two steps: a group from
// the group list, then an element from that group's list. Both lists share one place on the
// screen and only the active one is shown and receives messages.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/theme/theme.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "tipwell/tipwell.h"
#include "velko/layout/center.h"
#include "velko/layout/pile.h"
#include "velko/layout/vertical.h"
#include "velko/screen.h"
#include "velko/widget/statusmessage/widget.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/help/widget.h"
#include "widget/skillgrouplistitem/widget.h"
#include "widget/widget.h"

namespace screen::generic::skillgroupedselectionlist {

namespace widgetlist = velko::widget::widgetlist;

template <typename T>
class Screen : public velko::Screen {
 public:
  using Group = widget::skillgrouplistitem::Data<T>;

  // loadDataCallback fills the groups on every entry (SetItems, or SetStatusError on failure);
  // submitCallback acts on the selected element and returns true when done. Screens whose
  // callbacks capture themselves bind them after construction with the setters below.
  Screen(std::string titleText, widgetlist::ItemConstructor<T> itemConstructor,
         std::function<void()> loadDataCallback = {}, std::function<bool()> submitCallback = {})
      : title(velko::NewSimpleRenderable(std::move(titleText))),
        groupList(widgetlist::New<Group>(widget::skillgrouplistitem::Constructor<T>)),
        elementList(widgetlist::New<T>(std::move(itemConstructor))),
        statusMessage(velko::widget::statusmessage::New()),
        help(widget::help::New()),
        loadDataCallback(std::move(loadDataCallback)),
        submitCallback(std::move(submitCallback)) {
    const auto theme = velko::GetTheme();
    title->Style = theme->Style(velko::theme::StyleTitle);
    const int width = theme->Size(internal::theme::SizeMaxContentWidth);
    for (velko::Renderable* list :
         {static_cast<velko::Renderable*>(groupList.get()), static_cast<velko::Renderable*>(elementList.get())}) {
      list->SetMinSize(velko::Size{6, 1});
      list->SetPreferredSize(velko::Size{width, 13});
    }
    SetGroupSelection(true);
    lists = velko::layout::NewPileLayout(groupList, elementList);
    content = velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{10, 4}, 1, title, lists, statusMessage, help);
    layout = velko::layout::NewCenterLayout(content);
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  void SetLoadDataCallback(std::function<void()> callback) { loadDataCallback = std::move(callback); }
  void SetSubmitCallback(std::function<bool()> callback) { submitCallback = std::move(callback); }

  // Reloads the groups, clears both filters and starts in group mode; an error handed on by the
  // previous screen is shown.
  platform::runtime::Cmd OnEnter(const std::any& param) override {
    statusMessage->Reset();
    if (loadDataCallback) loadDataCallback();
    // The filter goes first: selecting first under a filter would keep the filtered first row.
    (void)groupList->Init();
    groupList->FocusFirst();
    (void)elementList->Init();
    elementList->FocusFirst();
    SetGroupSelection(true);
    if (const auto* error = std::any_cast<internal::helper::Error>(&param); error != nullptr && !error->Text.empty()) {
      statusMessage->SetError(*error);
    }
    return {};
  }

  // What a submit that leaves has for the screen entered next, handed over once.
  std::any OnExit() override { return std::exchange(exitParam, std::any()); }
  void LeaveWith(std::any param) { exitParam = std::move(param); }

  std::shared_ptr<velko::Layout> Render() override {
    // A recipe is a line shorter below the home size: the rows are measured again before the sizes are asked,
    // so the first frame after the window shrank is laid out at the rows' new height, not the too-small view. A
    // list switched in takes the place the other one had, so its first frame is measured there too.
    widgetlist::BaseList& active = activeList();
    if (lists->GetSize().Width > 0) active.Resize(lists->GetSize());
    return layout;
  }

  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override {
    namespace kb = internal::keybind;
    widgetlist::BaseList& active = activeList();
    const auto* key = platform::runtime::As<platform::runtime::KeyMsg>(msg);
    if (key == nullptr) return active.Update(msg);
    statusMessage->Reset();
    const auto state = active.FilterState();
    if (platform::key::Matches(*key, kb::Quit)) return platform::runtime::Quit();
    if (platform::key::Matches(*key, kb::Back) && state == widgetlist::FilterState::Unfiltered) {
      if (groupSelection) return velko::SwitchToPreviousScreen();
      SetGroupSelection(true);
      return {};
    }
    if (platform::key::Matches(*key, kb::Submit) && state != widgetlist::FilterState::Filtering) {
      if (groupSelection) {
        openSelectedGroup();
        return {};
      }
      if (!submitCallback || !submitCallback()) return {};
      return submitScreenID.Empty() ? velko::SwitchToPreviousScreen() : velko::SwitchScreen(submitScreenID);
    }
    if (platform::key::Matches(*key, kb::Help) && state != widgetlist::FilterState::Filtering) {
      tipwell::ShowAll = !tipwell::ShowAll;
      return {};
    }
    return active.Update(msg);
  }

  void SetItems(const std::vector<Group>& groups) { groupList->SetItems(groups); }
  // The selected element as the player left it in its row; the zero value when none is selected.
  [[nodiscard]] T GetSelectedItem() const { return elementList->GetSelectedItem(); }
  void SetTitle(std::string text) { title->SetValue(std::move(text)); }
  void SetSubmitScreenID(velko::ScreenID id) { submitScreenID = std::move(id); }
  void SetStatusSuccess(std::string text) {
    statusMessage->SetMessage(std::move(text), velko::widget::statusmessage::MessageSuccess);
  }
  void SetStatusError(const internal::helper::Error& error) { statusMessage->SetError(error); }
  // Only the flags change: true shows the groups, false the elements.
  void SetGroupSelection(bool value) {
    groupSelection = value;
    groupList->SetActive(value);
    elementList->SetActive(!value);
    // Over a group's elements (a recipe is ten lines high) the title makes way in a short window, then the
    // filter's box draws in one row, before a row is cut. The short rows of the groups keep it.
    if (content) content->SetGiveWay(value ? velko::layout::GiveWay{} : widget::GiveWay({title}));
  }
  void FocusFirst() { activeList().FocusFirst(); }
  [[nodiscard]] widgetlist::FilterState GetFilteringState() const {
    return groupSelection ? groupList->FilterState() : elementList->FilterState();
  }

 private:
  widgetlist::BaseList& activeList() {
    if (groupSelection) return *groupList;
    return *elementList;
  }

  void openSelectedGroup() {
    Group group = groupList->GetSelectedItem();
    if (group.SkillName.empty()) return;
    elementList->SetItems(group.Items);
    elementList->FocusFirst();
    SetGroupSelection(false);
  }

  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<widgetlist::Widget<Group>> groupList;
  std::shared_ptr<widgetlist::Widget<T>> elementList;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::layout::PileLayout> lists;
  std::shared_ptr<velko::layout::VBoxFullLayout> content;
  std::shared_ptr<velko::layout::CenterLayout> layout;
  // Where a successful submit goes; empty: back to the previous screen.
  velko::ScreenID submitScreenID;
  std::any exitParam;
  bool groupSelection = true;
  std::function<void()> loadDataCallback;
  std::function<bool()> submitCallback;
};

template <typename T>
std::shared_ptr<Screen<T>> New(std::string title, widgetlist::ItemConstructor<T> itemConstructor,
                               std::function<void()> loadDataCallback, std::function<bool()> submitCallback) {
  return std::make_shared<Screen<T>>(std::move(title), std::move(itemConstructor), std::move(loadDataCallback),
                                     std::move(submitCallback));
}

}  // namespace screen::generic::skillgroupedselectionlist
