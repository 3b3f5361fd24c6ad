/*
 * Serves a registrar's client API over HTTP from an SQLite database of accounts and their domain
 * records, and can also serve update files from a folder. A fault plan can bend any reply. Arrived
 * logs each request and picks its fault, Dispatch answers it under mutex_, and Handle and SetBody
 * then reshape the result. Logging in takes two signed calls: getuserpasswordkey hands out a
 * one-time key, and checkpassword spends it on a password proof and sets the session cookie that
 * the domain endpoints require. Every change moves an account's update_time and a domain's
 * sys_update_time forward through NextTime; methods ending in Locked expect mutex_ to be held.
 */
#include "RegistrarServer.h"

#include <httplib.h>
#include <json/reader.h>
#include <json/writer.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <utility>

#include "UpdateFolder.h"
#include "registrar/RegistrarApi.h"

namespace tessaro::registrar {
namespace {

// Reply codes carried in the JSON "code" member; kUnknownEndpoint also comes with HTTP status 404.
constexpr int kSuccess = 1000;
constexpr int kBadSignature = 1001;
constexpr int kStaleRequest = 1002;
constexpr int kBadCredentials = 1003;
constexpr int kBadPasswordKey = 1004;
constexpr int kNotLoggedIn = 1005;
constexpr int kBadParameter = 1006;
constexpr int kUnknownEndpoint = 1404;
// Limits on pageSize, on the ids one detail request may name, and on the unused password keys kept
// per account.
constexpr int kMaxPageSize = 1000;
constexpr size_t kMaxDetailIds = 20;
constexpr size_t kMaxOutstandingKeys = 8;
constexpr char kLoginCookie[] = "TessaroLogin";
constexpr char kJsonType[] = "application/json; charset=utf-8";
constexpr char kFileType[] = "application/octet-stream";

// update_time belongs to an account and is raised whenever any of its domains change. A domain's
// record column holds its JSON text without DomainId and SysUpdateTime, which live in their own
// columns.
constexpr char kSchema[] =
    "CREATE TABLE IF NOT EXISTS accounts(varnel_id TEXT PRIMARY KEY, password TEXT NOT NULL,"
    " update_time INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS domains(domain_id INTEGER PRIMARY KEY, varnel_id TEXT NOT NULL,"
    " record TEXT NOT NULL, sys_update_time INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS domains_by_account ON domains(varnel_id, domain_id);";

std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Formats in the server's local time zone; the 19 characters the pattern produces fit in the
// 32-byte buffer.
std::string FormatTime(std::int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&time, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

Json::Value Reply(int code, const std::string& msg) {
  Json::Value reply(Json::objectValue);
  reply["code"] = code;
  reply["msg"] = msg;
  return reply;
}

// Writes compact JSON and leaves non-ASCII text as UTF-8 instead of escaping it.
std::string WriteJson(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  builder["emitUTF8"] = true;
  return Json::writeString(builder, value);
}

// The 18-digit limit keeps every accepted text inside std::stoll's range, so callers can convert
// without catching.
bool IsDigits(const std::string& text) {
  return !text.empty() && text.size() <= 18 &&
         text.find_first_not_of("0123456789") == std::string::npos;
}

// A query parameter as a number from low to high; false when absent or malformed.
bool IntParam(const httplib::Request& request, const char* name, int low, int high, int* value) {
  const std::string text = request.get_param_value(name);
  if (!IsDigits(text)) return false;
  const long long number = std::stoll(text);
  // Example: pageSize "0" parses but is below low 1 and is refused; "-5" and an absent parameter
  // already fail IsDigits.
  if (number < low || number > high) return false;
  *value = static_cast<int>(number);
  return true;
}

std::string RandomHex(size_t digits) {
  // One engine for all threads, seeded once; the mutex serializes draws from it.
  static std::mt19937_64 engine{std::random_device{}()};
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
  std::string hex;
  while (hex.size() < digits) hex += "0123456789abcdef"[engine() % 16];
  return hex;
}

// A prepared statement that finalizes itself.
class Statement {
 public:
  // A failed prepare leaves statement_ null, so every step fails and finalize does nothing.
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so temporaries such as StoredRecord's result
    // can be bound.
    sqlite3_bind_text(statement_, index, text.c_str(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int index, std::int64_t number) {
    sqlite3_bind_int64(statement_, index, number);
    return *this;
  }
  // Step is for queries and reports a row; Run is for writes and reports completion.
  bool Step() { return sqlite3_step(statement_) == SQLITE_ROW; }
  bool Run() { return sqlite3_step(statement_) == SQLITE_DONE; }
  std::int64_t Int(int column) { return sqlite3_column_int64(statement_, column); }
  std::string Text(int column) {
    const auto* text = sqlite3_column_text(statement_, column);
    // A NULL column reads as an empty string.
    return text == nullptr ? std::string() : reinterpret_cast<const char*>(text);
  }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// A domain as the API delivers it: every member text, DomainId and SysUpdateTime included.
Json::Value ApiRecord(std::int64_t domain_id, const std::string& stored, std::int64_t sys_time) {
  // If the stored text fails to parse, record stays null; the assignments below then turn it into
  // an object that holds only the two added members.
  Json::Value record;
  Json::CharReaderBuilder builder;
  std::istringstream in(stored);
  std::string errors;
  Json::parseFromStream(builder, in, &record, &errors);
  // DomainId is delivered as a string even though it is stored as an integer.
  record["DomainId"] = std::to_string(domain_id);
  record["SysUpdateTime"] = FormatTime(sys_time);
  return record;
}

// What a registrar stores for a domain: the record as given, without id and change time.
std::string StoredRecord(const Json::Value& record) {
  // A record that is not an object is stored as {}.
  Json::Value stored = record.isObject() ? record : Json::Value(Json::objectValue);
  stored.removeMember("DomainId");
  stored.removeMember("SysUpdateTime");
  return WriteJson(stored);
}

// The payload array turned into an object keyed by position, as a faulty registrar might send.
Json::Value PayloadAsObject(const Json::Value& reply) {
  // Example: {"code":1000,"msg":[a,b]} becomes {"code":1000,"msg":{"0":a,"1":b}}; a reply whose
  // msg is not an array comes back unchanged.
  Json::Value changed = reply;
  if (!reply["msg"].isArray()) return changed;
  changed["msg"] = Json::Value(Json::objectValue);
  for (Json::ArrayIndex i = 0; i < reply["msg"].size(); ++i) {
    changed["msg"][std::to_string(i)] = reply["msg"][i];
  }
  return changed;
}

// Sets the reply body as the fault plan wants it: whole; empty; half of it and then a dropped
// connection after the whole length was announced; followed by blanks, 64 KiB at a time, until
// 1.5 GB went out or the client left; or one byte every 100 ms.
void SetBody(std::string body, const char* type, RegistrarServer::Fault fault,
             httplib::Response* response) {
  using Fault = RegistrarServer::Fault;
  if (fault == Fault::kEmptyBody) body.clear();
  // The body is shared so that the providers, which httplib calls after SetBody returns, keep it
  // alive.
  auto shared = std::make_shared<std::string>(std::move(body));
  if (fault == Fault::kCutHalfway) {
    // The full size is announced but only half is written, and returning false ends the response,
    // so the client sees a short body on a closed connection.
    response->set_content_provider(shared->size(), type,
                                   [shared](size_t, size_t, httplib::DataSink& sink) {
                                     sink.write(shared->data(), shared->size() / 2);
                                     return false;
                                   });
  } else if (fault == Fault::kEndlessBody) {
    response->set_chunked_content_provider(type, [shared](size_t offset, httplib::DataSink& sink) {
      static const std::string blanks(64 * 1024, ' ');
      // The first call sends the real body. Later calls add 64 KiB of blanks until offset passes 3
      // << 29 bytes (1.5 GiB), or until sink.write fails once the client is gone.
      if (offset == 0) return sink.write(shared->data(), shared->size());
      if (offset > (std::size_t{3} << 29)) {
        sink.done();
        return true;
      }
      return sink.write(blanks.data(), blanks.size());
    });
  } else if (fault == Fault::kTrickle) {
    response->set_chunked_content_provider(type, [shared](size_t offset, httplib::DataSink& sink) {
      if (offset >= shared->size()) {
        sink.done();
        return true;
      }
      // Each call sends the byte at offset after a 100 ms pause, so a body of n bytes takes about
      // n tenths of a second.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      return sink.write(shared->data() + offset, 1);
    });
  } else {
    response->set_content(*shared, type);
  }
}

std::string CookieValue(const std::string& header, const std::string& name) {
  // Example: for "a=1; TessaroLogin=ff" and the name TessaroLogin, the second pair's leading blank
  // is skipped and "ff" is returned; with no such pair the result is empty.
  std::istringstream cookies(header);
  std::string pair;
  while (std::getline(cookies, pair, ';')) {
    const size_t start = pair.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    const size_t equals = pair.find('=', start);
    if (equals != std::string::npos && pair.compare(start, equals - start, name) == 0) {
      return pair.substr(equals + 1);
    }
  }
  return {};
}

// What is wrong with the shape of a seed document, or nothing.
std::string SeedShapeError(const Json::Value& seed) {
  // Runs before Seed writes anything, so a malformed seed changes nothing; an account may leave
  // out "domains".
  if (!seed.isObject() || !seed["accounts"].isArray())
    return "the seed needs an array \"accounts\"";
  for (const Json::Value& account : seed["accounts"]) {
    if (!account.isObject() || !account["varnelId"].isString() ||
        account["varnelId"].asString().empty() || !account["password"].isString()) {
      return "every account needs the texts \"varnelId\" and \"password\"";
    }
    const Json::Value& domains = account["domains"];
    if (domains.isNull()) continue;
    if (!domains.isArray()) return "an account's \"domains\" must be an array of records";
    for (const Json::Value& domain : domains) {
      if (!domain.isObject()) return "an account's \"domains\" must be an array of records";
    }
  }
  return "";
}

}  // namespace

RegistrarServer::RegistrarServer(Options options)
    : options_(std::move(options)), server_(std::make_unique<httplib::Server>()) {
  // SQLite can hand back a handle even when the open fails, so the handle is closed before
  // throwing.
  if (sqlite3_open(options_.database.c_str(), &db_) != SQLITE_OK || !Exec(kSchema)) {
    sqlite3_close(db_);
    throw std::runtime_error("cannot use " + options_.database + " as its database");
  }
  // Every /clientapi/ path whose endpoint is one word goes to Handle, and Dispatch answers unknown
  // words with 404.
  server_->Get(R"(/clientapi/(\w+))",
               [this](const httplib::Request& request, httplib::Response& response) {
                 Handle(request, &response);
               });
}

RegistrarServer::~RegistrarServer() {
  // Serving stops before db_ closes, since handlers read it.
  Stop();
  sqlite3_close(db_);
}

bool RegistrarServer::Seed(const Json::Value& seed, std::string* error) {
  *error = SeedShapeError(seed);
  if (!error->empty()) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  // The whole seed is one transaction; if the commit fails it is rolled back and the database
  // stays as it was.
  if (!Exec("BEGIN;")) {
    *error = "cannot write to the database";
    return false;
  }
  for (const Json::Value& account : seed["accounts"]) {
    const std::string id = account["varnelId"].asString();
    PutAccountLocked(id, account["password"].asString());
    for (const Json::Value& domain : account["domains"]) PutDomainLocked(id, domain);
    // Owners that lost a domain to this account also get their update time raised, and moved_from_
    // is emptied for the next account.
    for (const std::string& owner : std::exchange(moved_from_, {})) RaiseUpdateTime(owner);
    RaiseUpdateTime(id);
  }
  if (Exec("COMMIT;")) return true;
  Exec("ROLLBACK;");
  *error = "cannot write to the database";
  return false;
}

bool RegistrarServer::SeedFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  Json::CharReaderBuilder builder;
  Json::Value seed;
  std::string errors;
  if (!Json::parseFromStream(builder, in, &seed, &errors)) {
    *error = path + ": " + errors;
    return false;
  }
  return Seed(seed, error);
}

bool RegistrarServer::Start() {
  if (options_.port == 0) {
    // Port 0 lets the system pick a free port, which bind_to_any_port returns. When binding fails
    // port_ is not positive and nothing listens.
    port_ = server_->bind_to_any_port(options_.host);
  } else {
    port_ = server_->bind_to_port(options_.host, options_.port) ? options_.port : -1;
  }
  if (port_ <= 0) return false;
  listener_.Start(server_.get());
  return true;
}

void RegistrarServer::Stop() { listener_.Stop(); }

// Meaningful only after a successful Start, since port_ holds the bound port.
std::string RegistrarServer::BaseUrl() const {
  return "http://" + options_.host + ":" + std::to_string(port_);
}

void RegistrarServer::AddAccount(const std::string& varnel_id, const std::string& password) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A new account starts with update_time 0, which the raise turns into the current time.
  PutAccountLocked(varnel_id, password);
  RaiseUpdateTime(varnel_id);
}

std::int64_t RegistrarServer::PutDomain(const std::string& varnel_id, const Json::Value& record) {
  std::lock_guard<std::mutex> lock(mutex_);
  // If the domain belonged to another account, PutDomainLocked queued that owner, and it is raised
  // too, so both accounts see a change.
  const std::int64_t id = PutDomainLocked(varnel_id, record);
  for (const std::string& owner : std::exchange(moved_from_, {})) RaiseUpdateTime(owner);
  RaiseUpdateTime(varnel_id);
  return id;
}

bool RegistrarServer::RemoveDomain(std::int64_t domain_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The owner is read before the delete, because afterwards no row says whose update time to
  // raise. An unknown id returns false and changes nothing.
  Statement owner(db_, "SELECT varnel_id FROM domains WHERE domain_id = ?;");
  if (!owner.Bind(1, domain_id).Step()) return false;
  Statement(db_, "DELETE FROM domains WHERE domain_id = ?;").Bind(1, domain_id).Run();
  RaiseUpdateTime(owner.Text(0));
  return true;
}

std::vector<Json::Value> RegistrarServer::Domains(const std::string& varnel_id) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Json::Value> domains;
  Statement rows(db_,
                 "SELECT domain_id, record, sys_update_time FROM domains WHERE varnel_id = ?"
                 " ORDER BY domain_id;");
  // Records come back in domain_id order and in the shape the API delivers.
  rows.Bind(1, varnel_id);
  while (rows.Step()) domains.push_back(ApiRecord(rows.Int(0), rows.Text(1), rows.Int(2)));
  return domains;
}

std::vector<std::string> RegistrarServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // A copy of the request targets in arrival order, update file requests included.
  return requests_;
}

