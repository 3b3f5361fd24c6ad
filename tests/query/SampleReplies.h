/*
 * Sample WHOIS replies for the query tests, kept as string_view constants over raw string
 * literals, plus Crlf to turn their LF line endings into the CR LF that the fake servers then
 * send. The replies fall into four groups: full records of registered names in the layouts of
 * several registries and of one registrar, short not-found replies, replies for reserved names,
 * and refusals for querying too often. Each raw literal starts right after its opening parenthesis
 * and ends with a line feed, so its first line is the record's first field and its last line is
 * complete. Because each constant is inline constexpr, it has one definition however many test
 * files include this header.
 */
#pragma once

#include <string>
#include <string_view>

// WHOIS replies written the way the registries of the server table and typical registrars print
// them today (names, people and addresses are made up).
namespace tessaro::test::replies {

// Line feeds to carriage return + line feed, as most port-43 servers send.
inline std::string Crlf(std::string_view text) {
  // The output grows by one byte per line feed, so "a\nb\n" of 4 bytes becomes "a\r\nb\r\n" of 6;
  // an empty input yields an empty string.
  std::string out;
  // The loop works byte by byte; UTF-8 lead and continuation bytes are never 0x0A, so the
  // Chinese-character names in the samples pass through unchanged.
  for (char ch : text) {
    // A carriage return goes in front of every line feed without looking at the byte before it.
    // Text whose lines already end in CR LF would come out with two carriage returns per line, so
    // only LF-only text should be passed.
    if (ch == '\n') out += '\r';
    // Every input byte, the line feed included, is copied once, after any carriage return inserted
    // for it.
    out += ch;
  }
  // The result is returned by value; in the client tests it becomes a fake server's reply text.
  return out;
}

// Verisign, thin registry of .com (and .net, .cc, .tv, .name in the same layout).
inline constexpr std::string_view kVerisignRegistry = R"(   Domain Name: EXAMPLE-SHOP.COM
   Registry Domain ID: 2336799_DOMAIN_COM-VRSN
   Registrar WHOIS Server: whois.registrar.example
   Registrar URL: http://www.registrar.example
   Updated Date: 2023-08-14T07:01:31Z
   Creation Date: 1995-08-14T04:00:00Z
   Registry Expiry Date: 2026-08-13T04:00:00Z
   Registrar: Example Registrar, Inc.
   Registrar IANA ID: 376
   Registrar Abuse Contact Email: abuse@registrar.example
   Registrar Abuse Contact Phone: +1.2025550100
   Domain Status: clientDeleteProhibited https://icann.org/epp#clientDeleteProhibited
   Domain Status: clientTransferProhibited https://icann.org/epp#clientTransferProhibited
   Domain Status: clientUpdateProhibited https://icann.org/epp#clientUpdateProhibited
   Name Server: NS1.EXAMPLE-SHOP.COM
   Name Server: NS2.EXAMPLE-SHOP.COM
   DNSSEC: unsigned
   URL of the ICANN Whois Inaccuracy Complaint Form: https://www.icann.org/wicf/
>>> Last update of whois database: 2024-05-14T10:11:12Z <<<

For more information on Whois status codes, please visit https://icann.org/epp

NOTICE: The expiration date displayed in this record is the date the
registrar's sponsorship of the domain name registration in the registry is
currently set to expire. This date does not necessarily reflect the expiration
date of the domain name registrant's agreement with the sponsoring
registrar.  Users may consult the sponsoring registrar's Whois database to
view the registrar's reported date of expiration for this registration.

TERMS OF USE: You are not authorized to access or query our Whois
database through the use of electronic processes that are high-volume and
automated except as reasonably necessary to register domain names or
modify existing registrations; the Data in VeriSign Global Registry
Services' ("VeriSign") Whois database is provided by VeriSign for
information purposes only. VeriSign reserves the right to modify these
terms at any time.

The Registry database contains ONLY .COM, .EDU domains and
Registrars.
)";

