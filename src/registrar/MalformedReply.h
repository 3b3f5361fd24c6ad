#pragma once

#include <stdexcept>
#include <string>

namespace tessaro {

// A registrar reply that parsed as JSON but holds a member of the wrong type (a number where
// text is expected, text where a number is expected, an object where records are expected).
// Ends the synchronisation of the account in hand, never the program.
class MalformedReply : public std::runtime_error {
 public:
  explicit MalformedReply(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace tessaro
