/*
 * Wraps one IPv4 TCP descriptor with deadline-bound connect and receive. Callers Resolve an
 * endpoint, Open, optionally SetTimeouts, then Connect, Send and Receive. Connect makes the socket
 * non-blocking only for the connect, so Send and Receive run blocking. Both waits go through
 * WaitFor, which polls in slices no longer than the time left or the stored receive time-out.
 */
#include "platform/TcpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tessaro {
namespace {

timeval ToTimeval(std::chrono::milliseconds ms) {
  timeval value{};
  // 1500 ms gives tv_sec 1 and tv_usec 500000.
  value.tv_sec = static_cast<time_t>(ms.count() / 1000);
  value.tv_usec = static_cast<suseconds_t>((ms.count() % 1000) * 1000);
  return value;
}

bool SetBlocking(int fd, bool blocking) {
  const int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0) return false;
  return fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) == 0;
}

sockaddr_in ToSockaddr(const Ipv4Endpoint& endpoint) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(endpoint.port);
  // Endpoint fields are in host byte order and are converted to network order here.
  address.sin_addr.s_addr = htonl(endpoint.address);
  return address;
}

}  // namespace

TcpSocket::~TcpSocket() { Close(); }

bool TcpSocket::Resolve(const std::string& host, std::uint16_t port, bool dotted,
                        Ipv4Endpoint* endpoint) {
  endpoint->port = port;
  if (dotted) {
    in_addr address{};
    if (inet_pton(AF_INET, host.c_str(), &address) != 1) return false;
    endpoint->address = ntohl(address.s_addr);
    return true;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // An empty host is refused before the lookup; only the first IPv4 result is taken.
  if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return false;
  endpoint->address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(found);
  return true;
}

bool TcpSocket::Open() {
  Close();
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  return fd_ >= 0;
}

bool TcpSocket::SetTimeouts(std::chrono::milliseconds send, std::chrono::milliseconds receive) {
  const timeval send_value = ToTimeval(send);
  const timeval receive_value = ToTimeval(receive);
  // Kept for Receive's own poll limit, since poll does not honour SO_RCVTIMEO.
  receive_timeout_ = receive;
  return setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &send_value, sizeof(send_value)) == 0 &&
         setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &receive_value, sizeof(receive_value)) == 0;
}

bool TcpSocket::Connect(const Ipv4Endpoint& endpoint, Deadline deadline) {
  const sockaddr_in address = ToSockaddr(endpoint);
  if (!SetBlocking(fd_, false)) return false;
  bool connected = connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  if (!connected && errno == EINPROGRESS &&
      WaitFor(POLLOUT, std::chrono::milliseconds::max(), deadline)) {
    int error = 0;
    socklen_t length = sizeof(error);
    connected = getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
  }
  // SetBlocking is evaluated first, so the socket returns to blocking mode whether or not the
  // connect succeeded.
  return SetBlocking(fd_, true) && connected;
}

bool TcpSocket::Send(std::string_view bytes) {
  // MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE; a partial send
  // counts as failure.
  const ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  return sent >= 0 && static_cast<std::size_t>(sent) == bytes.size();
}

long TcpSocket::Receive(char* buffer, std::size_t size, Deadline deadline) {
  const auto most =
      receive_timeout_.count() > 0 ? receive_timeout_ : std::chrono::milliseconds::max();
  if (!WaitFor(POLLIN, most, deadline)) return -1;
  const ssize_t count = recv(fd_, buffer, size, 0);
  return count < 0 ? -1 : static_cast<long>(count);
}

void TcpSocket::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool TcpSocket::WaitFor(short events, std::chrono::milliseconds most, Deadline deadline) {
  using std::chrono::milliseconds;
  for (;;) {
    // Rounding up keeps a remainder under a millisecond from becoming a zero poll: 0.4 ms left
    // polls for 1 ms.
    const auto left = std::chrono::ceil<milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left <= milliseconds::zero()) return false;
    const auto wait = std::min(left, most);
    pollfd entry{fd_, events, 0};
    // poll takes an int, so a wait of milliseconds::max() is capped at 1 << 30 ms and the loop
    // recomputes what is left.
    const int ready = poll(&entry, 1, static_cast<int>(std::min<long long>(wait.count(), 1 << 30)));
    if (ready > 0) return true;
    // When the wait was cut to the deadline instead, the next pass finds no time left and returns
    // false.
    if (ready == 0 && wait == most) return false;  // the receive time-out ran out
    // EINTR retries with the time remaining.
    if (ready < 0 && errno != EINTR) return false;
  }
}

}  // namespace tessaro