// A registrar's reply for the same name (ICANN registrar layout).
inline constexpr std::string_view kRegistrarReply = R"(Domain Name: example-shop.com
Registry Domain ID: 2336799_DOMAIN_COM-VRSN
Registrar WHOIS Server: whois.registrar.example
Registrar URL: http://www.registrar.example
Updated Date: 2024-07-16T10:11:54+0000
Creation Date: 1995-08-14T04:00:00+0000
Registrar Registration Expiration Date: 2026-08-13T04:00:00+0000
Registrar: Example Registrar, Inc.
Registrar IANA ID: 376
Registrar Abuse Contact Email: abuse@registrar.example
Registrar Abuse Contact Phone: +1.2025550100
Domain Status: clientTransferProhibited https://icann.org/epp#clientTransferProhibited
Registry Registrant ID: 
Registrant Name: Zhang San
Registrant Organization: Example Trading Co., Ltd.
Registrant Street: 1 Example Road
Registrant City: Hangzhou
Registrant State/Province: Zhejiang
Registrant Postal Code: 310000
Registrant Country: CN
Registrant Phone: +86.57185550100
Registrant Email: zhang.san@example-shop.com
Registry Admin ID: 
Admin Name: Li Si
Admin Organization: Example Trading Co., Ltd.
Admin Email: li.si@example-shop.com
Registry Tech ID: 
Tech Name: Wang Wu
Tech Email: wang.wu@example-shop.com
Name Server: ns1.example-shop.com
Name Server: ns2.example-shop.com
DNSSEC: unsigned
URL of the ICANN WHOIS Data Problem Reporting System: http://wdprs.internic.net/
>>> Last update of WHOIS database: 2024-05-14T10:11:12Z <<<
)";

// Not-found reply in the .com layout. The queried name is quoted in upper case and is followed by
// the same last-update marker line and notice that close a registered record, so those lines say
// nothing about whether a name is taken. The client test appends a registrar server line to this
// reply to check that a free name is never followed to a registrar.
inline constexpr std::string_view kVerisignFree =
    R"(No match for "FREE-NAME-4711.COM".
>>> Last update of whois database: 2024-05-14T10:11:12Z <<<

NOTICE: The expiration date displayed in this record is the date the
registrar's sponsorship of the domain name registration in the registry is
currently set to expire.
)";

// Public Interest Registry, thick registry of .org.
inline constexpr std::string_view kPirRegistry = R"(Domain Name: example-foundation.org
Registry Domain ID: 5c1d5cde06e94c5d8d2e6ef7b8c6e1d2-LROR
Registrar WHOIS Server: http://whois.registrar.example
Registrar URL: http://www.registrar.example
Updated Date: 2024-02-11T20:56:49Z
Creation Date: 2005-03-04T17:12:32Z
Registry Expiry Date: 2025-03-04T17:12:32Z
Registrar: Example Registrar, LLC
Registrar IANA ID: 146
Registrar Abuse Contact Email: abuse@registrar.example
Registrar Abuse Contact Phone: +1.4805550100
Domain Status: clientTransferProhibited https://icann.org/epp#clientTransferProhibited
Registry Registrant ID: REDACTED FOR PRIVACY
Registrant Name: REDACTED FOR PRIVACY
Registrant Organization: Example Foundation
Registrant Street: REDACTED FOR PRIVACY
Registrant City: REDACTED FOR PRIVACY
Registrant State/Province: Zhejiang
Registrant Postal Code: REDACTED FOR PRIVACY
Registrant Country: CN
Registrant Phone: REDACTED FOR PRIVACY
Registrant Email: Please query the RDDS service of the Registrar of Record identified in this output for information on how to contact the Registrant, Admin, or Tech contact of the queried domain name.
Registry Admin ID: REDACTED FOR PRIVACY
Admin Name: REDACTED FOR PRIVACY
Admin Email: Please query the RDDS service of the Registrar of Record identified in this output for information on how to contact the Registrant, Admin, or Tech contact of the queried domain name.
Registry Tech ID: REDACTED FOR PRIVACY
Tech Name: REDACTED FOR PRIVACY
Tech Email: Please query the RDDS service of the Registrar of Record identified in this output for information on how to contact the Registrant, Admin, or Tech contact of the queried domain name.
Name Server: ns1.example-foundation.org
Name Server: ns2.example-foundation.org
DNSSEC: unsigned
URL of the ICANN Whois Inaccuracy Complaint Form: https://www.icann.org/wicf/
>>> Last update of WHOIS database: 2024-05-14T10:11:12Z <<<

For more information on Whois status codes, please visit https://icann.org/epp

Terms of Use: Access to Public Interest Registry WHOIS information is provided to assist persons in determining the contents of a domain name registration record in the Public Interest Registry registry database.
)";

