#include "platform/fuzzy/fuzzy.h"

#include <algorithm>
#include <array>
#include <limits>

#include <utf8proc.h>

namespace platform::fuzzy {
namespace {

constexpr int MatchScore = 16;
constexpr int FirstCharBonus = 12;
constexpr int SeparatorBonus = 10;
constexpr int CamelBonus = 8;
constexpr int ConsecutiveBonus = 8;
constexpr int UnmatchedPenalty = 1;
// Above this many cells the best alignment is not searched; the first match in order is used.
constexpr std::size_t MaxCells = 1 << 20;

struct Folded {
  std::vector<utf8proc_int32_t> cps;  // case-folded code points
  std::vector<int> source;            // byte offset of the original character of each one
  std::vector<int> bonus;             // position bonus of each one
};

// What scoring needs for a moment per value, kept per thread and fetched once per value: reaching a
// thread's own object costs a check on every use.
struct Scratch {
  Folded v;
  std::vector<utf8proc_int32_t> cps;
  std::vector<int> positions, bonus, lo, hi, prev, cur;
};

Scratch& scratch() {
  thread_local Scratch s;
  return s;
}

enum class Kind { Separator, Lower, Upper, Other };

Kind KindOf(utf8proc_int32_t cp) {
  switch (utf8proc_category(cp)) {
    case UTF8PROC_CATEGORY_LL:
      return Kind::Lower;
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LT:
      return Kind::Upper;
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO:
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
      return Kind::Other;
    default:
      return Kind::Separator;
  }
}

constexpr Kind AsciiKind(unsigned char c) {
  if (c >= 'a' && c <= 'z') return Kind::Lower;
  if (c >= 'A' && c <= 'Z') return Kind::Upper;
  if (c >= '0' && c <= '9') return Kind::Other;
  return Kind::Separator;
}

constexpr int BonusOf(bool first, Kind prev, Kind kind) {
  if (first) return FirstCharBonus;
  if (prev == Kind::Separator && kind != Kind::Separator) return SeparatorBonus;
  if (prev == Kind::Lower && kind == Kind::Upper) return CamelBonus;
  return 0;
}

// Kinds, folds and position bonuses of ASCII bytes looked up rather than worked out: a filter
// scores every byte of a long list's values.
struct AsciiTables {
  std::array<Kind, 128> kind{};
  std::array<unsigned char, 128> fold{};
  std::array<std::array<int, 4>, 4> bonus{};  // [kind before][kind], not at the first character
};

constexpr AsciiTables Ascii = [] {
  AsciiTables t;
  for (int c = 0; c < 128; ++c) {
    const auto b = static_cast<unsigned char>(c);
    t.kind[b] = AsciiKind(b);
    t.fold[b] = b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b + ('a' - 'A')) : b;
  }
  for (int before = 0; before < 4; ++before) {
    for (int kind = 0; kind < 4; ++kind) {
      t.bonus[before][kind] = BonusOf(false, static_cast<Kind>(before), static_cast<Kind>(kind));
    }
  }
  return t;
}();

// Folds into f, reusing its storage: a filter folds every row of a long list on each key.
void Fold(std::string_view s, Folded& f) {
  f.cps.clear();
  f.source.clear();
  f.bonus.clear();
  std::size_t i = 0;
  Kind prev = Kind::Separator;
  bool first = true;
  auto add = [&](Kind kind, utf8proc_int32_t cp, int at, bool ascii) {
    const int bonus = BonusOf(first, prev, kind);
    first = false;
    prev = kind;
    if (ascii) {
      // Folding leaves ASCII as it is but for the capitals.
      f.cps.push_back(cp >= 'A' && cp <= 'Z' ? cp + ('a' - 'A') : cp);
      f.source.push_back(at);
      f.bonus.push_back(bonus);
      return;
    }
    utf8proc_int32_t buf[8];
    utf8proc_int32_t boundclass = 0;
    auto m = utf8proc_decompose_char(cp, buf, 8, UTF8PROC_CASEFOLD, &boundclass);
    if (m <= 0 || m > 8) {
      buf[0] = cp;
      m = 1;
    }
    for (utf8proc_ssize_t k = 0; k < m; ++k) {
      f.cps.push_back(buf[k]);
      f.source.push_back(at);
      // A character that folds to several ("ß" to "ss") gets its bonus once.
      f.bonus.push_back(k == 0 ? bonus : 0);
    }
  };
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      add(AsciiKind(c), c, static_cast<int>(i), true);
      ++i;
      continue;
    }
    utf8proc_int32_t cp = 0;
    auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(s.data() + i),
                              static_cast<utf8proc_ssize_t>(s.size() - i), &cp);
    int at = static_cast<int>(i);
    if (n <= 0) {
      cp = 0xFFFD;
      n = 1;
    }
    i += static_cast<std::size_t>(n);
    add(KindOf(cp), cp, at, false);
  }
}