void RegistrarServer::SetFaultPlan(FaultPlan plan) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The plan maps a request target to a Fault; replacing it affects only requests that arrive
  // afterwards.
  fault_plan_ = std::move(plan);
}

void RegistrarServer::Handle(const httplib::Request& request, httplib::Response* response) {
  // Dispatch runs under mutex_, and the faults that reshape its reply are applied afterwards,
  // outside the lock.
  const Fault fault = Arrived(request);
  Json::Value reply;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    reply = Dispatch(request, response, fault);
  }
  // kNoUpdateTime and kHugePageCount only touch object payloads, and only the count reply has one;
  // kHugePageCount sets the largest 32-bit int.
  if (fault == Fault::kNoUpdateTime && reply["msg"].isObject())
    reply["msg"].removeMember("UpdateTime");
  if (fault == Fault::kHugePageCount && reply["msg"].isObject())
    reply["msg"]["PageCount"] = 2147483647;
  if (fault == Fault::kForeignDetail && reply["msg"].isArray()) {
    // With an empty list the stranger starts from null and holds only the two members set below.
    Json::Value stranger = reply["msg"].empty() ? Json::Value() : reply["msg"][0];
    stranger["DomainId"] = "987654321";
    stranger["Tessaro"] = "stranger.com";
    reply["msg"].append(stranger);
  }
  std::string body = WriteJson(fault == Fault::kObjectPayload ? PayloadAsObject(reply) : reply);
  // Replaces the body with a list of one million empty records: the opening {} plus 999,999 ",{}"
  // items of three bytes each, as reserved.
  if (fault == Fault::kEmptyRecords) {
    constexpr int kRecords = 1000000;
    body = R"({"code":1000,"msg":[{})";
    body.reserve(body.size() + 3 * kRecords);
    for (int i = 1; i < kRecords; ++i) body += ",{}";
    body += "]}";
  }
  SetBody(std::move(body), kJsonType, fault, response);
}