// CNNIC, registry of .cn and the Chinese-character .cn, .中国 and .中國 names.
inline constexpr std::string_view kCnnicRegistry = R"(Domain Name: example.com.cn
ROID: 20030312s10001s00012345-cn
Domain Status: clientDeleteProhibited
Domain Status: clientTransferProhibited
Registrant: 杭州示例贸易有限公司
Registrant Contact Email: dns-admin@example.com.cn
Sponsoring Registrar: 示例网络科技有限公司
Name Server: ns1.example.com.cn
Name Server: ns2.example.com.cn
Registration Time: 2003-03-17 12:20:05
Expiration Time: 2027-03-17 12:48:36
DNSSEC: unsigned
)";

// Same layout as the .cn record above, for a name whose labels are both Chinese characters. The
// Domain Name line carries the Unicode form rather than the xn-- form, and the status is a bare
// "ok" with no link. Registration and expiry are plain date and time pairs with no T separator and
// no zone.
inline constexpr std::string_view kCnnicChineseRegistry = R"(Domain Name: 示例.中国
ROID: 20100120s10011s63141234-cn
Domain Status: ok
Registrant: 北京示例文化传播有限公司
Registrant Contact Email: service@example.cn
Sponsoring Registrar: 示例网络科技有限公司
Name Server: dns1.example.cn
Name Server: dns2.example.cn
Registration Time: 2010-01-20 14:32:11
Expiration Time: 2026-01-20 14:32:11
DNSSEC: unsigned
)";

// Not-found reply in the .cn layout; like the next constant, it is a single line ended by a bare
// line feed.
inline constexpr std::string_view kCnnicFree = "No matching record.\n";
// Reply for a name the registry will not register at all, worded differently from the not-found
// line above; neither of the two carries a Domain Name field.
inline constexpr std::string_view kCnnicProhibited = "The domain you requested is prohibited.\n";

// Identity Digital, registry of .info and .asia.
inline constexpr std::string_view kIdentityDigitalRegistry = R"(Domain Name: example-travel.info
Registry Domain ID: D503300000040123456-LRMS
Registrar WHOIS Server: whois.registrar.example
Registrar URL: http://www.registrar.example
Updated Date: 2023-07-30T08:12:45Z
Creation Date: 2008-09-01T11:02:15Z
Registry Expiry Date: 2025-09-01T11:02:15Z
Registrar: Example Registrar, Inc.
Registrar IANA ID: 1068
Registrar Abuse Contact Email: abuse@registrar.example
Registrar Abuse Contact Phone: +86.57185550100
Domain Status: clientTransferProhibited https://icann.org/epp#clientTransferProhibited
Registrant Organization: Example Travel Service
Registrant State/Province: Guangdong
Registrant Country: CN
Registrant Email: Please query the RDDS service of the Registrar of Record identified in this output for information on how to contact the Registrant, Admin, or Tech contact of the queried domain name.
Admin Email: Please query the RDDS service of the Registrar of Record identified in this output for information on how to contact the Registrant, Admin, or Tech contact of the queried domain name.
Tech Email: Please query the RDDS service of the Registrar of Record identified in this output for information on how to contact the Registrant, Admin, or Tech contact of the queried domain name.
Name Server: NS1.EXAMPLE-TRAVEL.INFO
Name Server: NS2.EXAMPLE-TRAVEL.INFO
DNSSEC: unsigned
URL of the ICANN Whois Inaccuracy Complaint Form: https://www.icann.org/wicf/
>>> Last update of WHOIS database: 2024-05-14T10:11:12Z <<<
)";

// The entire not-found reply in the .info layout: one upper-case line, with no record fields and
// no last-update marker.
inline constexpr std::string_view kIdentityDigitalFree = "NOT FOUND\n";

