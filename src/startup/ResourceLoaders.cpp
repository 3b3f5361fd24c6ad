/*
 * Gives the resource store two loaders: one reads the WHOIS parser rules and then the RDAP bases,
 * the other loads the installed pinyin table.
 */
#include "startup/ResourceLoaders.h"

#include "base/StrRes.h"
#include "listtools/PinyinTable.h"
#include "query/RdapBases.h"
#include "query/WhoisParser.h"

namespace tessaro {

void RegisterResourceLoaders() {
  StrRes::RegisterLoader(StrRes::LoaderSlot::kWhoisRules, [] {
    WhoisParser::Load();
    RdapBases::Load();
  });
  StrRes::RegisterLoader(StrRes::LoaderSlot::kPinyin, PinyinTable::LoadInstalled);
}

}  // namespace tessaro