enum class Quick { No, Yes, Unknown };

// Whether an all-ASCII value holds the needle in order: such a value folds byte by byte, so this is
// exact, and most rows of a long list are turned away here without folding. Unknown for any other.
Quick QuickMatch(std::string_view value, const std::vector<utf8proc_int32_t>& needle) {
  std::size_t j = 0;
  for (const char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80) return Quick::Unknown;
    const utf8proc_int32_t folded = c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    if (j < needle.size() && folded == needle[j]) ++j;
  }
  return j == needle.size() ? Quick::Yes : Quick::No;
}

bool MayMatch(std::string_view value, const std::vector<utf8proc_int32_t>& needle) {
  return QuickMatch(value, needle) != Quick::No;
}

std::vector<int> Sources(const Folded& v, const std::vector<int>& positions) {
  std::vector<int> out;
  for (int p : positions) {
    int src = v.source[static_cast<std::size_t>(p)];
    if (out.empty() || out.back() != src) out.push_back(src);
  }
  return out;
}

int ScoreOf(const Folded& v, const std::vector<int>& positions) {
  int score = 0;
  for (std::size_t j = 0; j < positions.size(); ++j) {
    int p = positions[j];
    score += MatchScore + v.bonus[static_cast<std::size_t>(p)];
    if (j > 0 && positions[j - 1] == p - 1) score += ConsecutiveBonus;
  }
  return score - UnmatchedPenalty * static_cast<int>(v.cps.size() - positions.size());
}

// The first in-order occurrence, used when the table below would be too large.
bool Greedy(const Folded& v, const std::vector<utf8proc_int32_t>& needle, std::vector<int>& positions) {
  std::size_t j = 0;
  for (std::size_t i = 0; i < v.cps.size() && j < needle.size(); ++i) {
    if (v.cps[i] == needle[j]) {
      positions.push_back(static_cast<int>(i));
      ++j;
    }
  }
  return j == needle.size();
}

