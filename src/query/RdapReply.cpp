#include "query/RdapReply.h"

#include <json/reader.h>
#include <json/value.h>

#include <memory>
#include <string>

#include "base/Text.h"
#include "platform/CaseMap.h"
#include "platform/DateParse.h"

namespace tessaro::RdapReply {
namespace {

constexpr int kMostEntityDepth = 8;  // registrars nest their abuse contact one level down

const Json::Value& Member(const Json::Value& object, std::string_view name) {
  static const Json::Value kAbsent;
  if (!object.isObject()) return kAbsent;
  const Json::Value* found = object.find(name.data(), name.data() + name.size());
  return found == nullptr ? kAbsent : *found;
}

std::string Text(const Json::Value& value) { return value.isString() ? value.asString() : ""; }

// Every element of a member that is an array; nothing for anything else.
const Json::Value& Elements(const Json::Value& object, std::string_view name) {
  static const Json::Value kNone(Json::arrayValue);
  const Json::Value& value = Member(object, name);
  return value.isArray() ? value : kNone;
}

// A value as the fields hold it: trimmed, line breaks and other controls turned into blanks.
std::u16string FieldText(std::string_view utf8) {
  std::u16string text = Trim(Utf8ToUtf16(utf8));
  for (char16_t& c : text) {
    if (c < u' ' || c == 0x7f) c = u' ';
  }
  return text;
}

bool ParseObject(std::string_view body, Json::Value* root) {
  Json::CharReaderBuilder builder;
  Json::CharReaderBuilder::strictMode(&builder.settings_);
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  try {
    return reader->parse(body.data(), body.data() + body.size(), root, &errors) && root->isObject();
  } catch (const Json::Exception&) {
    return false;  // nested deeper than the reader's stack limit
  }
}

bool IsDomain(const Json::Value& root) {
  const Json::Value& kind = Member(root, "objectClassName");
  return kind.isNull() ? Member(root, "ldhName").isString() : Text(kind) == "domain";
}

std::u16string EventDate(const Json::Value& root, std::string_view action) {
  for (const Json::Value& event : Elements(root, "events")) {
    if (Text(Member(event, "eventAction")) != action) continue;
    const std::u16string text = FieldText(Text(Member(event, "eventDate")));
    const auto date = DateParse::ParseDate(text);
    return date ? DateParse::FormatDate(*date) : text;
  }
  return {};
}

// Every non-empty text of the member's elements (or of a member of each), each followed by ";".
std::u16string Joined(const Json::Value& root, std::string_view array, std::string_view member) {
  std::u16string joined;
  for (const Json::Value& element : Elements(root, array)) {
    const std::u16string text = FieldText(Text(member.empty() ? element : Member(element, member)));
    if (!text.empty()) joined += text + u";";
  }
  return joined;
}

bool HasRole(const Json::Value& entity, std::string_view role) {
  for (const Json::Value& value : Elements(entity, "roles")) {
    if (Text(value) == role) return true;
  }
  return false;
}

// The first entity with the role, those of the holder before those nested in them.
const Json::Value* FindEntity(const Json::Value& holder, std::string_view role, int depth = 0) {
  if (depth > kMostEntityDepth) return nullptr;
  for (const Json::Value& entity : Elements(holder, "entities")) {
    if (HasRole(entity, role)) return &entity;
  }
  for (const Json::Value& entity : Elements(holder, "entities")) {
    if (const Json::Value* found = FindEntity(entity, role, depth + 1)) return found;
  }
  return nullptr;
}

// The first value of a property of the entity's jCard ("fn", "org", "email"); a structured value
// gives its first non-empty part.
std::string VcardValue(const Json::Value* entity, std::string_view property) {
  if (entity == nullptr) return {};
  const Json::Value& vcard = Member(*entity, "vcardArray");
  if (!vcard.isArray() || vcard.size() < 2 || !vcard[1].isArray()) return {};
  for (const Json::Value& item : vcard[1]) {
    if (!item.isArray() || item.size() < 4 || Text(item[0]) != property) continue;
    if (!item[3].isArray()) return Text(item[3]);
    for (const Json::Value& part : item[3]) {
      if (!Text(part).empty()) return Text(part);
    }
    return {};
  }
  return {};
}

// Whether the answer says it withheld a field ("Registrant Name", ...) by the redaction
// extension (RFC 9537).
bool ListedAsRedacted(const Json::Value& root, std::u16string_view field) {
  for (const Json::Value& redaction : Elements(root, "redacted")) {
    const Json::Value& name = Member(redaction, "name");
    for (const char* label : {"type", "description"}) {
      if (CaseMap::ToLower(FieldText(Text(Member(name, label)))) == field) return true;
    }
  }
  return false;
}

// A contact value unless the registry withheld it: listed as redacted, empty, or a stand-in
// text such as "REDACTED FOR PRIVACY".
std::u16string Disclosed(const Json::Value& root, std::u16string_view field, std::string value) {
  const std::u16string text = FieldText(value);
  if (text.empty() || ListedAsRedacted(root, field) ||
      CaseMap::ToLower(text).find(u"redacted") != std::u16string::npos) {
    return {};
  }
  return text;
}

// An e-mail address of the entity, if it gives one.
std::u16string Email(const Json::Value* entity) {
  const std::u16string text = FieldText(VcardValue(entity, "email"));
  return text.find(u'@') == std::u16string::npos ? std::u16string() : text;
}

}  // namespace

bool Parse(std::string_view body, WhoisResult* result) {
  Json::Value root;
  if (!ParseObject(body, &root) || !IsDomain(root)) return false;
  result->registration_date = EventDate(root, "registration");
  result->expiration_date = EventDate(root, "expiration");
  result->updated_date = EventDate(root, "last changed");
  result->sponsoring_registrar = FieldText(VcardValue(FindEntity(root, "registrar"), "fn"));
  const Json::Value* registrant = FindEntity(root, "registrant");
  result->registrant_name = Disclosed(root, u"registrant name", VcardValue(registrant, "fn"));
  result->registrant_organization =
      Disclosed(root, u"registrant organization", VcardValue(registrant, "org"));
  result->administrative_email = Email(FindEntity(root, "administrative"));
  if (result->administrative_email.empty()) {
    result->administrative_email = Email(FindEntity(root, "abuse"));
  }
  result->status = Joined(root, "status", "");
  result->name_server = Joined(root, "nameservers", "ldhName");
  return true;
}

}  // namespace tessaro::RdapReply
