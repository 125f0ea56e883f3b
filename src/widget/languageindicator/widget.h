#pragma once
// The login screen's line of interface languages with the current one highlighted, and the step to
// the next language.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "velko/renderable.h"

namespace widget::languageindicator {

// Display order and cycling order.
inline constexpr std::array<std::string_view, 3> SupportedLanguages = {"en", "fr", "de"};

class Widget : public velko::BaseWidget {
 public:
  // Starts on the language of the settings, English when it names none of the three.
  Widget();

  // "[EN] [FR] [DE]".
  std::string Render() override;
  // Moves to the next language, saves it in the settings and switches the texts and key help to it.
  // Returns the error of a save that failed (the language is switched all the same).
  std::optional<std::string> SwitchLanguage();
  [[nodiscard]] velko::Size GetMinSize() const override { return velko::Size{14, 1}; }
  [[nodiscard]] velko::Size GetPreferredSize() const override { return velko::Size{20, 1}; }

 private:
  void setCurrentLangIndex();
  [[nodiscard]] std::string renderLanguages() const;

  int currentLangIndex = 0;
};

std::shared_ptr<Widget> New();

}  // namespace widget::languageindicator
