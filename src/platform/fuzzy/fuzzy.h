#pragma once
// Fuzzy matching of a typed needle against a list of values, as list filters use it.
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

}  // namespace platform::fuzzy
