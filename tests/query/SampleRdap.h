/*
 * RDAP domain answers kept as raw JSON text for the RDAP tests to serve from the loopback server.
 * The .com answer has a registrar with a nested abuse contact but no registrant or administrative
 * entity, so the test expects the administrative mail to come from that abuse entry. It also
 * carries a "last update of RDAP database" event besides "last changed", which the test uses to
 * show only the latter fills updated_date. The .org answer leaves the registrant's name and email
 * empty and lists both in its redacted array, and gives the administrative contact a web link in
 * place of a mailbox. The .info answer has one entity with both registrant and administrative
 * roles and an org value written as an array. Its dates also lack the fractional seconds the .org
 * dates carry.
 */
#pragma once

#include <string_view>

// RDAP domain answers written the way the registries of the server table send them today
// (names, people and addresses are made up).
namespace tessaro::test::rdap {

// Verisign, thin registry of .com: the registrar with its abuse contact, no registrant.
inline constexpr std::string_view kVerisignCom = R"({
  "objectClassName": "domain",
  "handle": "2336799_DOMAIN_COM-VRSN",
  "ldhName": "EXAMPLE-SHOP.COM",
  "links": [
    {"value": "https://rdap.verisign.com/com/v1/domain/EXAMPLE-SHOP.COM", "rel": "self",
     "href": "https://rdap.verisign.com/com/v1/domain/EXAMPLE-SHOP.COM",
     "type": "application/rdap+json"},
    {"value": "https://rdap.registrar.example/domain/EXAMPLE-SHOP.COM", "rel": "related",
     "href": "https://rdap.registrar.example/domain/EXAMPLE-SHOP.COM",
     "type": "application/rdap+json"}
  ],
  "status": ["client delete prohibited", "client transfer prohibited",
             "client update prohibited"],
  "entities": [
    {"objectClassName": "entity", "handle": "376", "roles": ["registrar"],
     "publicIds": [{"type": "IANA Registrar ID", "identifier": "376"}],
     "vcardArray": ["vcard", [["version", {}, "text", "4.0"],
                              ["fn", {}, "text", "Example Registrar, Inc."]]],
     "entities": [
       {"objectClassName": "entity", "roles": ["abuse"],
        "vcardArray": ["vcard", [["version", {}, "text", "4.0"], ["fn", {}, "text", ""],
                                 ["tel", {"type": "voice"}, "uri", "tel:+1.2025550100"],
                                 ["email", {}, "text", "abuse@registrar.example"]]]}
     ]}
  ],
  "events": [
    {"eventAction": "registration", "eventDate": "1995-08-14T04:00:00Z"},
    {"eventAction": "expiration", "eventDate": "2026-08-13T04:00:00Z"},
    {"eventAction": "last changed", "eventDate": "2023-08-14T07:01:31Z"},
    {"eventAction": "last update of RDAP database", "eventDate": "2024-05-14T10:11:12Z"}
  ],
  "secureDNS": {"delegationSigned": false},
  "nameservers": [
    {"objectClassName": "nameserver", "ldhName": "NS1.EXAMPLE-SHOP.COM"},
    {"objectClassName": "nameserver", "ldhName": "NS2.EXAMPLE-SHOP.COM"}
  ],
  "rdapConformance": ["rdap_level_0", "icann_rdap_technical_implementation_guide_0",
                      "icann_rdap_response_profile_0"],
  "notices": [
    {"title": "Terms of Use", "description": ["Service subject to Terms of Use."],
     "links": [{"href": "https://www.verisign.com/domain-names/registration-data-access-protocol/terms-service/index.xhtml",
                "type": "text/html"}]},
    {"title": "Status Codes",
     "description": ["For more information on domain status codes, please visit https://icann.org/epp"],
     "links": [{"href": "https://icann.org/epp", "type": "text/html"}]}
  ]
})";

