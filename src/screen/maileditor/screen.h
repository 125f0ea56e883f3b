#pragma once
// Writes and sends a mail: receiver, subject and text on the left; money, a payment asked on delivery
// and attached stacks on the right, or the attachment picker while an item is being chosen. "enter"
// sends, "esc" asks before the draft is lost.
#include <any>
#include <memory>

#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "velko/focus_manager.h"
#include "velko/layout/center.h"
#include "velko/layout/horizontal.h"
#include "velko/layout/pile.h"
#include "velko/screen.h"
#include "velko/widget/statusmessage/widget.h"
#include "widget/help/widget.h"
#include "widget/mailattachmentselect/widget.h"
#include "widget/maildetaileditor/widget.h"
#include "widget/mailwriter/widget.h"

namespace screen::maileditor {

inline const velko::ScreenID& ScreenID = internal::route::MailEditor;
inline const velko::DialogID& QuitConfirmDialogID = internal::route::dialog::QuitConfirm;

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Always a fresh, empty draft: what the previous screen hands on is not read.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override { return {}; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  std::shared_ptr<velko::Layout> Render() override { return layout; }

  // For tests: the panels as they stand.
  [[nodiscard]] const widget::maildetaileditor::Widget& DetailEditor() const { return *detailEditor; }
  [[nodiscard]] const widget::mailattachmentselect::Widget& AttachmentSelect() const { return *attachmentSelect; }

 private:
  [[nodiscard]] bool editing() const;
  bool submit();
  void showSelectAttachment();
  void hideSelectAttachment();

  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<widget::mailwriter::Widget> writer;
  std::shared_ptr<widget::maildetaileditor::Widget> detailEditor;
  std::shared_ptr<widget::mailattachmentselect::Widget> attachmentSelect;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  velko::FocusManager focusManager;
  std::shared_ptr<velko::layout::PileLayout> detailLayout;
  std::shared_ptr<velko::layout::HBoxFixedRatio> editorLayout;
  std::shared_ptr<velko::layout::CenterLayout> layout;
};

std::shared_ptr<Screen> New();

}  // namespace screen::maileditor
