#pragma once

#include <string>

namespace tessaro {

// A control that takes its look from its section of the UI configuration ("dialog-control").
// The owning CSKDialog calls ApplySkin once, while it initialises.
class SkinnedControl {
 public:
  virtual ~SkinnedControl() = default;
  virtual void ApplySkin(const std::u16string& section) = 0;
};

}  // namespace tessaro