// GoDaddy Registry, registry of .biz and .me.
inline constexpr std::string_view kGoDaddyRegistry = R"(Domain Name: example-store.biz
Registry Domain ID: D2463012-BIZ
Registrar WHOIS Server: whois.registrar.example
Registrar URL: www.registrar.example
Updated Date: 2024-03-02T09:15:27Z
Creation Date: 2009-02-26T03:21:10Z
Registry Expiry Date: 2025-02-25T23:59:59Z
Registrar: Example Registrar, Inc.
Registrar IANA ID: 1068
Registrar Abuse Contact Email: abuse@registrar.example
Registrar Abuse Contact Phone: +86.57185550100
Domain Status: clientTransferProhibited https://icann.org/epp#clientTransferProhibited
Domain Status: clientRenewProhibited https://icann.org/epp#clientRenewProhibited
Registry Registrant ID: REDACTED FOR PRIVACY
Registrant Name: REDACTED FOR PRIVACY
Registrant Organization: Example Store Ltd.
Registrant State/Province: Shanghai
Registrant Country: CN
Registrant Email: Please query the RDDS service of the Registrar of Record identified in this output for information on how to contact the Registrant, Admin, or Tech contact of the queried domain name.
Admin Email: Please query the RDDS service of the Registrar of Record identified in this output for information on how to contact the Registrant, Admin, or Tech contact of the queried domain name.
Name Server: ns1.example-store.biz
Name Server: ns2.example-store.biz
DNSSEC: unsigned
URL of the ICANN Whois Inaccuracy Complaint Form: https://www.icann.org/wicf/
>>> Last update of WHOIS database: 2024-05-14T10:11:12Z <<<
)";

// Not-found reply in the .biz layout. Its first line is the only sign of a free name, because the
// complaint-form and last-update lines after it also close the registered record above.
inline constexpr std::string_view kGoDaddyFree = R"(No Data Found
URL of the ICANN Whois Inaccuracy Complaint Form: https://www.icann.org/wicf/
>>> Last update of WHOIS database: 2024-05-14T10:11:12Z <<<
)";

// CentralNic, registry of .pw.
inline constexpr std::string_view kCentralNicRegistry = R"(Domain Name: EXAMPLE-LAB.PW
Registry Domain ID: D503300001234567-CNIC
Registrar WHOIS Server: whois.registrar.example
Registrar URL: http://www.registrar.example
Updated Date: 2024-01-19T06:50:32.0Z
Creation Date: 2019-01-18T11:40:26.0Z
Registry Expiry Date: 2025-01-18T23:59:59.0Z
Registrar: Example Registrar, Inc.
Registrar IANA ID: 1068
Domain Status: clientTransferProhibited https://icann.org/epp#clientTransferProhibited
Registrant Organization: Example Lab
Registrant State/Province: Beijing
Registrant Country: CN
Registrant Email: Please query the RDDS service of the Registrar of Record identified in this output for information on how to contact the Registrant, Admin, or Tech contact of the queried domain name.
Admin Email: Please query the RDDS service of the Registrar of Record identified in this output for information on how to contact the Registrant, Admin, or Tech contact of the queried domain name.
Name Server: NS1.EXAMPLE-LAB.PW
Name Server: NS2.EXAMPLE-LAB.PW
DNSSEC: unsigned
Registrar Abuse Contact Email: abuse@registrar.example
Registrar Abuse Contact Phone: +86.57185550100
URL of the ICANN Whois Inaccuracy Complaint Form: https://www.icann.org/wicf/
>>> Last update of WHOIS database: 2024-05-14T10:11:12.0Z <<<
)";

// Not-found reply in the .pw layout, a single upper-case line. The record above differs from the
// other ICANN-style records in two ways: it stamps its dates with a fractional ".0Z", and it
// places the abuse contact lines after DNSSEC.
inline constexpr std::string_view kCentralNicFree = "DOMAIN NOT FOUND\n";

// ZDNS, registry service of .top and .wang.
inline constexpr std::string_view kZdnsRegistry = R"(Domain Name: example-news.top
Registry Domain ID: D20160712G10001G_12345678-top
Registrar WHOIS Server: whois.registrar.example
Registrar URL: http://www.registrar.example
Updated Date: 2024-06-05T02:14:55Z
Creation Date: 2016-07-12T07:32:41Z
Registry Expiry Date: 2025-07-12T07:32:41Z
Registrar: Example Registrar, Inc.
Registrar IANA ID: 1068
Registrar Abuse Contact Email: abuse@registrar.example
Registrar Abuse Contact Phone: +86.57185550100
Domain Status: ok https://icann.org/epp#ok
Registry Registrant ID: REDACTED FOR PRIVACY
Registrant Name: REDACTED FOR PRIVACY
Registrant Organization: 示例新闻网
Registrant State/Province: Jiangsu
Registrant Country: CN
Registrant Email: Please query the RDDS service of the Registrar of Record identified in this output for information on how to contact the Registrant, Admin, or Tech contact of the queried domain name.
Admin Email: Please query the RDDS service of the Registrar of Record identified in this output for information on how to contact the Registrant, Admin, or Tech contact of the queried domain name.
Name Server: ns1.example-news.top
Name Server: ns2.example-news.top
DNSSEC: unsigned
URL of the ICANN Whois Inaccuracy Complaint Form: https://www.icann.org/wicf/
>>> Last update of WHOIS database: 2024-06-10T08:00:00Z <<<
)";

