#pragma once
// A screen that shows a title, a filterable list of records, a status line and the key help, and
// acts on the record picked with "enter". Concrete screens and dialogs derive from it, supply the
// row constructor and the two callbacks, and put their own OnEnter, OnExit and Update in front.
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
#include "velko/layout/vertical.h"
#include "velko/screen.h"
#include "velko/widget/statusmessage/widget.h"
#include "velko/widget/widgetlist/widget.h"
#include "widget/help/widget.h"

namespace screen::generic::selectionlist {

namespace widgetlist = velko::widget::widgetlist;

template <typename T>
class Screen : public velko::Screen {
 public:
  // loadDataCallback fills the list on every entry (SetItems, or SetStatusError on failure);
  // submitCallback acts on the pick and returns true to let the screen switch. Screens whose
  // callbacks capture themselves bind them after construction with the setters below. A header
  // goes between the title and the list.
  Screen(std::string titleText, widgetlist::ItemConstructor<T> itemConstructor,
         std::function<void()> loadDataCallback = {}, std::function<bool()> submitCallback = {},
         std::shared_ptr<velko::Layout> header = nullptr)
      : Screen(std::move(titleText), std::move(itemConstructor), std::move(loadDataCallback), std::move(submitCallback),
               std::vector<velko::RenderablePtr>{std::move(header)}) {}
  // A header of several elements, each its own to the screen's layout: one may go or shrink while another stays.
  Screen(std::string titleText, widgetlist::ItemConstructor<T> itemConstructor, std::function<void()> loadDataCallback,
         std::function<bool()> submitCallback, std::vector<velko::RenderablePtr> header)
      : title(velko::NewSimpleRenderable(std::move(titleText))),
        list(widgetlist::New<T>(std::move(itemConstructor))),
        statusMessage(velko::widget::statusmessage::New()),
        help(widget::help::New()),
        loadDataCallback(std::move(loadDataCallback)),
        submitCallback(std::move(submitCallback)) {
    const auto theme = velko::GetTheme();
    title->Style = theme->Style(velko::theme::StyleTitle);
    list->SetPreferredSize(velko::Size{theme->Size(internal::theme::SizeMaxContentWidth), 2});
    list->SetMinSize(velko::Size{6, 6});
    list->Filter = widgetlist::BasicFilter<T>;
    std::erase(header, nullptr);
    const auto grow = static_cast<int>(header.size()) + 1;
    std::vector<velko::RenderablePtr> elements{title};
    elements.insert(elements.end(), header.begin(), header.end());
    elements.insert(elements.end(), {list, statusMessage, help});
    content = velko::layout::NewMaxWidthVBoxFullLayout(velko::Size{10, 4}, grow, std::move(elements));
    layout = velko::layout::NewCenterLayout(content);
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  void SetLoadDataCallback(std::function<void()> callback) { loadDataCallback = std::move(callback); }
  void SetSubmitCallback(std::function<bool()> callback) { submitCallback = std::move(callback); }

  // Reloads the records and selects the first row; an error handed on by the previous screen is
  // shown. The help context is the embedding screen's business.
  platform::runtime::Cmd OnEnter(const std::any& param) override {
    statusMessage->Reset();
    if (loadDataCallback) loadDataCallback();
    list->FocusFirst();
    (void)list->Init();
    if (const auto* error = std::any_cast<internal::helper::Error>(&param); error != nullptr && !error->Text.empty()) {
      statusMessage->SetError(*error);
    }
    return {};
  }

  // What a submit that leaves has for the screen entered next, handed over once.
  std::any OnExit() override { return std::exchange(exitParam, std::any()); }
  void LeaveWith(std::any param) { exitParam = std::move(param); }

  std::shared_ptr<velko::Layout> Render() override { return layout; }

  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override {
    namespace kb = internal::keybind;
    const auto* key = platform::runtime::As<platform::runtime::KeyMsg>(msg);
    if (key == nullptr) return list->Update(msg);
    statusMessage->Reset();
    const auto state = list->FilterState();
    if (platform::key::Matches(*key, kb::Quit)) return platform::runtime::Quit();
    if (platform::key::Matches(*key, kb::Back) && state == widgetlist::FilterState::Unfiltered) {
      return velko::SwitchToPreviousScreen();
    }
    if (platform::key::Matches(*key, kb::Submit) && state != widgetlist::FilterState::Filtering) {
      if (!submitCallback || !submitCallback()) return {};
      return submitScreenID.Empty() ? velko::SwitchToPreviousScreen() : velko::SwitchScreen(submitScreenID);
    }
    if (platform::key::Matches(*key, kb::Help) && state != widgetlist::FilterState::Filtering) {
      tipwell::ShowAll = !tipwell::ShowAll;
      return {};
    }
    return list->Update(msg);
  }

  // Clears a filter first; the selected position is kept, clamped.
  void SetItems(const std::vector<T>& records) {
    if (list->FilterState() != widgetlist::FilterState::Unfiltered) (void)list->Init();
    list->SetItems(records);
  }
  void SetTitle(std::string text) { title->SetValue(std::move(text)); }
  // Which of the title, header, status and help make way in a short window (the list never does).
  void SetGiveWay(velko::layout::GiveWay giveWay) { content->SetGiveWay(std::move(giveWay)); }
  void SetSubmitScreenID(velko::ScreenID id) { submitScreenID = std::move(id); }
  void SetStatusSuccess(std::string text) {
    statusMessage->SetMessage(std::move(text), velko::widget::statusmessage::MessageSuccess);
  }
  void SetStatusError(const internal::helper::Error& error) { statusMessage->SetError(error); }
  // The zero record when nothing is selected.
  [[nodiscard]] T GetSelectedItem() const { return list->GetSelectedItem(); }
  [[nodiscard]] widgetlist::FilterState GetFilteringState() const { return list->FilterState(); }
  void FocusFirst() { list->FocusFirst(); }

 protected:
  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<widgetlist::Widget<T>> list;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::layout::VBoxFullLayout> content;
  std::shared_ptr<velko::layout::CenterLayout> layout;
  // Where a successful submit goes; empty: back to the previous screen.
  velko::ScreenID submitScreenID;
  std::any exitParam;
  std::function<void()> loadDataCallback;
  std::function<bool()> submitCallback;
};

// The list as a picker dialog: "enter" closes it answering the picked record, "esc" on an unfiltered
// list closes it answering nothing.
template <typename T>
class Dialog : public Screen<T> {
 public:
  Dialog(std::string titleText, widgetlist::ItemConstructor<T> itemConstructor)
      : Screen<T>(std::move(titleText), std::move(itemConstructor)) {
    this->SetSubmitCallback([] { return true; });
  }

