/*
 * Shows the supported languages as a row of bracketed codes and steps through them in the array's
 * order. The constructor looks up the language saved in the settings to set currentLangIndex.
 * Render highlights that index, and SwitchLanguage advances it and passes the new code to the
 * config.
 */
#include "widget/languageindicator/widget.h"

#include <algorithm>

#include <fmt/format.h>

#include "internal/config/config.h"
#include "platform/text/ascii.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"

namespace widget::languageindicator {

Widget::Widget() {
  style = platform::style::Style();
  setCurrentLangIndex();
}

void Widget::setCurrentLangIndex() {
  // The code is lowercased before comparing, so "FR" matches "fr". An unknown code leaves the
  // index at its default 0.
  std::string code = internal::config::Settings().GetString(internal::config::KeyLanguage);
  code = platform::text::AsciiLower(code);
  const auto it = std::ranges::find(SupportedLanguages, code);
  if (it != SupportedLanguages.end()) currentLangIndex = static_cast<int>(it - SupportedLanguages.begin());
}

std::string Widget::renderLanguages() const {
  const auto theme = velko::GetTheme();
  const auto current = theme->Style(velko::theme::StyleTitle);
  const auto other = theme->Style(velko::theme::StyleSecondary);
  std::string line;
  for (int i = 0; i < static_cast<int>(SupportedLanguages.size()); ++i) {
    const std::string code = platform::text::AsciiUpper(SupportedLanguages[static_cast<std::size_t>(i)]);
    // A blank goes between codes but not before the first, which gives "[EN] [FR] [DE]".
    if (i > 0) line += ' ';
    line += (i == currentLangIndex ? current : other).Render(fmt::format("[{}]", code));
  }
  return line;
}

std::string Widget::Render() {
  return style.Render(renderLanguages());
}

std::optional<std::string> Widget::SwitchLanguage() {
  // Wraps past the last entry: from index 2 ("de") it goes back to 0 ("en").
  currentLangIndex = (currentLangIndex + 1) % static_cast<int>(SupportedLanguages.size());
  return internal::config::ChangeLanguage(std::string(SupportedLanguages[static_cast<std::size_t>(currentLangIndex)]));
}

std::shared_ptr<Widget> New() {
  return std::make_shared<Widget>();
}

}  // namespace widget::languageindicator
