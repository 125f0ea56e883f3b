/*
 * Keeps a process-wide bundle of translated messages, one map per base language, and looks texts
 * up in the current language. AddTranslationFS reads JSON files whose names carry a language tag,
 * merges them through addLanguage, then picks the supported tag closest to the system locale;
 * SetLanguage sets a given code instead. The lookup language is an atomic pointer into the bundle
 * and the current tag a string guarded by tagMu. Init builds the bundle before files are added,
 * and Reset empties everything.
 */
#include "quaro/quaro.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "platform/embed/embed.h"
#include "platform/locale/locale.h"
#include "platform/log/log.h"
#include "platform/text/ascii.h"

namespace quaro {

namespace {

// A language tag, canonical in case: "de-CH", "sr-Latn-RS". Language "und" is undetermined.
struct Tag {
  // Stays "und" when parsing fails on the first subtag.
  std::string Lang = "und";
  std::string Script, Region;
  std::vector<std::string> Rest;  // variants and extensions, as written (lower case)

  [[nodiscard]] std::string Text() const {
    std::string s = Lang;
    for (const std::string* part : {&Script, &Region}) {
      if (!part->empty()) s += "-" + *part;
    }
    for (const std::string& r : Rest) s += "-" + r;
    return s;
  }
};

struct ParsedTag {
  Tag Value;
  bool Ok = true;
};

// Passes each char as unsigned char so bytes above 0x7F do not reach the ctype predicate as
// negative values.
bool allOf(std::string_view s, int (*pred)(int)) {
  return std::ranges::all_of(s, [pred](char c) { return pred(static_cast<unsigned char>(c)) != 0; });
}

// Parses as far as the text is a well-formed tag; on a bad subtag it stops and reports the
// failure beside what it parsed up to there.
ParsedTag parseTag(std::string_view text) {
  ParsedTag out;
  std::vector<std::string_view> parts;
  size_t start = 0;
  // Both '-' and '_' separate subtags, and the pass at i == size always pushes a last part, so
  // parts is never empty.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '-' || text[i] == '_') {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  const std::string_view first = parts.front();
  // The language must be 1-3 or 5-8 letters; four letters would be a script.
  if (first.empty() || first.size() > 8 || first.size() == 4 || !allOf(first, std::isalpha)) {
    out.Ok = false;
    return out;
  }
  out.Value.Lang = platform::text::AsciiLower(first);
  bool inExtension = false;
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string_view p = parts[i];
    const bool alnum = !p.empty() && allOf(p, std::isalnum);
    if (!alnum || p.size() > 8) {
      out.Ok = false;
      return out;
    }
    Tag& t = out.Value;
    // A one-character subtag starts an extension, and every subtag after it goes into Rest.
    if (inExtension || p.size() == 1) {
      inExtension = true;
      t.Rest.push_back(platform::text::AsciiLower(p));
    } else if (p.size() == 4 && allOf(p, std::isalpha) && t.Script.empty() && t.Region.empty() && t.Rest.empty()) {
      t.Script = platform::text::AsciiUpper(p.substr(0, 1)) + platform::text::AsciiLower(p.substr(1));
    } else if (((p.size() == 2 && allOf(p, std::isalpha)) || (p.size() == 3 && allOf(p, std::isdigit))) &&
               t.Region.empty() && t.Rest.empty()) {
      t.Region = platform::text::AsciiUpper(p);
    } else if (p.size() >= 5 || (p.size() == 4 && std::isdigit(static_cast<unsigned char>(p[0])))) {
      t.Rest.push_back(platform::text::AsciiLower(p));
    } else {
      out.Ok = false;
      return out;
    }
  }
  if (inExtension && parts.back().size() == 1) out.Ok = false;  // a singleton needs a subtag after it
  return out;
}

// The supported tag that serves the first desired tag it can; the first supported tag otherwise.
// Languages match on their base language: a regional variant is served by its language.
const Tag& matchTag(const std::vector<Tag>& supported, const std::vector<Tag>& desired) {
  // Undetermined tags are skipped. Each desired tag first looks for a supported tag equal in
  // language, script and region, then for any of the same language: with en, de and fr supported,
  // "de-CH" gets "de".
  for (const Tag& d : desired) {
    if (d.Lang == "und") continue;
    for (const Tag& s : supported) {
      if (s.Lang == d.Lang && s.Region == d.Region && s.Script == d.Script) return s;
    }
    for (const Tag& s : supported) {
      if (s.Lang == d.Lang) return s;
    }
  }
  // closestSupportedLocale substitutes English for an empty list, so front() exists.
  return supported.front();
}

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using Messages = std::unordered_map<std::string, std::string, StringHash, std::equal_to<>>;

struct Language {
  Tag Tag_;
  Messages Texts;
};

Tag languageOnly(std::string lang) {
  Tag t;
  t.Lang = std::move(lang);
  return t;
}

const Tag english = languageOnly("en");

// Lives in state() as a function-local static, built on first use.
struct State {
  bool initialized = false;
  // By base language; the default language English is always there, with or without a file.
  std::map<std::string, Language, std::less<>> bundle;
  std::vector<Tag> supported;

