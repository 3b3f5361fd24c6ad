#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessaro {

// An IPv4 address and port in host byte order.
struct Ipv4Endpoint {
  std::uint32_t address = 0;
  std::uint16_t port = 0;
};

// One IPv4 TCP stream socket over POSIX sockets. The descriptor is closed by Close or by the
// destructor, whichever comes first, so every path of the code that opened it releases it.
class TcpSocket {
 public:
  using Deadline = std::chrono::steady_clock::time_point;

  TcpSocket() = default;
  ~TcpSocket();
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  // The first IPv4 address of a host name (blocking lookup), or a dotted address taken as it is
  // when dotted is set. False when the lookup fails.
  static bool Resolve(const std::string& host, std::uint16_t port, bool dotted,
                      Ipv4Endpoint* endpoint);

  // Creates the socket. False on failure.
  bool Open();
  bool is_open() const { return fd_ >= 0; }
  // SO_SNDTIMEO and SO_RCVTIMEO. False when either cannot be set.
  bool SetTimeouts(std::chrono::milliseconds send, std::chrono::milliseconds receive);
  // Connects, giving up at the deadline. False on failure.
  bool Connect(const Ipv4Endpoint& endpoint, Deadline deadline);
  // Sends the bytes in one call. False unless all of them went.
  bool Send(std::string_view bytes);
  // Receives up to size bytes: the count, 0 when the peer closed, -1 on an error, on the receive
  // time-out or at the deadline.
  long Receive(char* buffer, std::size_t size, Deadline deadline);
  void Close();

 private:
  // Waits until the socket is ready for events, up to the deadline; false on time-out or error.
  bool WaitFor(short events, std::chrono::milliseconds most, Deadline deadline);

  int fd_ = -1;
  std::chrono::milliseconds receive_timeout_{0};
};

}  // namespace tessaro
