#pragma once

#include <atomic>
#include <thread>

namespace httplib {
class Server;
}

namespace tessaro::registrar {

// Runs a bound server's listening loop on its own thread. Stop waits until the loop is really
// listening before it asks it to end: a stop that comes earlier is lost and the join would
// wait for ever.
class ListenThread {
 public:
  ListenThread() = default;
  ~ListenThread() { Stop(); }
  ListenThread(const ListenThread&) = delete;
  ListenThread& operator=(const ListenThread&) = delete;

  // Starts listening on the socket the server is bound to.
  void Start(httplib::Server* server);
  void Stop();

 private:
  httplib::Server* server_ = nullptr;
  std::thread thread_;
  std::atomic<bool> ended_{false};
};

}  // namespace tessaro::registrar
