/*
 * Runs an HTTP server on a loopback port picked when Start is called, and serves on its own thread
 * until the destructor stops and joins it; Url builds addresses on that port.
 */
#include "LoopbackHttpServer.h"

#include <stdexcept>

namespace tessaro::test {

LoopbackHttpServer::~LoopbackHttpServer() {
  // A server that was never started has no thread, so there is nothing to stop or join.
  if (!thread_.joinable()) return;
  server_.stop();
  thread_.join();
}

void LoopbackHttpServer::Start() {
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace tessaro::test
