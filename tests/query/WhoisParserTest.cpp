/*
 * Checks the whois reply parser in three parts. It tests how a rules file is read into per-suffix
 * sections of key/value entries, how Classify turns a lowercased reply into a state, and how Parse
 * fills a WhoisResult from the registry reply and, for thin registries, from the registrar's
 * referral reply. The rules are held by the parser itself rather than by an object, so every test
 * first replaces them, either with inline lines through LoadLines or with the shipped file through
 * Load inside a temporary program directory. Sample replies from several registry families then
 * check the shipped rules field by field.
 */
#include <gtest/gtest.h>

#include "base/Text.h"
#include "platform/CaseMap.h"
#include "query/SampleReplies.h"
#include "query/WhoisParser.h"
#include "query/WhoisServerTable.h"
#include "query/WhoisState.h"
#include "support/TempProgramDir.h"

namespace tessaro {
namespace {

namespace replies = test::replies;

// Builds both the original and the lowercased UTF-16 forms of the registry reply and of the
// registrar referral; an empty registrar string leaves the referral empty, as for a registry with
// no referral.
WhoisTexts Texts(std::string_view registry, std::string_view registrar = {}) {
  WhoisTexts texts;
  texts.reply = Utf8ToUtf16(registry);
  texts.reply_lower = CaseMap::ToLower(texts.reply);
  texts.referral = Utf8ToUtf16(registrar);
  texts.referral_lower = CaseMap::ToLower(texts.referral);
  return texts;
}

// Lowercases first, because Classify is fed the lowercased reply, as in the parser's own use
// below.
int ClassifyText(std::string_view reply, std::u16string_view key) {
  return WhoisParser::Classify(CaseMap::ToLower(Utf8ToUtf16(reply)), key);
}

TEST(WhoisParserTest, RulesFileLinesAreReadExactlyAsWritten) {
  // Lines are read as written: keys and values are not trimmed, and each line splits at its first
  // '=' only.
  WhoisParser::LoadLines({
      u"strOutside=before any section",
      u"// a comment=not an entry",
      u"",
      u"[.com]",
      u"strWhoisServer=Whois Server:",
      u"strStatus = Status:",
      u"=starts with equals",
      u"no equals sign here",
      u"strUrl=http://x/?a=b",
      u"strEmpty=",
      u"strWhoisServer=second entry loses",
      u"[.cn)",
      u"strStatus=Domain Status:",
      u"[.com]",
      u"strNameServer=Name Server:",
  });
  // A key before any header lands in the empty section. A comment line, and a line starting with
  // '=', store nothing. "strStatus = Status:" is stored under "strStatus " with " Status:". The
  // first of two equal keys wins, "[.cn)" still opens ".cn", a repeated header adds to its
  // section, and section names match case-sensitively.
  const struct {
    std::u16string section;
    std::u16string key;
    std::u16string value;
  } cases[] = {
      {u"", u"strOutside", u"before any section"},
      {u".com", u"strWhoisServer", u"Whois Server:"},
      {u".com", u"strStatus", u""},
      {u".com", u"strStatus ", u" Status:"},
      {u".com", u"strUrl", u"http://x/?a=b"},
      {u".com", u"strEmpty", u""},
      {u".cn", u"strStatus", u"Domain Status:"},
      {u".com", u"strNameServer", u"Name Server:"},
      {u".COM", u"strWhoisServer", u""},
      {u"", u"// a comment", u""},
      {u".com", u"", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WhoisParser::Lookup(c.section, c.key), c.value)
        << Utf16ToUtf8(c.section) << " " << Utf16ToUtf8(c.key);
  }
}

// Created without the installed resources, so Load finds no rules file and still drops the rules
// loaded just before.
TEST(WhoisParserTest, MissingRulesFileLeavesNoRules) {
  test::TempProgramDir dir;
  WhoisParser::LoadLines({u"[.com]", u"strStatus=Status:"});
  WhoisParser::Load();
  EXPECT_EQ(WhoisParser::Lookup(u".com", u"strStatus"), u"");
}

// Order matters where phrases overlap: a reply holding both the not-found and the auditing phrase
// is unregistered. A phrase counts only for the suffixes it belongs to, so the same "does not
// exist" text is unregistered for .wang and .top but a network error for .info. Unrecognised text
// falls back per suffix: .tv gets its own state, while .me and an empty reply give a network
// error.
TEST(WhoisParserTest, ClassifyTestsThePhrasesInOrder) {
  const struct {
    std::string reply;
    std::u16string key;
    int state;
  } cases[] = {
      {"No match for \"ABC.COM\".", u".com", kWhoisUnregistered},
      {"NO MATCH", u".me", kWhoisUnregistered},
      {"DOMAIN NOT FOUND", u".pw", kWhoisUnregistered},
      {"No Data Found", u".biz", kWhoisUnregistered},
      {"The queried object does not exist: abc.wang", u".wang", kWhoisUnregistered},
      {"The queried object does not exist: abc.top", u".top", kWhoisUnregistered},
      {"The queried object does not exist: abc.info", u".info", kWhoisNetworkError},
      {"abc.cn is in auditing", u".cn", kWhoisInAuditing},
      {"Domain Name: abc.cn\nreserved domain", u".cn", kWhoisReserved},
      {"the domain you want to register is reserved", u".cn", kWhoisReserved},
      {"This domain is reserved", u".pw", kWhoisReserved},
      {"Reserved by the Registry", u".biz", kWhoisReserved},
      {"Community Reserved Name", u".asia", kWhoisReserved},
      {"abc.cn is in the reserved list", u".cn", kWhoisReserved},
      {"The domain you requested is prohibited.", u".cn", kWhoisReserved},
      {"not found, but in auditing: is in auditing", u".cn", kWhoisUnregistered},
      {"Domain Name: ABC.TV", u".tv", kWhoisRegistered},
      {"Something else entirely", u".tv", kWhoisTvUnrecognized},
      {"Something else entirely", u".me", kWhoisNetworkError},
      {"TLD is not supported.", u".cn", kWhoisNetworkError},
      {"", u".com", kWhoisNetworkError},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClassifyText(c.reply, c.key), c.state) << c.reply;
  }
}

class WhoisParserRulesTest : public ::testing::Test {
 protected:
  // Replaces the rules with the given lines, then parses; the defaults describe a thick .com
  // registry.
  WhoisResult ParseWith(std::vector<std::u16string> rules, const WhoisTexts& texts,
                        std::u16string_view key = u".com", bool thin = false) {
    WhoisParser::LoadLines(rules);
    WhoisResult result;
    WhoisParser::Parse(texts, key, thin, &result);
    return result;
  }
};

TEST_F(WhoisParserRulesTest, AllValuesKeepEveryNonEmptyValueInOrder) {
  const WhoisResult result =
      ParseWith({u"[.com]", u"strStatus=Status:", u"strNameServer=Name Server:"},
                Texts("Status: ok\r\nstatus:   \r\nSTATUS: clientHold\r\n"
                      "Name Server: NS1.X.COM\r\nName Server: NS2.X.COM"));
  // Labels match regardless of case, and blank values are skipped. Each kept value keeps its own
  // case and is followed by ';', hence the trailing separator.
  EXPECT_EQ(result.status, u"ok;clientHold;");
  EXPECT_EQ(result.name_server, u"NS1.X.COM;NS2.X.COM;");
}

TEST_F(WhoisParserRulesTest, NumberedNameServersCountUp) {
  // A label ending in "1:" makes the parser look for 1, 2, 3 and so on, each after the previous
  // match, stopping at the first number not found. With 3 missing, only a;b is kept, and a Server2
  // line placed before Server1 is never reached. The unnumbered label does not match at all.
  const struct {
    std::string reply;
    std::u16string expected;
  } cases[] = {
      {"Name Server1: a\nName Server2: b\nName Server4: d\n", u"a;b;"},
      {"name server1: a\nNAME SERVER2: b\nName Server3: c", u"a;b;c;"},
      {"Name Server2: b\nName Server1: a\n", u"a;"},
      {"Name Server: plain\n", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseWith({u"[.com]", u"strNameServer=Name Server1:"}, Texts(c.reply)).name_server,
              c.expected)
        << c.reply;
  }
}

TEST_F(WhoisParserRulesTest, DateCodesShapeTheValueBeforeItIsParsed) {
  // The same strDateFormat code shapes all three dates. Code 3 accepts a date followed by a zone
  // word. Code 4 accepts the short month-day-year form and the long weekday form, but leaves the
  // long form as written when it lacks GMT. Code 5 accepts a date with a time after 'T'. With no
  // code the day-month-year form with a month abbreviation still parses, and a value that does not
  // parse is kept as written, as "abc" shows.
  const struct {
    std::u16string code;
    std::string value;
    std::u16string expected;
  } cases[] = {
      {u"3", "2012-06-12 GMT", u"2012-06-12"},
      {u"3", "abc", u"abc"},
      {u"4", "Tue Jun 12 10:20:30 GMT 2012", u"2012-06-12"},
      {u"4", "Jun 12 2012", u"2012-06-12"},
      {u"4", "Tue Jun 12 10:20:30 2012", u"Tue Jun 12 10:20:30 2012"},
      {u"5", "2012-06-12T08:00:00Z", u"2012-06-12"},
      {u"", "12-Jun-2012", u"2012-06-12"},
      {u"", "not a date", u"not a date"},
  };
  for (const auto& c : cases) {
    const WhoisResult result =
        ParseWith({u"[.com]", u"strDateFormat=" + c.code, u"strRegistrationDate=Created:",
                   u"strExpirationDate=Expires:", u"strUpdatedDate=Updated:"},
                  Texts("Created: " + c.value + "\nExpires: " + c.value + "\nUpdated: " + c.value));
    EXPECT_EQ(result.registration_date, c.expected) << c.value;
    EXPECT_EQ(result.expiration_date, c.expected) << c.value;
    EXPECT_EQ(result.updated_date, c.expected) << c.value;
  }
}

TEST_F(WhoisParserRulesTest, ThinRegistriesTakeRegistrantDetailsFromTheRegistrarReply) {
  const std::vector<std::u16string> rules = {
      u"[.com]",
      u"strWhoisServer=Whois Server:",
      u"strRegistrantName=Registrant Name:",
      u"strSponsoringRegistrar=Registrar:",
      u"strUpdatedDate=Updated Date:",
      u"strRegistrationDate=Creation Date:",
  };
  const std::string registry =
      "Domain Name: X.COM\nWhois Server: whois.r.example\nRegistrar: Registry Says\n"
      "Registrant Name: Registry Name\nUpdated Date: 2001-01-01\nCreation Date: 1999-09-09\n";
  const std::string registrar =
      "Domain Name: x.com\nWhois Server: other.example\nRegistrar: Registrar Says\n"
      "Registrant Name: Registrar Name\nUpdated Date: 2002-02-02\nCreation Date: 1998-08-08\n";
  // With thin set and a referral that parses as a record, the registrant name and updated date
  // come from the registrar reply. The Whois Server, sponsoring registrar and creation date stay
  // the registry's, even though the registrar reply names another server. A thick registry ignores
  // the referral, and an empty or not-found referral leaves the registry values in place.
  const struct {
    std::string referral;
    bool thin;
    std::u16string name;
    std::u16string updated;
  } cases[] = {
      {registrar, true, u"Registrar Name", u"2002-02-02"},
      {registrar, false, u"Registry Name", u"2001-01-01"},
      {"", true, u"Registry Name", u"2001-01-01"},
      {"No match for x.com", true, u"Registry Name", u"2001-01-01"},
  };
  for (const auto& c : cases) {
    const WhoisResult result = ParseWith(rules, Texts(registry, c.referral), u".com", c.thin);
    EXPECT_EQ(result.registrant_name, c.name) << c.referral;
    EXPECT_EQ(result.updated_date, c.updated) << c.referral;
    EXPECT_EQ(result.whois_server, u"whois.r.example");
    EXPECT_EQ(result.sponsoring_registrar, u"Registry Says");
    EXPECT_EQ(result.registration_date, u"1999-09-09");
  }
}

TEST_F(WhoisParserRulesTest, CcRegistrantBlockOfTheOneRegistrarReplacesTheDetails) {
  const std::vector<std::u16string> rules = {
      u"[.cc]",
      u"strWhoisServer=Registrar WHOIS Server:",
      u"strRegistrantName=Registrant Name:",
      u"strRegistrantOrganization=Registrant Organization:",
      u"strAdministrativeEmail=Admin Email:",
      u"strCcIn22=Registrant Contact:",
  };
  // The block form applies only when the registry names this registrar server and the section has
  // a strCcIn22 label. The label matches regardless of case, and the rest of its line is skipped.
  // The following lines, trimmed of spaces and CR, give organization, name and email in that
  // order, replacing the line values; a one-line block leaves name and email empty.
  const std::string server(WhoisServerTable::kCcDetailRegistrarServer);
  const std::string registrar =
      "Domain Name: x.cc\nRegistrant Name: Line Name\nRegistrant Organization: Line Org\n"
      "REGISTRANT CONTACT: (holder)\n  Block Org  \nBlock Name\r\nblock@x.cc\nAdmin Email: "
      "a@x.cc\n";
  const struct {
    std::string server;
    std::string referral;
    std::u16string organization, name, email;
  } cases[] = {
      {server, registrar, u"Block Org", u"Block Name", u"block@x.cc"},
      {"whois.other.example", registrar, u"Line Org", u"Line Name", u"a@x.cc"},
      {server, "Domain Name: x.cc\nRegistrant Contact:\nOnly Org", u"Only Org", u"", u""},
  };
  for (const auto& c : cases) {
    const WhoisResult result = ParseWith(
        rules, Texts("Domain Name: X.CC\nRegistrar WHOIS Server: " + c.server + "\n", c.referral),
        u".cc", true);
    EXPECT_EQ(result.registrant_organization, c.organization) << c.server;
    EXPECT_EQ(result.registrant_name, c.name) << c.server;
    EXPECT_EQ(result.administrative_email, c.email) << c.server;
  }
}

TEST_F(WhoisParserRulesTest, CcWithoutABlockLabelKeepsTheRegistrarLines) {
  const std::string server(WhoisServerTable::kCcDetailRegistrarServer);
  // Both an absent label rule and an empty one leave the line rules in charge, and the lines after
  // the name are not read as a block.
  for (const std::u16string label : {u"", u"strCcIn22="}) {
    const WhoisResult result =
        ParseWith({u"[.cc]", u"strWhoisServer=Registrar WHOIS Server:",
                   u"strRegistrantName=Registrant Name:", label},
                  Texts("Domain Name: X.CC\nRegistrar WHOIS Server: " + server + "\n",
                        "Domain Name: x.cc\nRegistrant Name: Line Name\nline two\nline three\n"),
                  u".cc", true);
    EXPECT_EQ(result.registrant_name, u"Line Name") << Utf16ToUtf8(label);
    EXPECT_EQ(result.registrant_organization, u"") << Utf16ToUtf8(label);
  }
}

// The shipped rules against replies as the registries print them.
class WhoisParserInstalledRulesTest : public ::testing::Test {
 protected:
  // The shipped rules file comes with the installed resources; Load reads it for each test because
  // other tests replace the parser's rules.
  WhoisParserInstalledRulesTest() : dir_(test::TempProgramDir::Contents::kInstalledResources) {
    WhoisParser::Load();
  }

