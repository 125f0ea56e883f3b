#pragma once
// The reader's left panel: the sender with an unread mark, the subject over a rule, then the mail's
// text wrapped at the panel's width; a mail taller than the panel scrolls with the move keys, with
// arrows in the last column while more lies above or below.
#include <memory>
#include <string>

#include "core/data/api/mail.h"
#include "platform/runtime/msg.h"
#include "platform/widget/viewport.h"
#include "velko/renderable.h"
#include "widget/panel/widget.h"

namespace widget::mailcontentreader {

class Widget : public panel::TextWidget {
 public:
  Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // Null empties the panel (and shows it as read).
  void UpdateData(const core::data::api::MailBasicResponse* mail);

  // "up" and "down" scroll the text a line; no command.
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  std::string Render() override;
  // The text gets what the header lines leave.
  void Resize(velko::Size size) override;

  // The first line of the text shown.
  [[nodiscard]] int YOffset() const { return viewport.YOffset; }

 private:
  [[nodiscard]] int textLines() const override;
  void wrap();
  // The sender and subject lines (the subject's rule under it) at the width.
  [[nodiscard]] std::string header(int width) const;
  // Sizes the text's viewport to the rows the header leaves in the box; true when that changed.
  bool fit();

  std::string text;
  std::string from;
  std::string subject;
  bool read = true;
  platform::widget::Viewport viewport{0, 0};
};

std::shared_ptr<Widget> New();

}  // namespace widget::mailcontentreader
