#pragma once
// The client's translations: every user-visible text goes through L, keyed by its English text.
// Texts with placeholders are filled by Format, which checks them against the arguments.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace platform::embed {
class FS;
}

namespace quaro {

// Builds the bundle with English alone; later calls do nothing.
void Init();

// The translation files compiled into the client (translations/en.json, de.json, fr.json).
const platform::embed::FS& EmbeddedFiles();

// Adds every file of dir as a language, then chooses the language closest to the system locale.
// An unreadable file is skipped; a file that does not parse is an error.
std::optional<std::string> AddTranslationFS(const platform::embed::FS& fs, std::string_view dir);

void SetLanguage(std::string_view code);
std::string GetCurrentLanguage();

// The text in the current language; an unknown text comes back unchanged.
std::string L(std::string_view english);

// Forgets the bundle and the current language (tests).
void Reset();

// One argument of a format. Kinds are fixed by the C++ type: integers, text, a character given
// as char32_t (the money sign U'\u01E4'), and floating-point numbers.
class Arg {
 public:
  enum class Kind { Integer, Text, Char, Floating };

  template <std::signed_integral T>
  requires(!std::same_as<T, char> && !std::same_as<T, bool>) Arg(T v) : value_(static_cast<std::int64_t>(v)) {}
  template <std::unsigned_integral T>
  requires(!std::same_as<T, char> && !std::same_as<T, bool> && !std::same_as<T, char32_t> &&
           !std::same_as<T, char16_t> && !std::same_as<T, char8_t>) Arg(T v)
      : value_(static_cast<std::uint64_t>(v)) {}
  Arg(char32_t c) : value_(c) {}
  Arg(char c) : value_(static_cast<char32_t>(static_cast<unsigned char>(c))) {}
  Arg(double v) : value_(v) {}
  Arg(float v) : value_(static_cast<double>(v)) {}
  Arg(std::string_view s) : value_(std::string(s)) {}
  Arg(const std::string& s) : value_(s) {}
  Arg(const char* s) : value_(std::string(s ? s : "")) {}
  Arg(bool) = delete;

  [[nodiscard]] Kind GetKind() const;
  [[nodiscard]] const auto& Value() const { return value_; }

 private:
  std::variant<std::int64_t, std::uint64_t, std::string, char32_t, double> value_;
};

// Fills the placeholders of a translated text: %d (integer), %s and %q (text), %c (character),
// %f (floating, "%.1f", "%3.0f"), %x (integer), %v (any) and "%%". A placeholder that does not fit its
// argument, or a count that differs, gives the text unfilled and one log line.
std::string Format(std::string_view translated, std::span<const Arg> args);
inline std::string Format(std::string_view translated, std::initializer_list<Arg> args) {
  return Format(translated, std::span<const Arg>(args.begin(), args.size()));
}

// Format(L(english), args).
std::string Lf(std::string_view english, std::initializer_list<Arg> args);

}  // namespace quaro
