#include "store/SqlText.h"

#include <sstream>

#include "base/Text.h"
#include "base/TextFormat.h"

namespace tessaro::SqlText {

std::u16string Quote(std::u16string_view text) {
  std::u16string quoted;
  quoted.reserve(text.size());
  for (char16_t c : text) {
    quoted.push_back(c);
    if (c == u'\'') quoted.push_back(c);
  }
  return quoted;
}

int ParseDecimal(const std::u16string& text) {
  std::istringstream in(Utf16ToUtf8(text));
  int value = 0;
  if (!(in >> value)) return 0;
  return value;
}

std::u16string PageClause(int page, int page_size) {
  if (page <= 0) return u"";
  return FormatText(u" limit %d, %d ",
                    {static_cast<std::int64_t>(page - 1) * page_size, std::int64_t{page_size}});
}

}  // namespace tessaro::SqlText
