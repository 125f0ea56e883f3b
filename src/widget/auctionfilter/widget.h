#pragma once
// The criteria of the server-side auction search as a framed form: scope, item kind, equipment slot,
// weapon type, one stat or skill with a minimum, and a name search that the browser applies to the
// auctions it has loaded. "enter" on any control yields AppliedMsg; the stat-or-skill button opens
// the picker through OpenPicker, which the host supplies (the picker is a screen-level dialog).
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data/api/auctions.h"
#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "velko/focus_manager.h"
#include "velko/layout/vertical.h"
#include "velko/renderable.h"
#include "velko/widget/label/widget.h"
#include "velko/widget/textinput/widget.h"
#include "widget/button/widget.h"
#include "widget/multivalueselector/widget.h"

namespace widget::auctionfilter {

inline const velko::DialogID& StatSkillDialogID = internal::route::dialog::AuctionStatSkill;

enum class StatSkillKind { Any, Stat, Skill };

// One choice of the stat-or-skill picker.
struct StatSkillEntry {
  StatSkillKind Kind = StatSkillKind::Any;
  std::string Code;  // "" for "Any stat or skill"
  std::string Label;
  friend bool operator==(const StatSkillEntry&, const StatSkillEntry&) = default;
};

// One choice of a selector; "" as code means no restriction.
struct Option {
  std::string Code;
  std::string Label;
  [[nodiscard]] std::string RenderValue() const { return Label; }
};

// Yielded by "enter" on the focused panel; receivers test only its type.
struct AppliedMsg {};
platform::runtime::Cmd AppliedCmd();

using Options = core::data::api::AuctionFilterOptionsResponse;

// The record the panel's values stand for. The minimum counts only with a stat or skill and when it
// reads as a whole number (optional sign, digits, within 64 bits).
core::data::api::AuctionFilter BuildFilter(const std::string& scope, const std::string& kind, const std::string& slot,
                                           const std::string& weapon, const std::string& stat, const std::string& skill,
                                           const std::string& minimum);

class Widget : public velko::BaseWidget, public velko::BaseFocusable {
 public:
  Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // Texts, scope options, every value reset, the focus on the search field.
  platform::runtime::Cmd Init() override;
  // Keeps the options (none as well) and rebuilds the kind, slot and weapon selectors.
  void SetOptions(std::shared_ptr<const Options> options);
  void Reset();
  [[nodiscard]] core::data::api::AuctionFilter GetFilter() const;
  // As typed.
  [[nodiscard]] std::string GetSearch() const;
  [[nodiscard]] bool SearchFocused() const;
  // The stat-or-skill button has the focus: the only control that takes the space key.
  [[nodiscard]] bool StatSkillFocused() const;

  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  void Resize(velko::Size size) override;
  // At least a caption and its control in the frame; it prefers every caption and control, so that in a short
  // window decoration around it (the character header) shrinks before the form is cut.
  [[nodiscard]] velko::Size GetMinSize() const override;
  [[nodiscard]] velko::Size GetPreferredSize() const override;
  [[nodiscard]] int GetPreferredContentHeight() const override;
  // Every caption and control whole, so that the side margins around it make way before they are cut.
  [[nodiscard]] int GetNeededWidth() const override;
  std::string Render() override;
  void OnFocus() override;
  void OnBlur() override;

  // Opens the stat-or-skill picker over the host with the options last given.
  std::function<platform::runtime::Cmd(std::shared_ptr<const Options>)> OpenPicker;

  [[nodiscard]] int FocusIndex() const { return focusManager.TabIndex(); }
  [[nodiscard]] std::string StatSkillLabel() const { return statSkillLabel; }

 private:
  using Selector = multivalueselector::Widget<Option>;
  // Labels in order; a label seen before keeps its first option.
  static void setOptions(Selector& selector, const std::vector<Option>& options);
  void statSkillSelected(const StatSkillEntry& entry);

  std::shared_ptr<velko::widget::label::Widget> lblSearch;
  std::shared_ptr<velko::widget::textinput::Widget> tiSearch;
  std::shared_ptr<velko::widget::label::Widget> lblScope;
  std::shared_ptr<Selector> mvsScope;
  std::shared_ptr<velko::widget::label::Widget> lblKind;
  std::shared_ptr<velko::widget::label::Widget> lblSlot;
  std::shared_ptr<velko::widget::label::Widget> lblWeapon;
  std::shared_ptr<velko::widget::label::Widget> lblStatSkill;
  std::shared_ptr<velko::widget::label::Widget> lblMinStat;
  std::shared_ptr<Selector> mvsKind;
  std::shared_ptr<Selector> mvsSlot;
  std::shared_ptr<Selector> mvsWeapon;
  std::shared_ptr<button::Widget> btStatSkill;
  std::shared_ptr<velko::widget::textinput::Widget> tiMinStat;
  velko::FocusManager focusManager;
  std::shared_ptr<const Options> options;
  std::string statCode;
  std::string skillCode;
  std::string statSkillLabel;
  std::shared_ptr<velko::layout::VBoxLayout> layout;
};

std::shared_ptr<Widget> New();

}  // namespace widget::auctionfilter
