/*
 * Encodes one UTF-16 label as Punycode behind the prefix "xn--": code units below 128 are copied
 * first, then each larger value, in rising order, is written as a variable-length delta whose
 * digit thresholds follow a bias that Adapt recomputes after each one. An empty string means a
 * delta would pass kMaxInt.
 */
#include "query/Punycode.h"

#include <cstdint>

namespace tessaro {
namespace {

constexpr std::uint32_t kBase = 36;
constexpr std::uint32_t kTMin = 1;
constexpr std::uint32_t kTMax = 26;
constexpr std::uint32_t kSkew = 38;
constexpr std::uint32_t kDamp = 700;
constexpr std::uint32_t kInitialBias = 72;
constexpr std::uint32_t kInitialN = 128;
constexpr std::uint32_t kMaxInt = 2147483647;

char16_t Digit(std::uint32_t digit) {
  // 0 to 25 become a to z and 26 to 35 become 0 to 9: Digit(27) gives '1'.
  return static_cast<char16_t>(digit < 26 ? u'a' + digit : u'0' + (digit - 26));
}

std::uint32_t Adapt(std::uint32_t delta, std::uint32_t num_points, bool first_time) {
  // First call: delta 745 with one point gives 745/700 = 1, plus 1/1 = 2; 2 is under 455, so the
  // result is 36*2/40 = 1.
  delta = first_time ? delta / kDamp : delta / 2;
  delta += delta / num_points;
  std::uint32_t k = 0;
  while (delta > ((kBase - kTMin) * kTMax) / 2) {
    delta /= kBase - kTMin;
    k += kBase;
  }
  return k + (kBase - kTMin + 1) * delta / (delta + kSkew);
}

// Writes delta as a generalized variable-length integer for the current bias.
void AppendVariableLength(std::uint32_t delta, std::uint32_t bias, std::u16string* out) {
  std::uint32_t q = delta;
  for (std::uint32_t k = kBase;; k += kBase) {
    // The bias clamps the threshold t to 1..26: with bias 72 the first digit uses t = 1, so a
    // delta of 0 is written as a single 'a'.
    const std::uint32_t t = k <= bias ? kTMin : (k >= bias + kTMax ? kTMax : k - bias);
    if (q < t) break;
    out->push_back(Digit(t + (q - t) % (kBase - t)));
    q = (q - t) / (kBase - t);
  }
  out->push_back(Digit(q));
}

}  // namespace

std::u16string PunycodeEncodeLabel(std::u16string_view label) {
  std::u16string out;
  for (char16_t ch : label) {
    if (ch < kInitialN) out.push_back(ch);
  }
  const auto basic_count = static_cast<std::uint32_t>(out.size());
  if (basic_count > 0) out.push_back(u'-');

  std::uint32_t n = kInitialN;
  std::uint32_t delta = 0;
  std::uint32_t bias = kInitialBias;
  std::uint32_t handled = basic_count;
  const auto length = static_cast<std::uint32_t>(label.size());
  while (handled < length) {
    std::uint32_t m = kMaxInt;
    for (char16_t ch : label) {
      if (ch >= n && ch < m) m = ch;
    }
    // Guards delta += (m - n) * (handled + 1) against passing kMaxInt.
    if ((kMaxInt - delta) / (handled + 1) < m - n) return {};
    delta += (m - n) * (handled + 1);
    n = m;
    for (char16_t ch : label) {
      if (ch < n) {
        if (delta == kMaxInt) return {};
        ++delta;
      } else if (ch == n) {
        AppendVariableLength(delta, bias, &out);
        bias = Adapt(delta, handled + 1, handled == basic_count);
        delta = 0;
        ++handled;
      }
    }
    ++delta;
    ++n;
  }
  return u"xn--" + out;
}

}  // namespace tessaro
