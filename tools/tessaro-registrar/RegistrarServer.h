#pragma once

#include <json/value.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ListenThread.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace tessaro::registrar {

// A reference implementation of the registrar's client API under /clientapi/, as a registrar
// would deploy it: accounts and their domains in SQLite, signed password endpoints with a time
// window, a fresh single-use password key per request (a few may be outstanding), a login cookie
// that selects the account for the four domain endpoints, paging, an UpdateTime per account and a
// SysUpdateTime per domain, both "%Y-%m-%d %H:%M:%S" local time and strictly rising with every
// change.
class RegistrarServer {
 public:
  struct Options {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: any free port
    std::string database = ":memory:";
    std::chrono::seconds time_window{300};  // accepted clock difference of a signed request
  };

  // What the server does to the reply of one request (fault injection for tests): nothing,
  // an empty body, half the announced body and then a dropped connection, the payload array
  // sent as an object keyed by position, or the domain count without its UpdateTime; a list or
  // name-list page answered with page 1 whatever page was asked, or starting with the last record
  // of the page before (as when a domain was added while paging: the last records never come); a
  // payload of a
  // million empty records; a page count of 2147483647; a body that goes on with blanks for
  // 1.5 GB; details with a record of an id nobody asked for; the body one byte every 100 ms.
  enum class Fault {
    kNone,
    kEmptyBody,
    kCutHalfway,
    kObjectPayload,
    kNoUpdateTime,
    kPageOneForEveryPage,
    kPagesOverlap,
    kEmptyRecords,
    kHugePageCount,
    kEndlessBody,
    kForeignDetail,
    kTrickle
  };
  using FaultPlan = std::function<Fault(const std::string& target)>;

  explicit RegistrarServer(Options options);
  ~RegistrarServer();
  RegistrarServer(const RegistrarServer&) = delete;
  RegistrarServer& operator=(const RegistrarServer&) = delete;

  // Adds the accounts and domains of a seed document:
  // {"accounts": [{"varnelId", "password", "domains": [{"DomainId", "Tessaro", ...}]}]}.
  // Domain members are those of the API's records, served as given (texts, normally); a
  // missing DomainId gets the next free one.
  bool Seed(const Json::Value& seed, std::string* error);
  bool SeedFile(const std::string& path, std::string* error);

  // Also serves the files of an update folder under /update/ (the update host: version.txt and
  // the releases tessaro-release makes there). The fault plan applies to them too.
  void ServeUpdates(const std::filesystem::path& folder);

  // Starts serving on a thread; false when the address cannot be bound.
  bool Start();
  void Stop();
  int port() const { return port_; }
  std::string BaseUrl() const;

  // Changes as the registrar's own systems make them. Each raises the account's UpdateTime;
  // a stored domain gets a new SysUpdateTime. Seeding an existing account adds to it.
  void AddAccount(const std::string& varnel_id, const std::string& password);
  // Adds the domain to the account, or replaces the domain with that DomainId (moving it to this
  // account when another held it: both accounts' UpdateTime rise). Returns its id.
  std::int64_t PutDomain(const std::string& varnel_id, const Json::Value& record);
  bool RemoveDomain(std::int64_t domain_id);
  // The account's domains as the API delivers them, ordered by id.
  std::vector<Json::Value> Domains(const std::string& varnel_id);

  // Every request target served so far, in arrival order.
  std::vector<std::string> Requests() const;
  void SetFaultPlan(FaultPlan plan);

 private:
  struct PasswordKey {
    std::string key;
    std::int64_t issued;
  };

  void Handle(const httplib::Request& request, httplib::Response* response);
  void HandleUpdateFile(const std::filesystem::path& folder, const httplib::Request& request,
                        httplib::Response* response);
  // Records the request and returns the fault planned for it.
  Fault Arrived(const httplib::Request& request);
  Json::Value Dispatch(const httplib::Request& request, httplib::Response* response, Fault fault);
  Json::Value PasswordKeyReply(const httplib::Request& request);
  Json::Value CheckPasswordReply(const httplib::Request& request, httplib::Response* response);
  Json::Value DomainCountReply(const std::string& account, const httplib::Request& request);
  Json::Value DomainListReply(const std::string& account, const httplib::Request& request,
                              bool names_only, Fault fault);
  Json::Value DomainInfoReply(const std::string& account, const httplib::Request& request);
  // The account id of a correctly signed, timely password request; empty with *error set.
  std::string SignedAccount(const httplib::Request& request, Json::Value* error);
  std::string LoggedInAccount(const httplib::Request& request) const;

  bool Exec(const std::string& sql);
  void RaiseUpdateTime(const std::string& varnel_id);
  std::int64_t NextTime(std::int64_t previous) const;
  bool AccountPassword(const std::string& varnel_id, std::string* password);
  // Adds the account or changes its password; its update time stays.
  void PutAccountLocked(const std::string& varnel_id, const std::string& password);
  std::int64_t PutDomainLocked(const std::string& varnel_id, const Json::Value& record);

  Options options_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<httplib::Server> server_;
  ListenThread listener_;
  int port_ = 0;

  mutable std::mutex mutex_;  // guards everything below and the database
  // account id -> its outstanding keys, the newest last; several sign-ins may be under way
  std::map<std::string, std::vector<PasswordKey>> password_keys_;
  std::map<std::string, std::string> sessions_;  // login cookie value -> account id
  std::vector<std::string> requests_;
  std::vector<std::string> moved_from_;  // accounts that lost a domain to PutDomainLocked
  FaultPlan fault_plan_;
};

}  // namespace tessaro::registrar