  // Also requires Classify to call each sample registered, so a field test fails if the reply
  // would be settled as another state first.
  static WhoisResult Parse(std::string_view registry, std::u16string_view key, bool thin = false,
                           std::string_view registrar = {}) {
    const WhoisTexts texts = Texts(registry, registrar);
    EXPECT_EQ(WhoisParser::Classify(texts.reply_lower, key), kWhoisRegistered);
    WhoisResult result;
    WhoisParser::Parse(texts, key, thin, &result);
    return result;
  }

  test::TempProgramDir dir_;
};

TEST_F(WhoisParserInstalledRulesTest, EveryServerKeyHasItsSection) {
  // Every suffix in the server table must have a section with name-server and expiration rules;
  // without one, every field lookup for that suffix would come back empty.
  for (const auto& row : WhoisServerTable::kRows) {
    EXPECT_NE(WhoisParser::Lookup(row.key, u"strNameServer"), u"") << Utf16ToUtf8(row.key);
    EXPECT_NE(WhoisParser::Lookup(row.key, u"strExpirationDate"), u"") << Utf16ToUtf8(row.key);
  }
  EXPECT_EQ(WhoisParser::Lookup(u".cc", u"strCcIn22"), u"Registrant Contact:");
}

TEST_F(WhoisParserInstalledRulesTest, VerisignRegistryAndRegistrarReplies) {
  // Thin .com with the registrar referral: the registrant, organization and admin email come from
  // the registrar reply.
  const WhoisResult result = Parse(replies::Crlf(replies::kVerisignRegistry), u".com", true,
                                   replies::Crlf(replies::kRegistrarReply));
  EXPECT_EQ(result.whois_server, u"whois.registrar.example");
  EXPECT_EQ(result.sponsoring_registrar, u"Example Registrar, Inc.");
  EXPECT_EQ(result.registration_date, u"1995-08-14");
  EXPECT_EQ(result.expiration_date, u"2026-08-13");
  EXPECT_EQ(result.updated_date, u"2024-07-16");
  EXPECT_EQ(result.registrant_name, u"Zhang San");
  EXPECT_EQ(result.registrant_organization, u"Example Trading Co., Ltd.");
  EXPECT_EQ(result.administrative_email, u"li.si@example-shop.com");
  EXPECT_EQ(result.status,
            u"clientDeleteProhibited https://icann.org/epp#clientDeleteProhibited;"
            u"clientTransferProhibited https://icann.org/epp#clientTransferProhibited;"
            u"clientUpdateProhibited https://icann.org/epp#clientUpdateProhibited;");
  EXPECT_EQ(result.name_server, u"NS1.EXAMPLE-SHOP.COM;NS2.EXAMPLE-SHOP.COM;");
}

TEST_F(WhoisParserInstalledRulesTest, VerisignRegistryReplyAloneLeavesRegistrantDetailsEmpty) {
  // The same registry reply under .net with no referral: the registrant fields stay empty, and the
  // updated date is the registry's own, unlike the .com case above where the referral supplied it.
  const WhoisResult result = Parse(replies::Crlf(replies::kVerisignRegistry), u".net", true);
  EXPECT_EQ(result.sponsoring_registrar, u"Example Registrar, Inc.");
  EXPECT_EQ(result.updated_date, u"2023-08-14");
  EXPECT_EQ(result.registrant_name, u"");
  EXPECT_EQ(result.registrant_organization, u"");
  EXPECT_EQ(result.administrative_email, u"");
}

TEST_F(WhoisParserInstalledRulesTest, ThickRegistryFamilies) {
  // Each reply is parsed thick with no referral, and some are parsed under two suffixes whose
  // sections must read them alike. Status is only required to be non-empty, and the last two cases
  // expect no updated date.
  const struct {
    std::string_view reply;
    std::u16string key;
    std::u16string registrar;
    std::u16string organization;
    std::u16string created;
    std::u16string expires;
    std::u16string updated;
    std::u16string name_servers;
  } cases[] = {
      {replies::kPirRegistry, u".org", u"Example Registrar, LLC", u"Example Foundation",
       u"2005-03-04", u"2025-03-04", u"2024-02-11",
       u"ns1.example-foundation.org;ns2.example-foundation.org;"},
      {replies::kIdentityDigitalRegistry, u".info", u"Example Registrar, Inc.",
       u"Example Travel Service", u"2008-09-01", u"2025-09-01", u"2023-07-30",
       u"NS1.EXAMPLE-TRAVEL.INFO;NS2.EXAMPLE-TRAVEL.INFO;"},
      {replies::kIdentityDigitalRegistry, u".asia", u"Example Registrar, Inc.",
       u"Example Travel Service", u"2008-09-01", u"2025-09-01", u"2023-07-30",
       u"NS1.EXAMPLE-TRAVEL.INFO;NS2.EXAMPLE-TRAVEL.INFO;"},
      {replies::kGoDaddyRegistry, u".biz", u"Example Registrar, Inc.", u"Example Store Ltd.",
       u"2009-02-26", u"2025-02-25", u"2024-03-02",
       u"ns1.example-store.biz;ns2.example-store.biz;"},
      {replies::kGoDaddyRegistry, u".me", u"Example Registrar, Inc.", u"Example Store Ltd.",
       u"2009-02-26", u"2025-02-25", u"2024-03-02",
       u"ns1.example-store.biz;ns2.example-store.biz;"},
      {replies::kCentralNicRegistry, u".pw", u"Example Registrar, Inc.", u"Example Lab",
       u"2019-01-18", u"2025-01-18", u"2024-01-19", u"NS1.EXAMPLE-LAB.PW;NS2.EXAMPLE-LAB.PW;"},
      {replies::kZdnsRegistry, u".top", u"Example Registrar, Inc.", u"示例新闻网", u"2016-07-12",
       u"2025-07-12", u"2024-06-05", u"ns1.example-news.top;ns2.example-news.top;"},
      {replies::kZdnsRegistry, u".wang", u"Example Registrar, Inc.", u"示例新闻网", u"2016-07-12",
       u"2025-07-12", u"2024-06-05", u"ns1.example-news.top;ns2.example-news.top;"},
      {replies::kNgtldRegistry, u".xn--55qx5d", u"示例网络科技有限公司", u"示例科技有限公司",
       u"2015-03-04", u"2026-03-04", u"2024-03-05", u"ns1.example.cn;ns2.example.cn;"},
      {replies::kNgtldRegistry, u"--.xn--io0a7i", u"示例网络科技有限公司", u"示例科技有限公司",
       u"2015-03-04", u"2026-03-04", u"2024-03-05", u"ns1.example.cn;ns2.example.cn;"},
      {replies::kCnnicRegistry, u".cn", u"示例网络科技有限公司", u"杭州示例贸易有限公司",
       u"2003-03-17", u"2027-03-17", u"", u"ns1.example.com.cn;ns2.example.com.cn;"},
      {replies::kCnnicChineseRegistry, u"--.xn--fiqs8s", u"示例网络科技有限公司",
       u"北京示例文化传播有限公司", u"2010-01-20", u"2026-01-20", u"",
       u"dns1.example.cn;dns2.example.cn;"},
  };
  for (const auto& c : cases) {
    const WhoisResult result = Parse(c.reply, c.key);
    const std::string key = Utf16ToUtf8(c.key);
    EXPECT_EQ(result.sponsoring_registrar, c.registrar) << key;
    EXPECT_EQ(result.registrant_organization, c.organization) << key;
    EXPECT_EQ(result.registration_date, c.created) << key;
    EXPECT_EQ(result.expiration_date, c.expires) << key;
    EXPECT_EQ(result.updated_date, c.updated) << key;
    EXPECT_EQ(result.name_server, c.name_servers) << key;
    EXPECT_FALSE(result.status.empty()) << key;
  }
}

TEST_F(WhoisParserInstalledRulesTest, CnnicNamesTheHolderAndItsContactEmail) {
  // In this reply the registrant name is the same holder text as the organization, and a single
  // status still ends with the separator.
  const WhoisResult result = Parse(replies::kCnnicChineseRegistry, u".xn--fiqs8s");
  EXPECT_EQ(result.registrant_name, u"北京示例文化传播有限公司");
  EXPECT_EQ(result.administrative_email, u"service@example.cn");
  EXPECT_EQ(result.status, u"ok;");
}

// Each family's free or reserved reply must reach a final state rather than the network-error
// fallback.
TEST(WhoisParserFreeRepliesTest, EveryFamilysFreeAndReservedRepliesAreFinal) {
  const struct {
    std::string_view reply;
    std::u16string key;
    int state;
  } cases[] = {
      {replies::kVerisignFree, u".com", kWhoisUnregistered},
      {replies::kCnnicFree, u"--.xn--fiqs8s", kWhoisUnregistered},
      {replies::kCnnicProhibited, u".cn", kWhoisReserved},
      {replies::kIdentityDigitalFree, u".info", kWhoisUnregistered},
      {replies::kGoDaddyFree, u".biz", kWhoisUnregistered},
      {replies::kCentralNicFree, u".pw", kWhoisUnregistered},
      {replies::kZdnsFree, u".top", kWhoisUnregistered},
      {replies::kZdnsFree, u".wang", kWhoisUnregistered},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassifyText(c.reply, c.key), c.state) << c.reply;
}

TEST(WhoisParserFreeRepliesTest, ReservedAndRateLimitWordingsOfTheRegistries) {
  const struct {
    std::string_view reply;
    std::u16string key;
    int state;
  } cases[] = {
      {replies::kNameSecondLevelReserved, u".name", kWhoisReserved},
      {replies::kNameReserved, u".name", kWhoisReserved},
      {replies::kDotAsiaReserved, u".asia", kWhoisReserved},
      {replies::kInfoReservedOld, u".info", kWhoisReserved},
      {replies::kPirLimit, u".org", kWhoisLimitExceeded},
      {replies::kRegistrarQuota, u".com", kWhoisLimitExceeded},
      {replies::kVerisignLimit, u".com", kWhoisLimitExceeded},
      {replies::kVerisignLimit, u".name", kWhoisLimitExceeded},
      {replies::kCnnicInterval, u".cn", kWhoisLimitExceeded},
      {replies::kCnnicInterval, u"--.xn--fiqs8s", kWhoisLimitExceeded},
      {replies::kNgtldTooFast, u".xn--55qx5d", kWhoisLimitExceeded},
      {replies::kGoDaddyLimit, u".biz", kWhoisLimitExceeded},
  };
  // Replies are converted to CRLF line ends first, so the phrases must still match with CR
  // characters present.
  for (const auto& c : cases) {
    EXPECT_EQ(ClassifyText(replies::Crlf(c.reply), c.key), c.state) << c.reply;
  }
}

// Replaces every occurrence. The next search starts after the inserted text, so a replacement that
// itself contains from is not replaced again and the loop ends.
std::string Replaced(std::string_view text, std::string_view from, std::string_view to) {
  std::string out(text);
  for (size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + to.size())) {
    out.replace(at, from.size(), to);
  }
  return out;
}