  // The picked record after "enter", else nothing.
  std::any OnExit() override {
    if (!submitted) return {};
    return this->GetSelectedItem();
  }

  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override {
    namespace kb = internal::keybind;
    if (const auto* key = platform::runtime::As<platform::runtime::KeyMsg>(msg)) {
      const auto state = this->GetFilteringState();
      if (platform::key::Matches(*key, kb::Submit) && state != widgetlist::FilterState::Filtering) {
        submitted = true;
        return velko::CloseDialog();
      }
      if (platform::key::Matches(*key, kb::Back) && state == widgetlist::FilterState::Unfiltered) {
        return velko::CloseDialog();
      }
    }
    return Screen<T>::Update(msg);
  }

 private:
  bool submitted = false;
};

template <typename T>
std::shared_ptr<Screen<T>> New(std::string title, widgetlist::ItemConstructor<T> itemConstructor,
                               std::function<void()> loadDataCallback, std::function<bool()> submitCallback) {
  return std::make_shared<Screen<T>>(std::move(title), std::move(itemConstructor), std::move(loadDataCallback),
                                     std::move(submitCallback));
}

template <typename T>
std::shared_ptr<Screen<T>> NewWithHeader(std::string title, widgetlist::ItemConstructor<T> itemConstructor,
                                         std::function<void()> loadDataCallback, std::function<bool()> submitCallback,
                                         std::shared_ptr<velko::Layout> header) {
  return std::make_shared<Screen<T>>(std::move(title), std::move(itemConstructor), std::move(loadDataCallback),
                                     std::move(submitCallback), std::move(header));
}

}  // namespace screen::generic::selectionlist
