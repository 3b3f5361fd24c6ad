/*
 * Builds the registrar API's request URLs and reads its replies. Every GET goes through FetchJson,
 * which caps the body's size, and then ReadReply, which caps the count of values before strict
 * parsing. Password endpoints carry a scrambled account id, a timestamp and an MD5 signature over
 * both. CallPasswordEndpoint turns every failure, thrown ones included, into a text for the user,
 * while CallDomainEndpoint retries a missing reply, honours the stop flag and lets MalformedReply
 * reach its caller. The scrambling's lookup tables are built once on first use and only read
 * afterwards.
 */
#include "registrar/RegistrarApi.h"

#include <json/reader.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "base/StrRes.h"
#include "base/Text.h"
#include "registrar/MalformedReply.h"
#include "registrar/RegistrarWaits.h"
#include "registrar/WebFetch.h"

namespace tessaro::RegistrarApi {
namespace {

constexpr char kDefaultApiBase[] = "http://127.0.0.1:8095";
constexpr char kHexDigits[] = "0123456789abcdef";
constexpr size_t kScrambleGroup = 8;
constexpr int kFetchFailedText = 297;
constexpr int kAttemptsFailedText = 446;
constexpr int kRegistrarErrorText = 448;

using ByteTable = std::array<unsigned char, 256>;

std::uint8_t RotateLeft(std::uint8_t value, int shift) {
  return static_cast<std::uint8_t>((value << shift) | (value >> (8 - shift)));
}

// The AES forward substitution box, derived from its definition (multiplicative inverse in
// GF(2^8) followed by the affine map) rather than typed in.
ByteTable MakeSBox() {
  ByteTable box{};
  // p walks the 255 non-zero field elements by repeated multiplication by 3, and q stays the
  // inverse of p by dividing by 3 at each step, so box[p] receives the affine map of p's inverse;
  // the loop ends when p comes back to 1.
  std::uint8_t p = 1;
  std::uint8_t q = 1;
  do {
    p = static_cast<std::uint8_t>(p ^ (p << 1) ^ ((p & 0x80) ? 0x1B : 0));  // p * 3
    q = static_cast<std::uint8_t>(q ^ (q << 1));                            // q / 3
    q = static_cast<std::uint8_t>(q ^ (q << 2));
    q = static_cast<std::uint8_t>(q ^ (q << 4));
    if (q & 0x80) q ^= 0x09;
    box[p] = static_cast<unsigned char>(q ^ RotateLeft(q, 1) ^ RotateLeft(q, 2) ^ RotateLeft(q, 3) ^
                                        RotateLeft(q, 4) ^ 0x63);
  } while (p != 1);
  // Zero has no inverse and is never reached by p; the affine map of zero is its constant alone.
  box[0] = 0x63;
  return box;
}

const ByteTable& SBox() {
  static const ByteTable box = MakeSBox();
  return box;
}

const ByteTable& InverseSBox() {
  // The S-box's 256 entries are all distinct, so filling by index inverts it completely;
  // UnscrambleText relies on this.
  static const ByteTable inverse = [] {
    ByteTable table{};
    for (int b = 0; b < 256; ++b) table[SBox()[b]] = static_cast<unsigned char>(b);
    return table;
  }();
  return inverse;
}

int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

const std::u16string& Text(int number) { return StrRes::Instance().Get(number); }

// About how many JSON values the text holds: the containers it opens and the commas between
// values, outside strings. Cheap enough to refuse a flood of values before parsing it.
size_t RoughValueCount(std::string_view text) {
  // Example: {"a":[1,2]} counts 3 (the brace, the bracket, one comma) although it holds four
  // values; braces, brackets and commas inside strings, escaped quotes included, are not counted.
  size_t count = 0;
  bool in_string = false;
  bool escaped = false;
  for (const char c : text) {
    if (escaped) {
      escaped = false;
    } else if (in_string) {
      escaped = c == '\\';
      in_string = c != '"';
    } else if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[' || c == ',') {
      ++count;
    }
  }
  return count;
}

// One GET whose body is non-empty JSON; what every API call counts as a delivered reply. A reply
// larger than any real one is refused (MalformedReply), not retried.
bool FetchJson(const std::string& url, Json::Value* root) {
  WebRequest request;
  // too_large reports a body past this cap, and that case throws so CallDomainEndpoint does not
  // retry it; any other failure returns false and is retried.
  request.max_body_bytes = kMaxReplyBytes;
  std::string body;
  if (!WebFetch::GetWebPage(&request, &body, Utf8ToUtf16(url))) {
    if (request.too_large) {
      throw MalformedReply("the reply is longer than " + std::to_string(kMaxReplyBytes) + " bytes");
    }
    return false;
  }
  return ReadReply(body, root);
}

const Json::Value& Member(const Json::Value& root, const char* name) {
  if (!root.isObject()) throw MalformedReply("the reply is not a JSON object");
  // On a const object a missing member yields a null value, which JsonText and JsonInt read as
  // empty text or 0, so a missing code fails the success test.
  return root[name];
}

std::string PasswordEndpointUrl(const char* path, const std::u16string& varnel_id) {
  // The signature is taken over the very time and scrambled id that go into the URL.
  const std::string sid = ScrambleText(Utf16ToUtf8(varnel_id));
  const std::string time = TimeStamp();
  return ApiBase() + path + "?varnelId=" + sid + "&time=" + time +
         "&md5key=" + Signature(time, sid);
}

// Fetches a password endpoint. Nothing arrived, or nothing usable: StrRes 297, the same for a
// reply of the wrong shape, which must never end the program on the UI thread.
bool CallPasswordEndpoint(const std::string& url, Json::Value* root, std::u16string* message) {
  // MalformedReply can come from FetchJson (an oversized or overfull reply) or from a member of
  // the wrong type; both end in StrRes 297, just like a reply that never arrived.
  try {
    if (FetchJson(url, root)) {
      if (JsonInt(Member(*root, "code")) == kSuccessCode) return true;
      *message = Utf8ToUtf16(JsonText(Member(*root, "msg")));
      return false;
    }
  } catch (const MalformedReply&) {
  }
  *message = Text(kFetchFailedText);
  return false;
}

}  // namespace

bool ReadReply(std::string_view body, Json::Value* root) {
  // The count is checked before the empty test and before parsing, so an overfull body throws
  // instead of returning false.
  if (RoughValueCount(body) > kMaxReplyValues) {
    throw MalformedReply("the reply holds more than " + std::to_string(kMaxReplyValues) +
                         " values");
  }
  if (body.empty()) return false;
  Json::CharReaderBuilder builder;
  Json::CharReaderBuilder::strictMode(&builder.settings_);
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  // The reader throws where it gives up rather than fails (values nested past its depth limit):
  // such a text is no reply either, and must never end the program.
  try {
    return reader->parse(body.data(), body.data() + body.size(), root, &errors);
  } catch (const Json::Exception&) {
    return false;
  }
}

const std::string& ApiBase() {
  static const std::string base = [] {
    const char* configured = std::getenv("TESSARO_API_BASE");
    std::string value = configured != nullptr && *configured != '\0' ? configured : kDefaultApiBase;
    while (!value.empty() && value.back() == '/') value.pop_back();
    return value;
  }();
  return base;
}

std::string ScrambleText(std::string_view bytes) {
  std::string hex;
  for (const char byte : bytes) {
    // Example: three input bytes give six hex digits, padded with one "63" to eight, and then each
    // group of eight moves its first two digits to its end.
    const unsigned char value = SBox()[static_cast<unsigned char>(byte)];
    hex += kHexDigits[value >> 4];
    hex += kHexDigits[value & 0x0F];
  }
  while (hex.size() % kScrambleGroup != 0) hex += "63";
  for (size_t group = 0; group < hex.size(); group += kScrambleGroup) {
    std::rotate(hex.begin() + group, hex.begin() + group + 2, hex.begin() + group + kScrambleGroup);
  }
  return hex;
}

std::string UnscrambleText(std::string_view text) {
  if (text.size() % kScrambleGroup != 0) return {};
  std::string hex(text);
  std::string bytes;
  for (size_t group = 0; group < hex.size(); group += kScrambleGroup) {
    // Rotating by six within each group of eight undoes ScrambleText's rotation by two.
    std::rotate(hex.begin() + group, hex.begin() + group + kScrambleGroup - 2,
                hex.begin() + group + kScrambleGroup);
  }
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexValue(hex[i]);
    const int low = HexValue(hex[i + 1]);
    if (high < 0 || low < 0) return {};
    const unsigned char byte = InverseSBox()[high * 16 + low];
    // Every zero byte is dropped, padding or not, so input that held a zero byte does not come
    // back whole.
    if (byte != 0) bytes += static_cast<char>(byte);
  }
  return bytes;
}

