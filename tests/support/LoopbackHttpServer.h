#pragma once

#include <httplib.h>

#include <string>

#include "ListenThread.h"

namespace tessaro::test {

// A plain HTTP server on 127.0.0.1 and a free port, answering as each test scripts it.
// Register handlers on server() before Start().
class LoopbackHttpServer {
 public:
  LoopbackHttpServer() = default;
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  httplib::Server& server() { return server_; }
  void Start();
  std::string Url(const std::string& path) const;

 private:
  httplib::Server server_;
  registrar::ListenThread listener_;
  int port_ = 0;
};

}  // namespace tessaro::test