// The highest-scoring alignment of the needle in the value: best[j][i] is the best score with
// needle character j matched at value position i.
bool Best(const Folded& v, const std::vector<utf8proc_int32_t>& needle, std::vector<int>& positions) {
  const std::size_t n = v.cps.size();
  const std::size_t m = needle.size();
  if (m > n) return false;
  if (n * m > MaxCells) return Greedy(v, needle, positions);
  constexpr int none = std::numeric_limits<int>::min() / 2;
  thread_local std::vector<int> best, from;
  best.assign(n * m, none);
  from.assign(n * m, -1);
  for (std::size_t j = 0; j < m; ++j) {
    int runBest = none;  // best of row j-1 over positions < i-1
    int runAt = -1;
    for (std::size_t i = 0; i < n; ++i) {
      if (j > 0 && i >= 2 && best[(j - 1) * n + i - 2] > runBest) {
        runBest = best[(j - 1) * n + i - 2];
        runAt = static_cast<int>(i - 2);
      }
      if (v.cps[i] != needle[j]) continue;
      int here = MatchScore + v.bonus[i];
      if (j == 0) {
        best[i] = here;
        continue;
      }
      int viaGap = runBest == none ? none : runBest + here;
      int viaRun =
          i >= 1 && best[(j - 1) * n + i - 1] != none ? best[(j - 1) * n + i - 1] + here + ConsecutiveBonus : none;
      if (viaRun >= viaGap && viaRun != none) {
        best[j * n + i] = viaRun;
        from[j * n + i] = static_cast<int>(i - 1);
      } else if (viaGap != none) {
        best[j * n + i] = viaGap;
        from[j * n + i] = runAt;
      }
    }
  }
  int end = -1;
  for (std::size_t i = 0; i < n; ++i) {
    // The earliest end wins a tie, keeping matches towards the front.
    if (best[(m - 1) * n + i] != none && (end < 0 || best[(m - 1) * n + i] > best[(m - 1) * n + end])) {
      end = static_cast<int>(i);
    }
  }
  if (end < 0) return false;
  positions.assign(m, 0);
  int at = end;
  for (std::size_t j = m; j-- > 0;) {
    positions[j] = at;
    at = from[j * n + static_cast<std::size_t>(at)];
  }
  return true;
}

// The best score of a one-character needle: its best position alone decides, so no table is needed.
std::optional<int> ScoreOne(const Folded& v, utf8proc_int32_t c) {
  // Past the table's limit the first occurrence counts, as in Best.
  const bool first = v.cps.size() > MaxCells;
  int best = -1;
  for (std::size_t i = 0; i < v.cps.size(); ++i) {
    if (v.cps[i] != c) continue;
    best = std::max(best, v.bonus[i]);
    if (first) break;
  }
  if (best < 0) return std::nullopt;
  return MatchScore + best - UnmatchedPenalty * static_cast<int>(v.cps.size() - 1);
}

// The score of Best's alignment without tracing it: the table's last row holds the matched and
// run bonuses of the best path, so two rows of it suffice.
std::optional<int> BestScore(const Folded& v, const std::vector<utf8proc_int32_t>& needle, Scratch& scratch) {
  const std::size_t n = v.cps.size();
  const std::size_t m = needle.size();
  if (m > n) return std::nullopt;
  constexpr int none = std::numeric_limits<int>::min() / 2;
  std::vector<int>& prev = scratch.prev;
  std::vector<int>& cur = scratch.cur;
  prev.assign(n, none);
  cur.assign(n, none);
  for (std::size_t i = 0; i < n; ++i) {
    if (v.cps[i] == needle[0]) cur[i] = MatchScore + v.bonus[i];
  }
  for (std::size_t j = 1; j < m; ++j) {
    prev.swap(cur);
    int runBest = none;  // best of the row before over positions < i-1
    for (std::size_t i = 0; i < n; ++i) {
      if (i >= 2 && prev[i - 2] > runBest) runBest = prev[i - 2];
      cur[i] = none;
      if (v.cps[i] != needle[j]) continue;
      const int here = MatchScore + v.bonus[i];
      const int viaGap = runBest == none ? none : runBest + here;
      const int viaRun = i >= 1 && prev[i - 1] != none ? prev[i - 1] + here + ConsecutiveBonus : none;
      cur[i] = std::max(viaGap, viaRun);
    }
  }
  const int best = *std::ranges::max_element(cur);
  if (best == none) return std::nullopt;
  return best - UnmatchedPenalty * static_cast<int>(n - m);
}

