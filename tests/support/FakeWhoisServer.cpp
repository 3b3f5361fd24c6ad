#include "support/FakeWhoisServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace tessaro::test {
namespace {

// No wait lasts longer than this, so every thread sees stopping_ within about 20 ms.
constexpr int kPollMs = 20;
// A client that never sends a newline is answered after 5 seconds, based on whatever it sent.
constexpr auto kRequestTimeout = std::chrono::seconds(5);
constexpr std::size_t kOversizeBlock = 64 * 1024;

// The zeroed port lets the kernel choose one, and getsockname reads the chosen port back.
int MakeLoopbackListener(std::uint16_t* port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(fd, 64) != 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  *port = ntohs(address.sin_port);
  return fd;
}

// True when the descriptor becomes readable within one poll interval.
bool Readable(int fd) {
  pollfd entry{fd, POLLIN, 0};
  return poll(&entry, 1, kPollMs) > 0;
}

std::string StripLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

std::string OversizeFiller() {
  const std::string line = "% this line only pads a reply that is far too long to be true\r\n";
  std::string block;
  while (block.size() + line.size() <= kOversizeBlock) block += line;
  return block;
}

}  // namespace

FakeWhoisServer::Reply FakeWhoisServer::Reply::Text(std::string bytes) {
  Reply reply;
  reply.chunks = {std::move(bytes)};
  return reply;
}

FakeWhoisServer::Reply FakeWhoisServer::Reply::Silence() {
  Reply reply;
  reply.kind = Kind::kSilence;
  return reply;
}

FakeWhoisServer::Reply FakeWhoisServer::Reply::CloseAtOnce() {
  Reply reply;
  reply.kind = Kind::kCloseAtOnce;
  return reply;
}

FakeWhoisServer::Reply FakeWhoisServer::Reply::Trickle(std::vector<std::string> chunks,
                                                       std::chrono::milliseconds pause,
                                                       bool repeat) {
  Reply reply;
  reply.kind = Kind::kTrickle;
  reply.chunks = std::move(chunks);
  reply.pause = pause;
  reply.repeat = repeat;
  return reply;
}

FakeWhoisServer::Reply FakeWhoisServer::Reply::Oversize(const std::string& domain,
                                                        std::size_t size) {
  Reply reply;
  reply.kind = Kind::kOversize;
  // A short, plausible header comes first; SendOversize follows it with filler until size bytes
  // have been sent.
  reply.chunks = {"   Domain Name: " + domain + "\r\n   Registrar: Example Registrar, Inc.\r\n"};
  reply.size = size;
  return reply;
}

// Used for every query that has no reply set with SetReply.
FakeWhoisServer::FakeWhoisServer() : default_reply_(Reply::Text("No match for domain.\r\n")) {
  listen_fd_ = MakeLoopbackListener(&port_);
  accept_thread_ = std::thread([this] { AcceptLoop(); });
}

FakeWhoisServer::~FakeWhoisServer() {
  // Setting stopping_ ends AcceptLoop within one poll interval. Joining it before taking the lock
  // means no new serving thread can appear during shutdown.
  stopping_ = true;
  accept_thread_.join();
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    // shutdown, not close, wakes the recv and send calls of the serving threads, while each
    // descriptor stays owned by Serve, which closes it.
    for (int fd : open_fds_) shutdown(fd, SHUT_RDWR);
    threads.swap(threads_);
  }
  // The threads are joined outside the lock because Serve takes mutex_ before it returns.
  for (std::thread& thread : threads) thread.join();
  close(listen_fd_);
}

std::string FakeWhoisServer::Address() const { return "127.0.0.1:" + std::to_string(port_); }

void FakeWhoisServer::SetReply(const std::string& query, Reply reply) {
  std::lock_guard lock(mutex_);
  replies_[query] = std::move(reply);
}

void FakeWhoisServer::SetDefaultReply(Reply reply) {
  std::lock_guard lock(mutex_);
  default_reply_ = std::move(reply);
}

void FakeWhoisServer::SetRefusal(Reply refusal, int period) {
  std::lock_guard lock(mutex_);
  refusal_ = std::move(refusal);
  refusal_period_ = period;
  // Resetting the count refuses the first request after this call, because 0 % period is 0. With a
  // period of 3, requests 1, 4 and 7 are refused.
  requests_since_refusal_set_ = 0;
}

void FakeWhoisServer::SetMinimumInterval(Reply refusal, std::chrono::milliseconds interval) {
  std::lock_guard lock(mutex_);
  refusal_ = std::move(refusal);
  minimum_interval_ = interval;
  // Resetting to the clock's epoch lets the first request after this call be answered.
  last_answer_ = {};
}

std::vector<std::string> FakeWhoisServer::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

int FakeWhoisServer::Connections() const {
  std::lock_guard lock(mutex_);
  return connections_;
}

bool FakeWhoisServer::WaitForConnections(int count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // AcceptLoop notifies accepted_ after each count, and the predicate is checked again on every
  // wake-up.
  return accepted_.wait_for(lock, timeout, [&] { return connections_ >= count; });
}

