/*
 * Reads a colour through a string stream over the UTF-8 form of the text. The first failed integer
 * read ends the loop, so that component and the later ones keep `missing`.
 */
#include "skin/UiColor.h"

#include <sstream>
#include <string>

#include "base/Text.h"

namespace tessaro {

UiColor ParseUiColor(std::u16string_view value, std::uint8_t missing) {
  std::istringstream stream(Utf16ToUtf8(value));
  std::uint8_t components[3] = {missing, missing, missing};
  for (std::uint8_t& component : components) {
    int number = 0;
    if (!(stream >> number)) break;
    // Only the low byte stays: 256 gives 0 and -1 gives 255.
    component = static_cast<std::uint8_t>(number & 0xFF);
  }
  return {components[0], components[1], components[2]};
}

}  // namespace tessaro