// ScoreOne over a value without folding it, in one pass; Unknown when the value is not all ASCII.
std::optional<int> ScoreOneAscii(std::string_view value, utf8proc_int32_t c, Quick& quick) {
  const bool first = value.size() > MaxCells;
  int best = -1;
  Kind prev = Kind::Separator;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto b = static_cast<unsigned char>(value[i]);
    if (b >= 0x80) {
      quick = Quick::Unknown;
      return std::nullopt;
    }
    const Kind kind = Ascii.kind[b];
    const int bonus =
        i == 0 ? FirstCharBonus : Ascii.bonus[static_cast<std::size_t>(prev)][static_cast<std::size_t>(kind)];
    prev = kind;
    if (best >= 0 && first) continue;
    if (Ascii.fold[b] == c) best = std::max(best, bonus);
  }
  quick = best < 0 ? Quick::No : Quick::Yes;
  if (best < 0) return std::nullopt;
  return MatchScore + best - UnmatchedPenalty * static_cast<int>(value.size() - 1);
}

// Best's score over a value without folding it first, in its own table; Unknown when the value
// is not all ASCII. Needle character j can only sit between its first in-order occurrence and
// its last one that leaves room for the rest, so the table is filled only there.
std::optional<int> ScoreAscii(std::string_view value, const std::vector<utf8proc_int32_t>& needle, Quick& quick,
                              Scratch& scratch) {
  const std::size_t n = value.size();
  const std::size_t m = needle.size();
  std::vector<utf8proc_int32_t>& cps = scratch.cps;
  std::vector<int>& bonus = scratch.bonus;
  std::vector<int>& lo = scratch.lo;
  std::vector<int>& hi = scratch.hi;
  std::vector<int>& prev = scratch.prev;
  std::vector<int>& cur = scratch.cur;
  cps.resize(n);
  bonus.resize(n);
  lo.resize(m);
  hi.resize(m);
  std::size_t j = 0;
  Kind before = Kind::Separator;
  for (std::size_t i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(value[i]);
    if (b >= 0x80) {
      quick = Quick::Unknown;
      return std::nullopt;
    }
    const Kind kind = Ascii.kind[b];
    bonus[i] = Ascii.bonus[static_cast<std::size_t>(before)][static_cast<std::size_t>(kind)];
    before = kind;
    cps[i] = Ascii.fold[b];
    if (j < m && cps[i] == needle[j]) lo[j++] = static_cast<int>(i);
  }
  if (n > 0) bonus[0] = FirstCharBonus;
  if (j < m) {
    quick = Quick::No;
    return std::nullopt;
  }
  quick = Quick::Yes;
  const int unmatched = UnmatchedPenalty * static_cast<int>(n - m);
  if (n * m > MaxCells) {
    // As Greedy: the first occurrence in order.
    int score = 0;
    for (std::size_t k = 0; k < m; ++k) {
      score += MatchScore + bonus[static_cast<std::size_t>(lo[k])];
      if (k > 0 && lo[k - 1] == lo[k] - 1) score += ConsecutiveBonus;
    }
    return score - unmatched;
  }
  std::size_t k = m;
  for (std::size_t i = n; i-- > 0 && k > 0;) {
    if (cps[i] == needle[k - 1]) hi[--k] = static_cast<int>(i);
  }
  constexpr int none = std::numeric_limits<int>::min() / 2;
  prev.assign(n, none);
  cur.assign(n, none);
  for (int i = lo[0]; i <= hi[0]; ++i) {
    if (cps[static_cast<std::size_t>(i)] == needle[0])
      cur[static_cast<std::size_t>(i)] = MatchScore + bonus[static_cast<std::size_t>(i)];
  }
  for (std::size_t r = 1; r < m; ++r) {
    prev.swap(cur);
    // Only the row before's window was written in this value: read anything else as none.
    const int pLo = lo[r - 1];
    const int pHi = hi[r - 1];
    auto at = [&](int x) { return x >= pLo && x <= pHi ? prev[static_cast<std::size_t>(x)] : none; };
    int runBest = none;
    for (int i = pLo + 1; i <= hi[r]; ++i) {
      runBest = std::max(runBest, at(i - 2));
      if (i < lo[r]) continue;
      const auto ui = static_cast<std::size_t>(i);
      cur[ui] = none;
      if (cps[ui] != needle[r]) continue;
      const int here = MatchScore + bonus[ui];
      const int viaGap = runBest == none ? none : runBest + here;
      const int viaRun = at(i - 1) != none ? at(i - 1) + here + ConsecutiveBonus : none;
      cur[ui] = std::max(viaGap, viaRun);
    }
  }
  int best = none;
  for (int i = lo[m - 1]; i <= hi[m - 1]; ++i) best = std::max(best, cur[static_cast<std::size_t>(i)]);
  if (best == none) return std::nullopt;
  return best - unmatched;
}

}  // namespace

