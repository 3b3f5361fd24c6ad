/*
 * Builds the single resource store on first use: the constructor reads the string table, runs both
 * registered loaders, then reads the version line. Loaders sit in a fixed two-slot array indexed
 * by LoaderSlot; an empty slot is skipped, and registering again replaces the earlier loader.
 */
#include "base/StrRes.h"

#include <array>
#include <vector>

#include "base/Log.h"
#include "base/StringTable.h"
#include "base/TextFile.h"

namespace tessaro {
namespace {

// As a function-local static, the array exists whenever RegisterLoader first runs, whatever the
// order of static initialisation.
std::array<std::function<void()>, 2>& Loaders() {
  static std::array<std::function<void()>, 2> loaders;
  return loaders;
}

void RunLoader(StrRes::LoaderSlot slot) {
  const auto& loader = Loaders()[static_cast<size_t>(slot)];
  if (loader) loader();
}

}  // namespace

void StrRes::RegisterLoader(LoaderSlot slot, std::function<void()> loader) {
  Loaders()[static_cast<size_t>(slot)] = std::move(loader);
}

StrRes& StrRes::Instance() {
  static StrRes instance;
  return instance;
}

StrRes::StrRes() {
  std::vector<std::u16string> lines;
  if (ReadTextLines("res/strres.str", &lines)) strings_ = ParseStringTable(lines);
  RunLoader(LoaderSlot::kPinyin);
  RunLoader(LoaderSlot::kWhoisRules);
  lines.clear();
  if (ReadTextLines("res/version.str", &lines)) {
    // Only the first line counts; an empty file leaves the version empty without an error.
    if (!lines.empty()) version_ = lines.front();
  } else {
    Log::Error("Can't open file res\\version.str!");
  }
}

const std::u16string& StrRes::Get(int number) const {
  // A missing number yields a reference to this static, which stays valid for the program's life.
  static const std::u16string kEmpty;
  const auto it = strings_.find(number);
  return it == strings_.end() ? kEmpty : it->second;
}

}  // namespace tessaro