void RegistrarServer::ServeUpdates(const std::filesystem::path& folder) {
  // Requests under /update/ are answered from folder and go through the same fault plan as the
  // API.
  server_->Get(R"(/update/(.+))",
               [this, folder](const httplib::Request& request, httplib::Response& response) {
                 HandleUpdateFile(folder, request, &response);
               });
}

void RegistrarServer::HandleUpdateFile(const std::filesystem::path& folder,
                                       const httplib::Request& request,
                                       httplib::Response* response) {
  const Fault fault = Arrived(request);
  std::string bytes;
  // A file that ReadUpdateFile cannot supply gets a bare 404 with no fault applied, though the
  // request is still logged.
  if (!ReadUpdateFile(folder, request.matches[1].str(), &bytes)) {
    response->status = 404;
    return;
  }
  SetBody(std::move(bytes), kFileType, fault, response);
}

RegistrarServer::Fault RegistrarServer::Arrived(const httplib::Request& request) {
  FaultPlan plan;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(request.target);
    plan = fault_plan_;
  }
  // The plan is copied under the lock and called outside it, so a slow plan does not hold up other
  // requests; without a plan every request gets kNone.
  return plan ? plan(request.target) : Fault::kNone;
}

Json::Value RegistrarServer::Dispatch(const httplib::Request& request, httplib::Response* response,
                                      Fault fault) {
  const std::string endpoint = request.matches[1];
  // The two login endpoints check their own signature and need no session. The four domain
  // endpoints need the login cookie, and any other endpoint gets 404.
  if (endpoint == "getuserpasswordkey") return PasswordKeyReply(request);
  if (endpoint == "checkpassword") return CheckPasswordReply(request, response);
  const bool known =
      endpoint == "getDomainCountByvarnelId" || endpoint == "getDomainListByvarnelId" ||
      endpoint == "getTessaroListByvarnelId" || endpoint == "getDomainInfoByvarnelId";
  if (!known) {
    response->status = 404;
    return Reply(kUnknownEndpoint, "接口不存在。");
  }
  const std::string account = LoggedInAccount(request);
  if (account.empty()) return Reply(kNotLoggedIn, "尚未登录，请重新登录。");
  if (endpoint == "getDomainCountByvarnelId") return DomainCountReply(account, request);
  if (endpoint == "getDomainInfoByvarnelId") return DomainInfoReply(account, request);
  // getTessaroListByvarnelId shares the list query but delivers only ids and change times.
  return DomainListReply(account, request, endpoint == "getTessaroListByvarnelId", fault);
}