// Public Interest Registry, thick registry of .org, with the registrant's name withheld and
// listed as redacted, the organisation shown, and the administrative contact replaced by a link.
inline constexpr std::string_view kPirRedacted = R"({
  "objectClassName": "domain",
  "handle": "5c1d5cde06e94c5d8d2e6ef7b8c6e1d2-LROR",
  "ldhName": "example-foundation.org",
  "status": ["client transfer prohibited"],
  "entities": [
    {"objectClassName": "entity", "roles": ["registrant"],
     "vcardArray": ["vcard", [["version", {}, "text", "4.0"], ["fn", {}, "text", ""],
                              ["org", {}, "text", "Example Foundation"],
                              ["adr", {"cc": "CN"}, "text", ["", "", "", "", "Zhejiang", "", ""]],
                              ["email", {}, "text", ""]]],
     "remarks": [{"title": "REDACTED FOR PRIVACY", "type": "object redacted due to authorization",
                  "description": ["Some of the data in this object has been removed."]}]},
    {"objectClassName": "entity", "roles": ["administrative"],
     "vcardArray": ["vcard", [["version", {}, "text", "4.0"],
                              ["fn", {}, "text", "REDACTED FOR PRIVACY"],
                              ["email", {}, "text",
                               "https://whois.registrar.example/contact/example-foundation.org"]]]},
    {"objectClassName": "entity", "handle": "1068", "roles": ["registrar"],
     "vcardArray": ["vcard", [["version", {}, "text", "4.0"],
                              ["fn", {}, "text", "Example Registrar, Inc."]]],
     "entities": [
       {"objectClassName": "entity", "roles": ["abuse"],
        "vcardArray": ["vcard", [["version", {}, "text", "4.0"], ["fn", {}, "text", "Abuse"],
                                 ["email", {}, "text", "abuse@registrar.example"]]]}
     ]}
  ],
  "events": [
    {"eventAction": "registration", "eventDate": "2010-01-20T14:32:11.123Z"},
    {"eventAction": "expiration", "eventDate": "2026-01-20T14:32:11.123Z"},
    {"eventAction": "last changed", "eventDate": "2024-01-02T08:00:00.000Z"}
  ],
  "nameservers": [
    {"objectClassName": "nameserver", "ldhName": "dns1.example.cn"},
    {"objectClassName": "nameserver", "ldhName": "dns2.example.cn"}
  ],
  "redacted": [
    {"name": {"type": "Registrant Name"},
     "prePath": "$.entities[?(@.roles[0]=='registrant')].vcardArray[1][?(@[0]=='fn')][3]",
     "method": "emptyValue", "reason": {"type": "Server policy"}},
    {"name": {"type": "Registrant Email"},
     "prePath": "$.entities[?(@.roles[0]=='registrant')].vcardArray[1][?(@[0]=='email')][3]",
     "method": "emptyValue", "reason": {"type": "Server policy"}}
  ],
  "rdapConformance": ["rdap_level_0", "redacted", "icann_rdap_response_profile_1"]
})";

// Identity Digital, .info: a registrant who chose to show name and organisation, and an
// administrative contact with a mailbox.
inline constexpr std::string_view kIdentityDigitalInfo = R"({
  "objectClassName": "domain",
  "ldhName": "example-travel.info",
  "status": ["client transfer prohibited"],
  "entities": [
    {"objectClassName": "entity", "roles": ["registrant", "administrative"],
     "vcardArray": ["vcard", [["version", {}, "text", "4.0"], ["fn", {}, "text", "Li Si"],
                              ["org", {"type": "work"}, "text", ["Example Travel Service", "Sales"]],
                              ["email", {}, "text", "li.si@example-travel.info"]]]},
    {"objectClassName": "entity", "roles": ["registrar"],
     "vcardArray": ["vcard", [["version", {}, "text", "4.0"],
                              ["fn", {}, "text", "Example Registrar, Inc."]]]}
  ],
  "events": [
    {"eventAction": "registration", "eventDate": "2008-09-01T11:02:15Z"},
    {"eventAction": "expiration", "eventDate": "2025-09-01T11:02:15Z"},
    {"eventAction": "last changed", "eventDate": "2023-07-30T08:12:45Z"}
  ],
  "nameservers": [{"objectClassName": "nameserver", "ldhName": "ns1.example-travel.info"}]
})";

// What registries send for a name they do not hold, and for a client that asks too often.
inline constexpr std::string_view kNotFound =
    R"({"errorCode": 404, "title": "Not Found", "description": ["The object does not exist."]})";
// These bodies only take effect alongside the status a test scripts: free.org pairs 404 with the
// not-found body and ends unregistered, and busy.org pairs 429 with this one and ends as limit
// exceeded. Any path no test scripted is also answered with 404 and the not-found body. An
// errorCode body sent with status 200 is a separate case, and the tests expect it to end as a
// network error.
inline constexpr std::string_view kTooManyRequests =
    R"({"errorCode": 429, "title": "Too Many Requests", "description": ["Slow down."]})";

}  // namespace tessaro::test::rdap
