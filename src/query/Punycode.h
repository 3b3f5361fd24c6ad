#pragma once

#include <string>
#include <string_view>

namespace tessaro {

// "xn--" followed by the RFC 3492 encoding of the label (base 36, tmin 1, tmax 26, skew 38,
// damp 700, initial bias 72, initial n 128). Basic characters are copied as they are, without
// case folding; every UTF-16 code unit counts as one character. Empty on arithmetic overflow.
std::u16string PunycodeEncodeLabel(std::u16string_view label);

}  // namespace tessaro