Matcher::Matcher(std::string_view pattern) {
  Folded v;
  Fold(pattern, v);
  needle_ = std::move(v.cps);
}

bool Matcher::Narrows(const Matcher& earlier) const {
  return needle_.size() >= earlier.needle_.size() &&
         std::equal(earlier.needle_.begin(), earlier.needle_.end(), needle_.begin());
}

std::optional<int> Matcher::Score(std::string_view value) const {
  if (needle_.empty()) return 0;
  Quick quick = Quick::Unknown;
  if (needle_.size() == 1) {
    const auto score = ScoreOneAscii(value, needle_[0], quick);
    if (quick != Quick::Unknown) return score;
  }
  Scratch& s = scratch();
  if (needle_.size() > 1) {
    const auto score = ScoreAscii(value, needle_, quick, s);
    if (quick != Quick::Unknown) return score;
  }
  // Not all ASCII: folded in full.
  Fold(value, s.v);
  if (needle_.size() == 1) return ScoreOne(s.v, needle_[0]);
  if (s.v.cps.size() * needle_.size() <= MaxCells) return BestScore(s.v, needle_, s);
  s.positions.clear();
  if (!Greedy(s.v, needle_, s.positions)) return std::nullopt;
  return ScoreOf(s.v, s.positions);
}

void SortByScore(std::vector<Ranked>& matches) {
  if (matches.size() < 2) return;
  const auto [lo, hi] = std::ranges::minmax_element(matches, {}, &Ranked::Score);
  const int low = lo->Score;
  const auto span = static_cast<std::size_t>(hi->Score) - static_cast<std::size_t>(low) + 1;
  if (span > matches.size() + 1024) {
    std::ranges::stable_sort(matches, [](const Ranked& a, const Ranked& b) { return a.Score > b.Score; });
    return;
  }
  // Scores are small integers: counting them sorts in one pass, stable by construction.
  std::vector<std::size_t> start(span + 1, 0);
  for (const Ranked& r : matches) ++start[span - 1 - static_cast<std::size_t>(r.Score - low) + 1];
  for (std::size_t k = 1; k <= span; ++k) start[k] += start[k - 1];
  std::vector<Ranked> out(matches.size());
  for (const Ranked& r : matches) out[start[span - 1 - static_cast<std::size_t>(r.Score - low)]++] = r;
  matches = std::move(out);
}

std::vector<Match> Find(std::string_view pattern, const std::vector<std::string>& data) {
  std::vector<Match> out;
  Folded v;
  Fold(pattern, v);
  const std::vector<utf8proc_int32_t> needle = std::move(v.cps);
  std::vector<int> positions;
  for (std::size_t idx = 0; idx < data.size(); ++idx) {
    if (needle.empty()) {
      out.push_back({data[idx], static_cast<int>(idx), {}, 0});
      continue;
    }
    if (!MayMatch(data[idx], needle)) continue;
    Fold(data[idx], v);
    positions.clear();
    if (!Best(v, needle, positions)) continue;
    out.push_back({data[idx], static_cast<int>(idx), Sources(v, positions), ScoreOf(v, positions)});
  }
  std::stable_sort(out.begin(), out.end(), [](const Match& a, const Match& b) { return a.Score > b.Score; });
  return out;
}

}  // namespace platform::fuzzy