std::string RegistrarServer::SignedAccount(const httplib::Request& request, Json::Value* error) {
  const std::string sid = request.get_param_value("varnelId");
  const std::string time = request.get_param_value("time");
  const std::string md5key = request.get_param_value("md5key");
  // The checks run in order: parameters, the signature over time and varnelId, freshness, then the
  // account. The first failure sets *error and returns empty.
  if (sid.empty() || !IsDigits(time) || md5key.empty()) {
    *error = Reply(kBadParameter, "参数错误。");
    return {};
  }
  if (md5key != RegistrarApi::Signature(time, sid)) {
    *error = Reply(kBadSignature, "签名校验失败。");
    return {};
  }
  // Example: with a time_window count of 300, a time 301 seconds before or after Now() is stale;
  // IsDigits already bounded time, so std::stoll cannot throw.
  if (std::llabs(Now() - std::stoll(time)) > options_.time_window.count()) {
    *error = Reply(kStaleRequest, "请求时间无效，请检查电脑的时间设置。");
    return {};
  }
  // varnelId arrives scrambled, and an unscramble that yields nothing counts as bad credentials.
  const std::string varnel_id = RegistrarApi::UnscrambleText(sid);
  std::string password;
  if (varnel_id.empty() || !AccountPassword(varnel_id, &password)) {
    *error = Reply(kBadCredentials, "禾鸥ID或密码错误。");
    return {};
  }
  return varnel_id;
}

