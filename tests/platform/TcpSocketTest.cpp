/*
 * Tests TcpSocket against a loopback FakeWhoisServer. Resolve takes dotted IPv4 text only,
 * refusing localhost and an empty host. A full WHOIS exchange must reassemble its reply through a
 * small buffer. Connecting to an unused port fails, Receive returns -1 at whichever of its
 * time-out and deadline comes first, and a closed socket refuses to send.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/TcpSocket.h"
#include "support/FakeWhoisServer.h"

namespace tessaro {
namespace {

using namespace std::chrono_literals;
using test::FakeWhoisServer;

// Turns a span into a steady_clock deadline from now; a negative span gives a deadline already
// past.
TcpSocket::Deadline In(std::chrono::milliseconds span) {
  return std::chrono::steady_clock::now() + span;
}

Ipv4Endpoint Loopback(std::uint16_t port) {
  Ipv4Endpoint endpoint;
  EXPECT_TRUE(TcpSocket::Resolve("127.0.0.1", port, true, &endpoint));
  return endpoint;
}

TEST(TcpSocketTest, ResolveTakesDottedAddressesAsTheyAre) {
  Ipv4Endpoint endpoint;
  ASSERT_TRUE(TcpSocket::Resolve("127.0.0.1", 43, true, &endpoint));
  EXPECT_EQ(endpoint.address, 0x7F000001u);
  EXPECT_EQ(endpoint.port, 43);
  EXPECT_FALSE(TcpSocket::Resolve("localhost", 43, true, &endpoint));
  EXPECT_FALSE(TcpSocket::Resolve("", 43, false, &endpoint));
}

TEST(TcpSocketTest, ExchangesWithALoopbackServer) {
  FakeWhoisServer server;
  server.SetReply("abc.org", FakeWhoisServer::Reply::Text("Domain Name: abc.org\r\n"));
  TcpSocket socket;
  ASSERT_TRUE(socket.Open());
  ASSERT_TRUE(socket.SetTimeouts(1s, 1s));
  ASSERT_TRUE(socket.Connect(Loopback(server.port()), In(5s)));
  ASSERT_TRUE(socket.Send("abc.org\r\n"));
  std::string reply;
  char buffer[8];
  // The 22-byte reply needs at least three reads through 8 bytes; the loop ends when Receive
  // returns 0 or -1.
  for (long count; (count = socket.Receive(buffer, sizeof(buffer), In(5s))) > 0;) {
    reply.append(buffer, static_cast<size_t>(count));
  }
  EXPECT_EQ(reply, "Domain Name: abc.org\r\n");
  // The server must have received the query line exactly once, CRLF included.
  EXPECT_EQ(server.Received(), std::vector<std::string>{"abc.org\r\n"});
}

TEST(TcpSocketTest, ConnectToAPortWithoutListenerFails) {
  TcpSocket socket;
  ASSERT_TRUE(socket.Open());
  EXPECT_FALSE(socket.Connect(Loopback(test::UnusedLoopbackPort()), In(5s)));
}

TEST(TcpSocketTest, ReceiveGivesUpAtTheTimeOutOrTheDeadline) {
  FakeWhoisServer server;
  server.SetDefaultReply(FakeWhoisServer::Reply::Silence());
  const struct {
    std::chrono::milliseconds receive_timeout;
    std::chrono::milliseconds deadline;
  } cases[] = {{100ms, 10s}, {10s, 100ms}, {10s, -1ms}};
  for (const auto& c : cases) {
    TcpSocket socket;
    ASSERT_TRUE(socket.Open());
    ASSERT_TRUE(socket.SetTimeouts(1s, c.receive_timeout));
    ASSERT_TRUE(socket.Connect(Loopback(server.port()), In(5s)));
    ASSERT_TRUE(socket.Send("quiet.org\r\n"));
    char buffer[16];
    EXPECT_EQ(socket.Receive(buffer, sizeof(buffer), In(c.deadline)), -1);
  }
}

TEST(TcpSocketTest, ClosedSocketRefusesWork) {
  TcpSocket socket;
  EXPECT_FALSE(socket.is_open());
  ASSERT_TRUE(socket.Open());
  socket.Close();
  EXPECT_FALSE(socket.is_open());
  EXPECT_FALSE(socket.Send("x"));
}

}  // namespace
}  // namespace tessaro
