// The platform layer's TCP streams, against a peer of the test's own on loopback: what each call
// gives for bytes, silence, a close and a shut-down stream, and that the waits keep to their
// deadlines.
#include "platform/Sockets.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ClosedPort.h"
#include "tests/support/MustFinish.h"

namespace {

using sockets::Clock;
using sockets::Result;
using sockets::Waiting;
using namespace std::chrono_literals;

constexpr uint32_t kLoopback = 0x7F000001;

// A listening socket on a free loopback port, and the far end of the one stream made to it.
class Peer {
 public:
  Peer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(kLoopback);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
        ::listen(listener_, 1) != 0)
      return;
    socklen_t len = sizeof at;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &len);
    port_ = ntohs(at.sin_port);
  }
  ~Peer() {
    if (far_ >= 0) ::close(far_);
    if (listener_ >= 0) ::close(listener_);
  }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  uint16_t port() const { return port_; }
  // The far end of the stream connectTcp made.
  bool accept() {
    far_ = ::accept(listener_, nullptr, nullptr);
    return far_ >= 0;
  }
  void send(const char* text) const { ASSERT_GT(::send(far_, text, std::strlen(text), 0), 0); }
  void close() {
    ::close(far_);
    far_ = -1;
  }
  int far() const { return far_; }

 private:
  int listener_ = -1;
  int far_ = -1;
  uint16_t port_ = 0;
};

class Sockets : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(peer.port(), 0);
    fd = mustFinish("connectTcp", [&] { return sockets::connectTcp(kLoopback, peer.port(), 5s); });
    ASSERT_GT(fd, 0);
    ASSERT_TRUE(peer.accept());
  }
  void TearDown() override {
    if (fd > 0) {
      EXPECT_TRUE(sockets::closeDescriptor(fd));
    }
  }

  Result receive(std::size_t count, Clock::duration within = 200ms) {
    got.fill(0);
    return mustFinish("receiveExactly", [&] {
      return sockets::receiveExactly(fd, got.data(), count, Clock::now() + within);
    });
  }
  // Until bytes the peer sent have come in (peek does not wait); at most a second.
  void arrived() const {
    for (int i = 0; i < 100 && sockets::peek(fd) == Waiting::nothing; ++i)
      std::this_thread::sleep_for(10ms);
  }
  std::string gotText(std::size_t count) const {
    return std::string(reinterpret_cast<const char*>(got.data()), count);
  }

  Peer peer;
  int32_t fd = -1;
  std::array<uint8_t, 16> got{};
};

TEST_F(Sockets, BytesGoBothWays) {
  const uint8_t request[] = {'p', 'i', 'n', 'g'};
  ASSERT_EQ(sockets::sendAll(fd, request, sizeof request, Clock::now() + 1s), Result::ok);
  char arrived[4] = {};
  ASSERT_EQ(::recv(peer.far(), arrived, sizeof arrived, MSG_WAITALL), 4);
  EXPECT_EQ(std::string(arrived, 4), "ping");

  // An answer in two pieces is joined.
  peer.send("po");
  peer.send("ng");
  ASSERT_EQ(receive(4, 1s), Result::ok);
  EXPECT_EQ(gotText(4), "pong");
}

TEST_F(Sockets, PeekSeesWithoutTaking) {
  EXPECT_EQ(sockets::peek(fd), Waiting::nothing);
  peer.send("x");
  arrived();
  EXPECT_EQ(sockets::peek(fd), Waiting::bytes);
  EXPECT_EQ(sockets::peek(fd), Waiting::bytes);
  ASSERT_EQ(receive(1), Result::ok);
  EXPECT_EQ(gotText(1), "x");
  EXPECT_EQ(sockets::peek(fd), Waiting::nothing);
}

TEST_F(Sockets, AClosedStreamShowsInEveryCall) {
  peer.send("ab");
  peer.close();
  // The bytes sent before the close still come; asking for more finds the close.
  ASSERT_EQ(receive(2), Result::ok);
  EXPECT_EQ(gotText(2), "ab");
  EXPECT_EQ(sockets::peek(fd), Waiting::closed);
  EXPECT_EQ(receive(1), Result::closed);
}

TEST_F(Sockets, AShutDownStreamIsClosedBothWays) {
  sockets::shutdownStream(fd);
  const uint8_t byte = 0;
  EXPECT_EQ(sockets::sendAll(fd, &byte, 1, Clock::now() + 1s), Result::closed);
  EXPECT_EQ(receive(1), Result::closed);
  EXPECT_EQ(sockets::peek(fd), Waiting::closed);
  // The far end sees the end of the stream.
  char c = 0;
  EXPECT_EQ(::recv(peer.far(), &c, 1, 0), 0);
}

TEST_F(Sockets, WaitsEndAtTheDeadline) {
  // Silence, and an answer short of what was asked.
  EXPECT_EQ(receive(1), Result::timedOut);
  peer.send("abc");
  EXPECT_EQ(receive(4), Result::timedOut);
  // A deadline already passed is a time-out even with bytes waiting.
  EXPECT_EQ(sockets::peek(fd), Waiting::nothing);
  peer.send("defg");
  arrived();
  EXPECT_EQ(sockets::receiveExactly(fd, got.data(), 1, Clock::now() - 1ms), Result::timedOut);
  const uint8_t byte = 0;
  EXPECT_EQ(sockets::sendAll(fd, &byte, 1, Clock::now() - 1ms), Result::timedOut);
}

TEST_F(Sockets, ASendThePeerDoesNotTakeEndsAtTheDeadline) {
  // The peer reads nothing: once the buffers on both sides are full, the send waits and gives up.
  std::vector<uint8_t> flood(64 << 20, 0x5A);
  EXPECT_EQ(
      mustFinish(
          "sendAll",
          [&] { return sockets::sendAll(fd, flood.data(), flood.size(), Clock::now() + 300ms); }),
      Result::timedOut);
}

TEST(SocketsOpen, AClosedPortFailsAndOnlyOpenDescriptorsClose) {
  const ClosedPort closed;
  const uint16_t port = closed.port();
  ASSERT_NE(port, 0);
  EXPECT_EQ(mustFinish("connectTcp", [&] { return sockets::connectTcp(kLoopback, port, 5s); }), -1);

  EXPECT_FALSE(sockets::closeDescriptor(0));
  EXPECT_FALSE(sockets::closeDescriptor(-1));
  const Peer peer;
  const int32_t fd = sockets::connectTcp(kLoopback, peer.port(), 5s);
  ASSERT_GT(fd, 0);
  EXPECT_TRUE(sockets::closeDescriptor(fd));
  EXPECT_FALSE(sockets::closeDescriptor(fd));
}

}  // namespace
