#pragma once

#include <json/value.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The client side of the registrar's web API: request URLs, their signature, the password
// proof, and the JSON envelope {code, msg, data} of every reply. Keeps no state between calls;
// the registrar's login cookie lives in WebFetch's process-wide cookie store.
namespace tessaro::RegistrarApi {

inline constexpr int kSuccessCode = 1000;
inline constexpr int kCountPageSize = 500;
inline constexpr int kListPageSize = 500;
inline constexpr int kNameListPageSize = 1000;
inline constexpr int kDetailBatchSize = 20;
// The most a reply may hold. No real page comes near (500 records take about 0.3 MiB and 10,000
// JSON values), so a larger reply is refused before it costs the program its memory.
inline constexpr std::size_t kMaxReplyBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kMaxReplyValues = 100000;

// The secret shared with the registrar, part of every password endpoint's signature.
inline constexpr std::string_view kSharedSecret = "Kz4#Tq!8vW@m2$Lr9&Hx";

// The scheme and host of the API, from TESSARO_API_BASE (read once) or the reference
// registrar's default address; never ends with '/'.
const std::string& ApiBase();

// The reversible scrambling of account ids and in-memory passwords: AES S-box, two hex digits
// per byte, padded with "63" to whole groups of 8 characters, each group rotated by two.
std::string ScrambleText(std::string_view bytes);
// The inverse; empty when the length is not a multiple of 8. Padding bytes (0) are dropped.
std::string UnscrambleText(std::string_view text);
// MD5 in 32 lower-case hex digits of the bytes up to the first zero byte.
std::string Md5Hex(std::string_view bytes);

// Seconds since 1970-01-01 UTC, in decimal.
std::string TimeStamp();
// md5key of a password endpoint: Md5Hex(time + secret + scrambled id).
std::string Signature(std::string_view time, std::string_view scrambled_id);
// Proves knowledge of the password: Md5Hex(password + key) in upper case.
std::string PasswordProof(std::string_view password_utf8, std::string_view key);

// Asks for a fresh password key for the account. False with the text to show in *message.
bool GetUserPasswordKey(const std::u16string& varnel_id, std::string* key, std::u16string* message);
// Checks the password with the key just obtained; on success the process holds the login
// cookie that selects this account for the domain endpoints. False with *message.
bool CheckPassword(const std::string& key, std::u16string* message, const std::u16string& varnel_id,
                   const std::u16string& password);

// Fetches a domain endpoint with up to 3 attempts and evaluates the envelope; *reply receives
// the root on success. Failure texts are appended to *log; a set stop flag ends the call with
// false and no text. Throws MalformedReply when code or an error msg has the wrong type, or the
// reply is longer than kMaxReplyBytes or holds more than kMaxReplyValues values.
bool CallDomainEndpoint(const std::string& url, Json::Value* reply, const std::atomic<bool>& stop,
                        std::u16string* log);

// A reply's body as JSON (strict: one value and nothing after it) into *root. False when it is
// empty or no JSON the reader takes (values nested deeper than it goes included); throws
// MalformedReply when it holds more than kMaxReplyValues values.
bool ReadReply(std::string_view body, Json::Value* root);

// The complete URLs of the four domain endpoints.
std::string DomainCountUrl(int page_size);
std::string DomainListUrl(int page_num, int page_size);
std::string NameListUrl(int page_num, int page_size);
std::string DomainInfoUrl(std::string_view ids);  // 1 to 20 ids joined by ","

// Reading members of a reply: null or missing is "" or 0; a member of another type throws
// MalformedReply.
std::string JsonText(const Json::Value& value);
std::int64_t JsonInt(const Json::Value& value);

}  // namespace tessaro::RegistrarApi
