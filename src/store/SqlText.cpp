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

bool IsDecimalId(std::u16string_view text) {
  if (text.empty()) return false;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

std::u16string NamePrefix(std::u16string_view domain_name) {
  return std::u16string(domain_name.substr(0, domain_name.find(u'.')));
}

std::u16string NameSuffix(std::u16string_view domain_name) {
  const size_t dot = domain_name.find(u'.');
  return dot == std::u16string_view::npos ? u"" : std::u16string(domain_name.substr(dot));
}

}  // namespace tessaro::SqlText