  // L may run in a background command while the update loop switches languages, so the lookup
  // language is one atomic pointer into the bundle, which never changes after start-up.
  std::atomic<const Language*> current{nullptr};
  std::mutex tagMu;
  std::string currentTag = "und";
};

State& state() {
  static State s;
  return s;
}

void initBundle() {
  State& s = state();
  s.bundle.clear();
  // Operator[] creates the English entry with no texts, so L returns its argument unchanged until
  // an English file adds some.
  s.bundle["en"].Tag_ = english;
  s.supported = {english};
  s.initialized = true;
}

std::optional<std::string> addLanguage(std::string_view bytes, std::string_view name) {
  const size_t dot = name.find('.');
  // The name must contain a dot and end in "json"; the tag is what comes before the first dot, so
  // "de-CH.json" gives de-CH and "de.po" is refused.
  if (dot == std::string_view::npos || name.substr(name.rfind('.') + 1) != "json") {
    return "no reader registered for the format of " + std::string(name);
  }
  const ParsedTag tag = parseTag(name.substr(0, dot));
  if (!tag.Ok) return "no language in the file name " + std::string(name);

  Messages texts;
  try {
    const nlohmann::json doc = nlohmann::json::parse(bytes);
    if (!doc.is_object()) return std::string(name) + ": not a JSON object";
    // Every top-level value must be a string; one that is not rejects the whole file before
    // anything is added to the bundle.
    for (const auto& [id, value] : doc.items()) {
      if (!value.is_string()) return std::string(name) + ": the message \"" + id + "\" is not a text";
      texts.emplace(id, value.get<std::string>());
    }
  } catch (const nlohmann::json::exception& e) {
    return std::string(name) + ": " + e.what();
  }

  State& s = state();
  // Files for one base language share a map: de-CH.json adds to de, and a later file overwrites
  // ids it repeats. The full tag still goes into supported for matching.
  Language& lang = s.bundle[tag.Value.Lang];
  lang.Tag_ = languageOnly(tag.Value.Lang);
  for (auto& [id, text] : texts) lang.Texts.insert_or_assign(id, std::move(text));
  s.supported.push_back(tag.Value);
  return std::nullopt;
}

std::string closestSupportedLocale(const std::vector<std::string>& locales) {
  std::vector<Tag> desired;
  for (const std::string& l : locales) {
    ParsedTag p = parseTag(l);
    // A partly parsed tag is still used, since its language may still match.
    if (!p.Ok) platform::log::Print("Error in parsing tags");
    desired.push_back(std::move(p.Value));
  }
  const State& s = state();
  // Returns the matched tag as text, such as "de", for setupLang to parse again.
  return matchTag(s.supported.empty() ? std::vector<Tag>{english} : s.supported, desired).Text();
}

void setupLang(std::string_view code) {
  State& s = state();
  const ParsedTag p = parseTag(code);
  {
    std::lock_guard lock(s.tagMu);
    // An unparsable code is stored as "und"; otherwise the tag is kept as given, such as "de-AT",
    // even when only its base language has texts.
    s.currentTag = p.Ok ? p.Value.Text() : "und";
  }
  // The localizer's choice among the bundle's languages; no usable preference means English.
  const Language* lang = nullptr;
  // Only the base language is looked up; an unknown one leaves lang null, which getKey treats as
  // English.
  if (p.Ok) {
    if (auto it = s.bundle.find(p.Value.Lang); it != s.bundle.end()) lang = &it->second;
  }
  s.current.store(lang);
}

void initLanguage() {
  // No system locale means English.
  const std::string locale = platform::locale::SystemLocale().value_or("en");
  setupLang(closestSupportedLocale({locale}));
}

// Looks in the current language, then in English, then returns the fallback; only a miss in a
// language other than English is logged.
std::string getKey(std::string_view id, std::string_view fallback) {
  const State& s = state();
  const Language* lang = s.current.load();
  const Language* en = nullptr;
  if (auto it = s.bundle.find("en"); it != s.bundle.end()) en = &it->second;
  if (lang == nullptr) lang = en;
  if (lang == nullptr) return std::string(fallback);

  if (auto it = lang->Texts.find(id); it != lang->Texts.end()) return it->second;
  // English has no further place to look, so its misses return the fallback without a log line.
  if (lang == en) return std::string(fallback);

  platform::log::Print("Error in translation");
  if (en != nullptr) {
    if (auto it = en->Texts.find(id); it != en->Texts.end()) return it->second;
  }
  return std::string(fallback);
}

}  // namespace

void Init() {
  if (!state().initialized) initBundle();
}

std::optional<std::string> AddTranslationFS(const platform::embed::FS& fs, std::string_view dir) {
  Init();
  auto entries = fs.ReadDir(dir);
  // A directory that cannot be read returns its error before any language is added.
  if (!entries) return entries.error();
  for (const std::string& name : *entries) {
    auto bytes = fs.ReadFile(std::string(dir) + "/" + name);
    if (!bytes) continue;
    // The first file that fails stops the loop; languages added before it remain, but no language
    // is chosen.
    if (auto err = addLanguage(*bytes, name)) return err;
  }
  initLanguage();
  return std::nullopt;
}

void SetLanguage(std::string_view code) {
  setupLang(code);
}

std::string GetCurrentLanguage() {
  State& s = state();
  std::lock_guard lock(s.tagMu);
  return s.currentTag;
}

std::string L(std::string_view english) {
  return getKey(english, english);
}

void Reset() {
  State& s = state();
  // The lookup pointer is cleared before the bundle it points into is emptied.
  s.current.store(nullptr);
  s.bundle.clear();
  s.supported.clear();
  s.initialized = false;
  std::lock_guard lock(s.tagMu);
  s.currentTag = "und";
}

}  // namespace quaro
