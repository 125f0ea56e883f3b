#pragma once
// Fuzzy matching of a typed needle against a list of values, as list filters use it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::fuzzy {

struct Match {
  std::string Str;                  // the value
  int Index = 0;                    // its position in the searched list
  std::vector<int> MatchedIndexes;  // byte offsets in Str of the matched characters, ascending
  int Score = 0;
};

// Every value that holds the pattern's characters in order, compared after Unicode case folding
// (so "É" finds "é" and "SS" finds "ß"). Matches at the start of the value, after a separator,
// at a lower-to-upper case change and in runs of consecutive characters score higher; unmatched
// characters lower the score. The result is ordered by score, highest first; equal scores keep
// list order. An empty pattern matches every value with score 0.
std::vector<Match> Find(std::string_view pattern, const std::vector<std::string>& data);

// The same matching and ranking for a list filter that needs only which values match and in what
// order: it neither copies the values nor records matched offsets. A pattern that extends an
// earlier one (in folded characters) can only match values that the earlier one matched, so a
// filter typed key by key narrows its last result.
class Matcher {
 public:
  explicit Matcher(std::string_view pattern);

  // The score of value, or nothing when it does not hold the pattern; Find gives the same score.
  [[nodiscard]] std::optional<int> Score(std::string_view value) const;
  [[nodiscard]] bool Empty() const { return needle_.empty(); }
  // True when every value this matcher matches is matched by earlier as well.
  [[nodiscard]] bool Narrows(const Matcher& earlier) const;

 private:
  std::vector<std::int32_t> needle_;  // case-folded code points
};

struct Ranked {
  int Index = 0;
  int Score = 0;
};

// Orders matches by score, highest first, keeping the given order among equal scores (as Find does
// with list order).
void SortByScore(std::vector<Ranked>& matches);

}  // namespace platform::fuzzy
