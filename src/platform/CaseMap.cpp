#include "platform/CaseMap.h"

#include <locale.h>
#include <wctype.h>

namespace tessaro::CaseMap {
namespace {

// A Unicode ctype locale of its own, so the mapping does not depend on the process locale.
locale_t UnicodeLocale() {
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return locale;
}

char16_t ToLowerUnit(char16_t unit, locale_t locale) {
  if (unit < 0x80) return (unit >= 'A' && unit <= 'Z') ? unit + ('a' - 'A') : unit;
  if (locale == static_cast<locale_t>(0) || (unit >= 0xD800 && unit <= 0xDFFF)) return unit;
  const wint_t lower = towlower_l(unit, locale);
  return lower <= 0xFFFF ? static_cast<char16_t>(lower) : unit;
}

}  // namespace

std::u16string ToLower(std::u16string_view text) {
  const locale_t locale = UnicodeLocale();
  std::u16string out(text);
  for (char16_t& unit : out) unit = ToLowerUnit(unit, locale);
  return out;
}

}  // namespace tessaro::CaseMap
