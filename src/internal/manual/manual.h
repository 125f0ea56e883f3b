#pragma once
// The combat-script manual compiled into the client, one text per topic and language.
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace platform::embed {
class FS;
}

namespace internal::manual {

struct Text {
  std::string Title;
  std::vector<std::string> Lines;
};

// The manual files ("docs/<topic>_<language>.txt").
const platform::embed::FS& EmbeddedFiles();

// The topic's manual in the interface language, else in English; an error text when neither exists.
// Only the embedded files are searched, so a topic can never reach the file system.
std::expected<Text, std::string> Get(std::string_view topic);

// The interface language's tag up to its first "-".
std::string BaseLanguage();

// The first non-blank line (trimmed) is the title; the body starts at the next non-blank line and keeps
// everything after it unchanged.
Text Split(std::string_view text);

}  // namespace internal::manual
