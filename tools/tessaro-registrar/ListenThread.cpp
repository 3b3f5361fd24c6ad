/*
 * Runs a bound server's listening loop on its own thread; Stop waits until the loop runs, then
 * stops it and joins.
 */
#include "ListenThread.h"

#include <httplib.h>

#include <chrono>

namespace tessaro::registrar {

void ListenThread::Start(httplib::Server* server) {
  server_ = server;
  ended_ = false;
  thread_ = std::thread([this] {
    server_->listen_after_bind();
    // Lets Stop end its wait if listening failed.
    ended_ = true;
  });
}

void ListenThread::Stop() {
  if (!thread_.joinable()) return;
  while (!server_->is_running() && !ended_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  server_->stop();
  thread_.join();
}

}  // namespace tessaro::registrar
