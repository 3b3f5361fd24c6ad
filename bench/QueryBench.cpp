// Speed of the WHOIS text work: Punycode for Chinese names, the parsing of a Verisign registry
// reply with the registrar's reply, as a thin .com query with details receives them, and of the
// registry's RDAP answer for the same name.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "base/Text.h"
#include "base/TextFile.h"
#include "platform/CaseMap.h"
#include "query/Punycode.h"
#include "query/RdapReply.h"
#include "query/SampleRdap.h"
#include "query/SampleReplies.h"
#include "query/WhoisParser.h"
#include "query/WhoisState.h"

namespace tessaro {
namespace {

namespace replies = test::replies;

void LoadInstalledRules() {
  std::vector<std::u16string> lines;
  ReadTextLines(TESSARO_BIN_DIR "/res/whoisparse.str", &lines);
  WhoisParser::LoadLines(lines);
}

void BM_PunycodeEncodeLabel(benchmark::State& state) {
  const std::array<std::u16string, 6> labels = {u"中文", u"示例网络",     u"他们为什么不说中文",
                                                u"a中b", u"北京示例科技", u"網絡"};
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PunycodeEncodeLabel(labels[i++ % labels.size()]));
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("items/s = labels/s");
}
BENCHMARK(BM_PunycodeEncodeLabel);

struct VerisignTexts {
  std::string registry = replies::Crlf(replies::kVerisignRegistry);
  std::string registrar = replies::Crlf(replies::kRegistrarReply);
  size_t Bytes() const { return registry.size() + registrar.size(); }
};

// Parse alone, on texts already decoded and lower-cased.
void BM_ParseVerisign(benchmark::State& state) {
  LoadInstalledRules();
  const VerisignTexts raw;
  WhoisTexts texts;
  texts.reply = Utf8ToUtf16(raw.registry);
  texts.reply_lower = CaseMap::ToLower(texts.reply);
  texts.referral = Utf8ToUtf16(raw.registrar);
  texts.referral_lower = CaseMap::ToLower(texts.referral);
  for (auto _ : state) {
    WhoisResult result;
    WhoisParser::Parse(texts, u".com", true, &result);
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * raw.Bytes()));
}
BENCHMARK(BM_ParseVerisign);

// Everything the client does with the received bytes: decode, lower-case, classify, parse.
void BM_DecodeClassifyParseVerisign(benchmark::State& state) {
  LoadInstalledRules();
  const VerisignTexts raw;
  for (auto _ : state) {
    WhoisTexts texts;
    texts.reply = Utf8ToUtf16(raw.registry);
    texts.reply_lower = CaseMap::ToLower(texts.reply);
    texts.referral = Utf8ToUtf16(raw.registrar);
    texts.referral_lower = CaseMap::ToLower(texts.referral);
    WhoisResult result;
    if (WhoisParser::Classify(texts.reply_lower, u".com") == kWhoisRegistered) {
      WhoisParser::Parse(texts, u".com", true, &result);
    }
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * raw.Bytes()));
}
BENCHMARK(BM_DecodeClassifyParseVerisign);

// An RDAP answer of the same registry, from the JSON body to the filled result.
void BM_ParseRdapVerisign(benchmark::State& state) {
  for (auto _ : state) {
    WhoisResult result;
    RdapReply::Parse(test::rdap::kVerisignCom, &result);
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(
      static_cast<int64_t>(state.iterations() * test::rdap::kVerisignCom.size()));
}
BENCHMARK(BM_ParseRdapVerisign);

}  // namespace
}  // namespace tessaro

BENCHMARK_MAIN();
