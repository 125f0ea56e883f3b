#pragma once
// The script editor's first area: the script's name, its description and whether it is private. The
// block keeps a small record in step with its three fields after every message.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/api/scripts.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "velko/focus_manager.h"
#include "velko/renderable.h"
#include "velko/widget/checkbox/widget.h"
#include "velko/widget/textarea/widget.h"
#include "velko/widget/textinput/widget.h"
#include "widget/panel/widget.h"

namespace widget::scriptinfoinput {

struct Data {
  std::string Name;
  std::string Description;
  bool Private = false;
};

class Widget : public panel::Widget, public velko::BaseFocusable {
 public:
  Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // Empty fields and a checked private box, for a new script.
  platform::runtime::Cmd Init() override;
  void SetData(const core::data::api::ScriptBody& body);
  [[nodiscard]] Data GetData() const { return data; }

  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  // The frame is not cut to the box's height.
  std::string Render() override;
  // Its title and the private box's label uncut: the editor's side margins make way for them.
  [[nodiscard]] int GetNeededWidth() const override;

  void OnFocus() override;
  void OnBlur() override;
  platform::runtime::Cmd OnEnterInput() override;
  platform::runtime::Cmd OnExitInput() override;
  [[nodiscard]] std::optional<platform::key::Binding> GetFocusKeybind() const override;
  [[nodiscard]] std::optional<platform::key::Binding> GetEnterInputKeybind() const override;

 private:
  void translateTexts();
  void updateData();
  void updateWidget();

  std::string titleText;
  std::string privateLabel;
  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<velko::widget::textinput::Widget> name;
  std::shared_ptr<velko::widget::textarea::Widget> description;
  std::shared_ptr<velko::widget::checkbox::Widget> private_;
  velko::FocusManager focusManager;
  Data data;
};

std::shared_ptr<Widget> New();

}  // namespace widget::scriptinfoinput
