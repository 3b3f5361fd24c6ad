#pragma once

#include <cstdint>
#include <string_view>

namespace tessaro {

// A colour of the UI configuration: red, green and blue.
struct UiColor {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const UiColor&) const = default;
};

// Reads "R G B": decimal integers separated by white space, each cut to its low byte. When a
// component cannot be read, it and every later one take `missing`.
UiColor ParseUiColor(std::u16string_view value, std::uint8_t missing);

}  // namespace tessaro