// A registrar or a registrant may be called anything: the values of a record's lines are data and
// never decide the state, whichever phrase they happen to contain.
TEST_F(WhoisParserInstalledRulesTest, RecordsWhoseValuesSoundLikeAStateAreStillRecords) {
  // Each name replaces both the organization and the registrar in an otherwise registered reply.
  // Parse also requires the classification to stay registered, and the expiration date shows the
  // rest of the record still parses.
  for (const std::string_view name :
       {"Example RESERVED DOMAINS LLC", "Not Available For Registration Ltd",
        "Name Is Reserved By Design", "Second Level Domain Name Is Reserved Co.",
        "Reserved by DotAsia Fans Club", "No Match Trading Co.", "Not Found Studio",
        "Whois Limit Exceeded Inc.", "Your Connection Limit Exceeded Band",
        "Queried Interval Is Too Short Ltd", "Number Of Allowed Queries Exceeded Ltd",
        "abc.cn is in auditing partners"}) {
    std::string reply = Replaced(replies::kGoDaddyRegistry, "Example Store Ltd.", name);
    reply = Replaced(reply, "Example Registrar, Inc.", name);
    const WhoisResult result = Parse(replies::Crlf(reply), u".biz");
    EXPECT_EQ(result.registrant_organization, Utf8ToUtf16(name));
    EXPECT_EQ(result.sponsoring_registrar, Utf8ToUtf16(name));
    EXPECT_EQ(result.expiration_date, u"2025-02-25") << name;
  }
}

}  // namespace
}  // namespace tessaro
