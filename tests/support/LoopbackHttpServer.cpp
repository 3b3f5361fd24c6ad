#include "support/LoopbackHttpServer.h"

#include <stdexcept>

namespace tessaro::test {

void LoopbackHttpServer::Start() {
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
  listener_.Start(&server_);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace tessaro::test
