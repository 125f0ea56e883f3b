/*
 * Turns a window title, a notification or a bell into terminal escape bytes and wraps them in a
 * raw-write command. Title and notification bytes pass through ForTerminal; the bell's bytes do
 * not.
 */
#include "internal/helper/terminal.h"

#include <string>

#include "platform/term/escape.h"

namespace internal::helper {

platform::runtime::Cmd SetTerminalTitle(std::string_view title) {
  return platform::runtime::WriteRaw(platform::term::ForTerminal(platform::term::TitleSequence(title)));
}

platform::runtime::Cmd Notify(std::string_view title, std::string_view body) {
  const std::string sequence = platform::term::NotifySequence(platform::term::DetectNotifyProtocol(), title, body);
  // An empty sequence means no notification protocol was detected, so an empty command is returned
  // instead of a write.
  if (sequence.empty()) return {};
  return platform::runtime::WriteRaw(platform::term::ForTerminal(sequence));
}

platform::runtime::Cmd Bell() {
  // The bell is plain BEL, which tmux handles itself.
  return platform::runtime::WriteRaw(std::string(platform::term::BellSequence));
}

}  // namespace internal::helper
