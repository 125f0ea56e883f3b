#pragma once
// Text from outside the program (server answers, pastes) and the character units that editing
// and measuring work in.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

// Drops what could drive the terminal: C0 controls other than line feed (a tab becomes a space),
// DEL, ESC, the C1 controls U+0080-U+009F and every bidirectional control (the marks U+061C, U+200E,
// U+200F, the embeddings and overrides U+202A-U+202E, the isolates U+2066-U+2069); the zero-width
// joiner stays. Malformed UTF-8 becomes U+FFFD so that stray bytes cannot act as 8-bit controls either.
std::string Clean(std::string_view text);

// The text with every byte that is not part of well-formed UTF-8 replaced by U+FFFD, one for each
// byte; everything else is kept as it is. Answers are read through it, so one stray byte in a
// name does not make a whole answer unreadable.
std::string ValidUTF8(std::string_view text);

// Splits UTF-8 text into its code points, each as its own UTF-8 text; a byte that is not part of
// well-formed UTF-8 becomes one U+FFFD.
std::vector<std::string> CodePoints(std::string_view text);

// Splits UTF-8 text into user-perceived characters (extended grapheme clusters).
std::vector<std::string> Graphemes(std::string_view text);

// The cluster that previous and next make together when next, typed after previous, belongs to it
// (a combining mark, a joiner, the second half of a flag); none when next starts a cluster of its own.
std::optional<std::string> JoinCluster(std::string_view previous, std::string_view next);

// Terminal cells of one grapheme cluster: 2 for wide and emoji-presentation clusters, 0 for a
// cluster made only of zero-width marks, else 1.
int GraphemeWidth(std::string_view cluster);

// Cells of a text without escape sequences or line breaks: the sum of its clusters' widths.
int StringWidth(std::string_view text);

}  // namespace platform::text
