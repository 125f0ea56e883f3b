/*
 * Loads a manual topic from the embedded files, preferring the interface's base language and
 * falling back to English. It then splits the text into a trimmed title and an unchanged body.
 * Split first drops the carriage return of each CRLF pair (a lone carriage return is kept), then
 * cuts on newlines.
 */
#include "internal/manual/manual.h"

#include <fmt/format.h>

#include "platform/embed/embed.h"
#include "quaro/quaro.h"

namespace internal::manual {

namespace {

// For topic "rules" and language "de", this reads docs/rules_de.txt.
std::string filePath(std::string_view topic, std::string_view language) {
  return fmt::format("docs/{}_{}.txt", topic, language);
}

bool isBlank(std::string_view line) {
  return line.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos;
}

std::string trim(std::string_view line) {
  const auto first = line.find_first_not_of(" \t\n\v\f\r");
  if (first == std::string_view::npos) return {};
  const auto last = line.find_last_not_of(" \t\n\v\f\r");
  return std::string(line.substr(first, last - first + 1));
}

}  // namespace

std::string BaseLanguage() {
  std::string tag = quaro::GetCurrentLanguage();
  // A tag such as "pt-BR" becomes "pt"; a tag without a dash is kept whole.
  if (const auto dash = tag.find('-'); dash != std::string::npos) tag.resize(dash);
  return tag;
}

Text Split(std::string_view text) {
  std::string normalised;
  normalised.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    normalised += text[i];
  }
  std::vector<std::string_view> lines;
  std::string_view rest = normalised;
  // A trailing newline yields a final empty line, so "a\n" splits into "a" and "".
  while (true) {
    const auto nl = rest.find('\n');
    lines.push_back(rest.substr(0, nl));
    if (nl == std::string_view::npos) break;
    rest.remove_prefix(nl + 1);
  }

  Text out;
  std::size_t i = 0;
  while (i < lines.size() && isBlank(lines[i])) ++i;
  // Empty or all-blank input returns an empty title and no lines.
  if (i == lines.size()) return out;
  out.Title = trim(lines[i++]);
  while (i < lines.size() && isBlank(lines[i])) ++i;
  for (; i < lines.size(); ++i) out.Lines.emplace_back(lines[i]);
  return out;
}

std::expected<Text, std::string> Get(std::string_view topic) {
  const platform::embed::FS& fs = EmbeddedFiles();
  auto data = fs.ReadFile(filePath(topic, BaseLanguage()));
  if (!data) data = fs.ReadFile(filePath(topic, "en"));
  if (!data) return std::unexpected(quaro::Format("no manual available for the topic %s", {topic}));
  return Split(*data);
}

}  // namespace internal::manual