std::size_t FakeWhoisServer::BytesSent() const { return bytes_sent_.load(); }

void FakeWhoisServer::AcceptLoop() {
  while (!Stopping()) {
    // accept is called only after poll reports a pending connection, so it does not block and the
    // loop can still see stopping_.
    if (!Readable(listen_fd_)) continue;
    const int fd = accept(listen_fd_, nullptr, nullptr);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    ++connections_;
    open_fds_.push_back(fd);
    // The descriptor is listed and the thread is stored under the same lock, so the find in Serve
    // always finds the descriptor.
    threads_.emplace_back([this, fd] { Serve(fd); });
    accepted_.notify_all();
  }
}

void FakeWhoisServer::Serve(int fd) {
  Respond(fd, ReplyFor(ReadRequest(fd)));
  {
    std::lock_guard lock(mutex_);
    open_fds_.erase(std::find(open_fds_.begin(), open_fds_.end(), fd));
  }
  // The descriptor is closed only after it leaves open_fds_, so the destructor never shuts down a
  // number the system has reused.
  close(fd);
}

void FakeWhoisServer::Respond(int fd, const Reply& reply) {
  switch (reply.kind) {
    case Reply::Kind::kText:
      SendAll(fd, reply.chunks.front());
      return;
    case Reply::Kind::kSilence:
      WaitForClientToLeave(fd);
      return;
    case Reply::Kind::kCloseAtOnce:
      return;
    case Reply::Kind::kTrickle:
      // The pause comes before every chunk, including the first. With repeat set, the chunks go
      // out again and again until a send fails or the server stops.
      do {
        for (const std::string& chunk : reply.chunks) {
          std::this_thread::sleep_for(reply.pause);
          if (Stopping() || !SendAll(fd, chunk)) return;
        }
      } while (reply.repeat);
      return;
    case Reply::Kind::kOversize:
      SendOversize(fd, reply);
      return;
  }
}

std::string FakeWhoisServer::ReadRequest(int fd) {
  std::string request;
  const auto give_up = std::chrono::steady_clock::now() + kRequestTimeout;
  // Stops at a newline, at peer close or error, at the timeout or on stop. A partial or empty
  // request is still recorded and answered.
  while (!Stopping() && std::chrono::steady_clock::now() < give_up &&
         request.find('\n') == std::string::npos) {
    if (!Readable(fd)) continue;
    char buffer[512];
    const ssize_t count = recv(fd, buffer, sizeof(buffer), 0);
    if (count <= 0) break;
    request.append(buffer, static_cast<std::size_t>(count));
  }
  std::lock_guard lock(mutex_);
  received_.push_back(request);
  return request;
}

FakeWhoisServer::Reply FakeWhoisServer::ReplyFor(const std::string& request) {
  std::lock_guard lock(mutex_);
  // The post-increment counts every request, including refused ones.
  if (refusal_period_ > 0 && requests_since_refusal_set_++ % refusal_period_ == 0) return refusal_;
  if (minimum_interval_.count() > 0) {
    const auto now = std::chrono::steady_clock::now();
    // Refused requests do not move last_answer_. With an interval of 100 ms, requests at 0, 40 and
    // 110 ms are answered, refused and answered.
    if (now - last_answer_ < minimum_interval_) return refusal_;
    last_answer_ = now;
  }
  const auto it = replies_.find(StripLineEnd(request));
  // Returns a copy, so the serving thread keeps using the reply after the lock is released.
  return it == replies_.end() ? default_reply_ : it->second;
}

bool FakeWhoisServer::SendAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed client into an error instead of a SIGPIPE that would
    // end the test process.
    const ssize_t count = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (count <= 0 || Stopping()) return false;
    done += static_cast<std::size_t>(count);
    bytes_sent_ += static_cast<std::size_t>(count);
  }
  return true;
}

void FakeWhoisServer::SendOversize(int fd, const Reply& reply) {
  static const std::string filler = OversizeFiller();
  std::size_t left = reply.size;
  std::string block = reply.chunks.front();
  while (left > 0) {
    // Cuts the block to what is left. For example, with a size of 100 and a 70-byte header, 70
    // bytes go out, then 30 bytes of filler.
    block.resize(std::min(block.size(), left));
    if (!SendAll(fd, block)) return;
    left -= block.size();
    block = filler;
  }
}

// Reads and discards input until the client closes, an error occurs or the server stops.
void FakeWhoisServer::WaitForClientToLeave(int fd) {
  while (!Stopping()) {
    if (!Readable(fd)) continue;
    char buffer[256];
    if (recv(fd, buffer, sizeof(buffer), 0) <= 0) return;
  }
}

std::uint16_t UnusedLoopbackPort() {
  std::uint16_t port = 0;
  // The listener is closed at once, so at this point nothing is listening on the returned port.
  close(MakeLoopbackListener(&port));
  return port;
}

}  // namespace tessaro::test