Json::Value RegistrarServer::PasswordKeyReply(const httplib::Request& request) {
  Json::Value error;
  const std::string varnel_id = SignedAccount(request, &error);
  if (varnel_id.empty()) return error;
  const std::string key = RandomHex(16);
  // Keys per account are kept oldest first. At kMaxOutstandingKeys the oldest is dropped, so a
  // ninth request invalidates the first key.
  std::vector<PasswordKey>& keys = password_keys_[varnel_id];
  if (keys.size() == kMaxOutstandingKeys) keys.erase(keys.begin());
  keys.push_back({key, Now()});
  Json::Value reply = Reply(kSuccess, "");
  reply["data"] = key;
  return reply;
}

Json::Value RegistrarServer::CheckPasswordReply(const httplib::Request& request,
                                                httplib::Response* response) {
  Json::Value error;
  const std::string varnel_id = SignedAccount(request, &error);
  if (varnel_id.empty()) return error;
  std::vector<PasswordKey>& keys = password_keys_[varnel_id];
  // Keys older than the time window are dropped first; if none remain, the client must fetch a new
  // key.
  std::erase_if(keys, [this](const PasswordKey& key) {
    return Now() - key.issued > options_.time_window.count();
  });
  if (keys.empty()) return Reply(kBadPasswordKey, "密码密钥已失效，请重新登录。");
  std::string password;
  // SignedAccount has already found the account, so this lookup's result is not checked again.
  AccountPassword(varnel_id, &password);
  const std::string proof = request.get_param_value("password");
  // The proof may match any outstanding key, so a client that fetched several keys can use any of
  // them.
  const auto match = std::find_if(keys.begin(), keys.end(), [&](const PasswordKey& key) {
    return proof == RegistrarApi::PasswordProof(password, key.key);
  });
  if (match == keys.end()) {
    keys.clear();  // a wrong password spends every key of the account
    return Reply(kBadCredentials, "禾鸥ID或密码错误。");
  }
  keys.erase(match);  // a key proves one password check only
  // The token becomes both the cookie value and the key into sessions_ that LoggedInAccount reads.
  const std::string token = RandomHex(32);
  sessions_[token] = varnel_id;
  response->set_header("Set-Cookie",
                       std::string(kLoginCookie) + "=" + token + "; Path=/; HttpOnly");
  return Reply(kSuccess, "登录成功");
}