std::string Md5Hex(std::string_view bytes) {
  // Hashing stops at the first zero byte, so "ab" followed by a zero and more bytes hashes as
  // "ab".
  const std::string_view text = bytes.substr(0, bytes.find('\0'));
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHexDigits[digest[i] >> 4];
    hex += kHexDigits[digest[i] & 0x0F];
  }
  return hex;
}

std::string TimeStamp() { return std::to_string(static_cast<long long>(std::time(nullptr))); }

std::string Signature(std::string_view time, std::string_view scrambled_id) {
  std::string text(time);
  text += kSharedSecret;
  text += scrambled_id;
  return Md5Hex(text);
}

std::string PasswordProof(std::string_view password_utf8, std::string_view key) {
  std::string proof = Md5Hex(std::string(password_utf8) + std::string(key));
  for (char& c : proof) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return proof;
}

bool GetUserPasswordKey(const std::u16string& varnel_id, std::string* key,
                        std::u16string* message) {
  Json::Value root;
  if (!CallPasswordEndpoint(PasswordEndpointUrl("/clientapi/getuserpasswordkey", varnel_id), &root,
                            message)) {
    return false;
  }
  try {
    *key = JsonText(root["data"]);
    return true;
  } catch (const MalformedReply&) {
    *message = Text(kFetchFailedText);
    return false;
  }
}