// Not-found reply in the .top layout: a single line that joins two phrasings of the same answer
// around a colon.
inline constexpr std::string_view kZdnsFree =
    "The queried object does not exist: Domain name not exist or not applicable\n";

// The registry of .公司 and .网络.
inline constexpr std::string_view kNgtldRegistry = R"(Domain Name: 示例.公司
Registry Domain ID: 20150304g10001g-12345678
Registrar WHOIS Server: whois.registrar.example
Registrar URL: http://www.registrar.example
Updated Date: 2024-03-05T10:00:12Z
Creation Date: 2015-03-04T09:21:33Z
Registry Expiry Date: 2026-03-04T09:21:33Z
Registrar: 示例网络科技有限公司
Registrar IANA ID: 1068
Registrar Abuse Contact Email: abuse@registrar.example
Registrar Abuse Contact Phone: +86.57185550100
Domain Status: ok https://icann.org/epp#ok
Registry Registrant ID: REDACTED FOR PRIVACY
Registrant Name: REDACTED FOR PRIVACY
Registrant Organization: 示例科技有限公司
Registrant State/Province: Beijing
Registrant Country: CN
Registrant Email: Please query the RDDS service of the Registrar of Record identified in this output for information on how to contact the Registrant, Admin, or Tech contact of the queried domain name.
Admin Email: Please query the RDDS service of the Registrar of Record identified in this output for information on how to contact the Registrant, Admin, or Tech contact of the queried domain name.
Name Server: ns1.example.cn
Name Server: ns2.example.cn
DNSSEC: unsigned
URL of the ICANN Whois Inaccuracy Complaint Form: https://www.icann.org/wicf/
>>> Last update of WHOIS database: 2024-05-14T10:11:12Z <<<
)";

// Reserved names, as the registries of the table answer for them.
inline constexpr std::string_view kNameSecondLevelReserved =
    R"(The data in VeriSign's WHOIS database is provided for information purposes only.
Any request made for Whois data will be documented by VeriSign, Inc. but will not be used
for any commercial purpose whatsoever.
 ****
Not available for second level registration.
Third level registrations may be available on this name.
)";
// Unlike the second-level reply above, which adds that third-level registrations may still be
// available, this reply opens with the refusal and has no terms-of-use preamble.
inline constexpr std::string_view kNameReserved = R"(Not available for registration.
Second level domain name is reserved.
)";
// Reserved reply in the .asia layout: the reservation is stated on the first line, and the
// terms-of-use text after it holds no record fields.
inline constexpr std::string_view kDotAsiaReserved = R"(Reserved by DotAsia
Access to .ASIA WHOIS information is provided to assist persons in determining the contents of
a domain name registration record in the DotAsia registry database.
)";
// A one-line reserved reply for .info whose wording shares nothing with the .info not-found line
// above.
inline constexpr std::string_view kInfoReservedOld = "Name is reserved by Afilias\n";

// Replies of servers that refuse to answer because they were asked too often.
inline constexpr std::string_view kPirLimit =
    "WHOIS LIMIT EXCEEDED - SEE WWW.PIR.ORG/WHOIS FOR DETAILS\n";
// Refusal for too many queries from a registrar. Like every refusal in this group, it is a single
// LF-ended line with no record fields.
inline constexpr std::string_view kRegistrarQuota = "You have exceeded your quota of queries.\n";
// Refusal in the .com layout; it asks the client to slow down rather than stating a quota.
inline constexpr std::string_view kVerisignLimit =
    "Your connection limit exceeded. Please slow down and try again later.\n";
// Refusal in the .cn layout, which reports the time between queries as too short.
inline constexpr std::string_view kCnnicInterval = "Queried interval is too short.\n";
// Refusal in the wording of the kNgtld registry; the sample keeps the comma with no space after
// it, exactly as written.
inline constexpr std::string_view kNgtldTooFast =
    "Your access is too fast,please try again later.\n";
// Refusal in the .biz layout. The limit-precedence client test does not use these constants; it
// writes the .org refusal text out inline.
inline constexpr std::string_view kGoDaddyLimit = "Number of allowed queries exceeded.\n";

}  // namespace tessaro::test::replies