std::string RegistrarServer::LoggedInAccount(const httplib::Request& request) const {
  // A missing cookie or an unknown token yields an empty account, which Dispatch treats as not
  // logged in.
  const std::string token = CookieValue(request.get_header_value("Cookie"), kLoginCookie);
  const auto session = sessions_.find(token);
  return session == sessions_.end() ? std::string() : session->second;
}

Json::Value RegistrarServer::DomainCountReply(const std::string& account,
                                              const httplib::Request& request) {
  int page_size = 0;
  if (!IntParam(request, "pageSize", 1, kMaxPageSize, &page_size)) {
    return Reply(kBadParameter, "参数错误。");
  }
  Statement count(db_, "SELECT count(*) FROM domains WHERE varnel_id = ?;");
  count.Bind(1, account).Step();
  Statement updated(db_, "SELECT update_time FROM accounts WHERE varnel_id = ?;");
  updated.Bind(1, account).Step();
  const std::int64_t domains = count.Int(0);
  Json::Value reply = Reply(kSuccess, "");
  reply["msg"] = Json::Value(Json::objectValue);
  // The page count rounds up: 25 domains with pageSize 10 give (25 + 9) / 10 = 3 pages, and no
  // domains give 0.
  reply["msg"]["PageCount"] = static_cast<Json::Int64>((domains + page_size - 1) / page_size);
  reply["msg"]["DomainCount"] = static_cast<Json::Int64>(domains);
  reply["msg"]["UpdateTime"] = FormatTime(updated.Int(0));
  return reply;
}

