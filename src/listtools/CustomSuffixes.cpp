/*
 * Checks and splits the ";"-separated text of the custom-suffix edits.
 */
#include "listtools/CustomSuffixes.h"

#include "base/Text.h"

namespace tessaro::CustomSuffixes {

Notice Check(std::u16string_view text) {
  if (text.empty()) return {};
  if (text.front() != u'.') return Notice::Refusal(124, 125);
  if (text.find(u'；') != std::u16string_view::npos) return Notice::Refusal(122, 123);
  return {};
}

std::vector<std::u16string> Split(std::u16string_view text) {
  std::vector<std::u16string> pieces;
  size_t begin = 0;
  // ".a;;.b;" gives ".a", "" and ".b". The loop stops once begin passes the end, so a final ";"
  // adds no piece.
  while (begin < text.size()) {
    size_t end = text.find(u';', begin);
    if (end == std::u16string_view::npos) end = text.size();
    pieces.push_back(Trim(text.substr(begin, end - begin)));
    begin = end + 1;
  }
  return pieces;
}

}  // namespace tessaro::CustomSuffixes