bool CheckPassword(const std::string& key, std::u16string* message, const std::u16string& varnel_id,
                   const std::u16string& password) {
  const std::string url = PasswordEndpointUrl("/clientapi/checkpassword", varnel_id) +
                          "&password=" + PasswordProof(Utf16ToUtf8(password), key);
  Json::Value root;
  return CallPasswordEndpoint(url, &root, message);
}

bool CallDomainEndpoint(const std::string& url, Json::Value* reply, const std::atomic<bool>& stop,
                        std::u16string* log) {
  bool fetched = false;
  // Attempts follow one another without a pause; a stop is checked before each, and a
  // MalformedReply from FetchJson leaves the loop at once, unretried.
  for (int attempt = 0; attempt < RegistrarWaits::kDomainAttempts && !fetched; ++attempt) {
    if (stop) break;
    fetched = FetchJson(url, reply);
  }
  // Checked again after the loop, so a stop raised during the last attempt returns false with no
  // log text, even when that attempt succeeded.
  if (stop) return false;
  if (!fetched) {
    *log += Text(kAttemptsFailedText) + u"\r\n\r\n";
    return false;
  }
  // Member and JsonInt may throw MalformedReply here, which reaches the caller uncaught.
  if (JsonInt(Member(*reply, "code")) == kSuccessCode) return true;
  *log += Text(kRegistrarErrorText) + Utf8ToUtf16(JsonText(Member(*reply, "msg"))) + u"\r\n\r\n";
  return false;
}

std::string DomainCountUrl(int page_size) {
  return ApiBase() +
         "/clientapi/getDomainCountByvarnelId?not=not&pageSize=" + std::to_string(page_size);
}

std::string DomainListUrl(int page_num, int page_size) {
  return ApiBase() + "/clientapi/getDomainListByvarnelId?pageNum=" + std::to_string(page_num) +
         "&pageSize=" + std::to_string(page_size);
}

std::string NameListUrl(int page_num, int page_size) {
  return ApiBase() + "/clientapi/getTessaroListByvarnelId?pageNum=" + std::to_string(page_num) +
         "&pageSize=" + std::to_string(page_size);
}

std::string DomainInfoUrl(std::string_view ids) {
  return ApiBase() + "/clientapi/getDomainInfoByvarnelId?not=not&domainId=" + std::string(ids);
}

std::string JsonText(const Json::Value& value) {
  if (value.isNull()) return {};
  if (!value.isString()) throw MalformedReply("a JSON text was expected");
  return value.asString();
}

std::int64_t JsonInt(const Json::Value& value) {
  if (value.isNull()) return 0;
  if (!value.isInt64()) throw MalformedReply("a JSON integer was expected");
  return value.asInt64();
}

}  // namespace tessaro::RegistrarApi
