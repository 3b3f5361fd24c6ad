#pragma once

#include <functional>
#include <map>
#include <string>

namespace tessaro {

// The process-wide resource store: user-interface texts by number from "res/strres.str", the
// program version from "res/version.str", and the loading of the pinyin table and the WHOIS
// parsing rules, which live in their own modules and register their loaders here. Loaded on first
// use, in the order strres, pin, whoisparse, version; read-only afterwards, so any thread may read.
class StrRes {
 public:
  enum class LoaderSlot { kPinyin, kWhoisRules };

  // Registers the loader that reads one of the other resource files. Must be called before the
  // first use of Instance(); a front end does it at start-up.
  static void RegisterLoader(LoaderSlot slot, std::function<void()> loader);

  static StrRes& Instance();

  // The text of that number, or the empty text when the table has none.
  const std::u16string& Get(int number) const;
  const std::u16string& Version() const { return version_; }
  // Only a 32-bit Windows process on 64-bit Windows sets it; never so here.
  bool IsWow64() const { return false; }

  StrRes(const StrRes&) = delete;
  StrRes& operator=(const StrRes&) = delete;

 private:
  StrRes();

  std::map<int, std::u16string> strings_;
  std::u16string version_;
};

}  // namespace tessaro
