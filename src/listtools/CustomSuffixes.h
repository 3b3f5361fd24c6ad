#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "listtools/Notice.h"

// The custom-suffix edits of the generator and analyzer pages: suffixes separated by ";".
namespace tessaro::CustomSuffixes {

// Refusal when the text does not begin with "." (strings 124/125) or holds the full-width
// semicolon "；" (strings 122/123), tested in that order; no notice for an acceptable or empty
// text. Only the first piece has to begin with ".".
Notice Check(std::u16string_view text);

// The pieces between the ";" separators, each trimmed of blanks and line breaks, in order. An
// empty piece between two separators stays; nothing follows a final ";".
std::vector<std::u16string> Split(std::u16string_view text);

}  // namespace tessaro::CustomSuffixes