Json::Value RegistrarServer::DomainListReply(const std::string& account,
                                             const httplib::Request& request, bool names_only,
                                             Fault fault) {
  int page_num = 0;
  int page_size = 0;
  if (!IntParam(request, "pageNum", 1, 1 << 30, &page_num) ||
      !IntParam(request, "pageSize", 1, kMaxPageSize, &page_size)) {
    return Reply(kBadParameter, "参数错误。");
  }
  Statement rows(db_,
                 "SELECT domain_id, record, sys_update_time FROM domains WHERE varnel_id = ?"
                 " ORDER BY domain_id LIMIT ? OFFSET ?;");
  // kPageOneForEveryPage answers any page number with the first page.
  if (fault == Fault::kPageOneForEveryPage) page_num = 1;
  // Computed in 64 bits, since a pageNum of up to 2^30 times a pageSize of up to 1000 can exceed
  // int. Example: page 3 of size 10 starts at offset 20.
  std::int64_t offset = static_cast<std::int64_t>(page_num - 1) * page_size;
  // With kPagesOverlap, page 2 of size 10 starts at 9 and page 3 at 18, so each page repeats the
  // last record of the page before.
  if (fault == Fault::kPagesOverlap) offset -= page_num - 1;
  rows.Bind(1, account).Bind(2, std::int64_t{page_size});
  rows.Bind(3, offset);
  Json::Value reply = Reply(kSuccess, "");
  reply["msg"] = Json::Value(Json::arrayValue);
  while (rows.Step()) {
    Json::Value record = ApiRecord(rows.Int(0), rows.Text(1), rows.Int(2));
    if (names_only) {
      Json::Value entry;
      entry["DomainId"] = record["DomainId"];
      entry["SysUpdateTime"] = record["SysUpdateTime"];
      record = entry;
    }
    reply["msg"].append(record);
  }
  return reply;
}

