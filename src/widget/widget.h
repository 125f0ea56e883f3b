#pragma once
// What a screen's OnExit hands the next screen when that one is to open with a message on its
// status line. The kinds themselves belong to the framework's status message.
#include <string>
#include <vector>

#include "velko/layout/vertical.h"
#include "velko/widget/statusmessage/widget.h"

namespace widget {

using MessageType = velko::widget::statusmessage::MessageType;
using velko::widget::statusmessage::MessageError;
using velko::widget::statusmessage::MessageInfo;
using velko::widget::statusmessage::MessageNone;
using velko::widget::statusmessage::MessageSuccess;
using velko::widget::statusmessage::MessageWarning;

struct StatusMessageParam {
  // Already translated.
  std::string Content;
  MessageType Type = MessageNone;
};

// A screen layout's elements that make way in a short window, in the order they go, with the
// sentence shown below the size the rest needs.
velko::layout::GiveWay GiveWay(std::vector<velko::RenderablePtr> order);

}  // namespace widget