Json::Value RegistrarServer::DomainInfoReply(const std::string& account,
                                             const httplib::Request& request) {
  std::vector<std::string> ids;
  std::istringstream list(request.get_param_value("domainId"));
  // Example: "5,7" asks for domains 5 and 7. An empty list, more than kMaxDetailIds ids or any
  // non-digit id fails the whole request.
  for (std::string id; std::getline(list, id, ',');) ids.push_back(id);
  const bool valid =
      !ids.empty() && ids.size() <= kMaxDetailIds && std::all_of(ids.begin(), ids.end(), IsDigits);
  if (!valid) return Reply(kBadParameter, "参数错误。");
  Json::Value reply = Reply(kSuccess, "");
  reply["msg"] = Json::Value(Json::arrayValue);
  for (const std::string& id : ids) {
    Statement row(db_,
                  "SELECT domain_id, record, sys_update_time FROM domains"
                  " WHERE domain_id = ? AND varnel_id = ?;");
    // Ids that are not found or belong to another account are left out silently, so the reply can
    // be shorter than the request; its order follows the request.
    if (row.Bind(1, static_cast<std::int64_t>(std::stoll(id))).Bind(2, account).Step()) {
      reply["msg"].append(ApiRecord(row.Int(0), row.Text(1), row.Int(2)));
    }
  }
  return reply;
}

// Runs the SQL without a result callback and reports only whether it succeeded.
bool RegistrarServer::Exec(const std::string& sql) {
  return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::int64_t RegistrarServer::NextTime(std::int64_t previous) const {
  // Example: if the previous time equals Now(), the result is Now() + 1, so two changes within one
  // second still get distinct, increasing times.
  return std::max(Now(), previous + 1);
}

void RegistrarServer::RaiseUpdateTime(const std::string& varnel_id) {
  Statement current(db_, "SELECT update_time FROM accounts WHERE varnel_id = ?;");
  // An unknown account is left alone.
  if (!current.Bind(1, varnel_id).Step()) return;
  Statement(db_, "UPDATE accounts SET update_time = ? WHERE varnel_id = ?;")
      .Bind(1, NextTime(current.Int(0)))
      .Bind(2, varnel_id)
      .Run();
}

bool RegistrarServer::AccountPassword(const std::string& varnel_id, std::string* password) {
  Statement row(db_, "SELECT password FROM accounts WHERE varnel_id = ?;");
  if (!row.Bind(1, varnel_id).Step()) return false;
  *password = row.Text(0);
  return true;
}

void RegistrarServer::PutAccountLocked(const std::string& varnel_id, const std::string& password) {
  // For a known id only the password changes; update_time keeps its value.
  Statement(db_,
            "INSERT INTO accounts VALUES(?, ?, 0)"
            " ON CONFLICT(varnel_id) DO UPDATE SET password = excluded.password;")
      .Bind(1, varnel_id)
      .Bind(2, password)
      .Run();
}

std::int64_t RegistrarServer::PutDomainLocked(const std::string& varnel_id,
                                              const Json::Value& record) {
  // The id comes from DomainId when it is a digit string or an integer. Otherwise it is one past
  // the largest stored id, which is 1 in an empty table.
  std::int64_t domain_id = 0;
  const Json::Value& given = record["DomainId"];
  if (given.isString() && IsDigits(given.asString())) {
    domain_id = std::stoll(given.asString());
  } else if (given.isIntegral()) {
    domain_id = given.asInt64();
  } else {
    Statement next(db_, "SELECT coalesce(max(domain_id), 0) + 1 FROM domains;");
    next.Step();
    domain_id = next.Int(0);
  }
  Statement previous(db_, "SELECT sys_update_time, varnel_id FROM domains WHERE domain_id = ?;");
  const bool existed = previous.Bind(1, domain_id).Step();
  const std::int64_t previous_time = existed ? previous.Int(0) : 0;
  // When the domain moves between accounts, the previous owner is queued in moved_from_ so the
  // caller raises its update time.
  if (existed && previous.Text(1) != varnel_id) moved_from_.push_back(previous.Text(1));
  // The replaced row's sys_update_time stays strictly above the previous one through NextTime.
  Statement(db_, "INSERT OR REPLACE INTO domains VALUES(?, ?, ?, ?);")
      .Bind(1, domain_id)
      .Bind(2, varnel_id)
      .Bind(3, StoredRecord(record))
      .Bind(4, NextTime(previous_time))
      .Run();
  return domain_id;
}

}  // namespace tessaro::registrar
