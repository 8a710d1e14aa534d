// Prints the round trip of one S7 read against the test server beside a raw TCP echo round trip
// of a frame of the same size on loopback, and their ratio: what the protocol and our checks
// cost over the bare socket.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "bench/BenchMain.h"
#include "s7/nodave.h"
#include "tests/s7server/S7TestServer.h"

namespace {

using Clock = std::chrono::steady_clock;
// Rounds run untimed before measuring, so that connection set-up and first-use costs stay out of
// the average.
constexpr int kWarmUp = 200;
constexpr int kRounds = 5000;
constexpr std::size_t kFrame = 31;  // a Read Var request of one item

double microseconds(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

// Connects over ISO-on-TCP and times kRounds reads of 4 bytes from DB 1 at offset 0. A failed
// connect or any failed read gives -1.
double s7ReadRoundTrip(uint16_t port) {
  const int32_t fd = openSocket(port, "127.0.0.1");
  daveInterface* di = daveNewInterface({fd, fd}, "IF1", 0, daveProtoISOTCP, 2);
  daveConnection* dc = daveNewConnection(di, 0, 0, 2);
  double result = -1;
  if (daveConnectPLC(dc) == 0) {
    uint8_t buffer[4];
    for (int i = 0; i < kWarmUp; ++i) daveReadBytes(dc, daveDB, 1, 0, 4, buffer);
    const auto start = Clock::now();
    int failures = 0;
    for (int i = 0; i < kRounds; ++i) failures += daveReadBytes(dc, daveDB, 1, 0, 4, buffer) != 0;
    result = failures == 0 ? microseconds(Clock::now() - start) / kRounds : -1;
  }
  // Freed whether or not the connect succeeded.
  daveFreeConnection(dc);
  daveFreeInterface(di);
  closeSocket(fd);
  return result;
}

// One send carries the whole frame, but TCP may return the echo in pieces, so reading loops until
// all kFrame bytes are back. A short send, an error or a closed peer gives false.
bool exchange(int fd, uint8_t* bytes) {
  if (::send(fd, bytes, kFrame, MSG_NOSIGNAL) != static_cast<ssize_t>(kFrame)) return false;
  std::size_t got = 0;
  while (got < kFrame) {
    const ssize_t n = ::recv(fd, bytes + got, kFrame - got, 0);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

double echoRoundTrip() {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose. getsockname then writes the chosen port into `at`, which the
  // client connects to.
  socklen_t len = sizeof at;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
      ::listen(listener, 1) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &len) != 0)
    return -1;
  // Serves exactly one client, echoing each complete frame until the client closes.
  std::thread echo([listener] {
    const int fd = ::accept(listener, nullptr, nullptr);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    uint8_t bytes[kFrame];
    for (;;) {
      std::size_t got = 0;
      while (got < kFrame) {
        const ssize_t n = ::recv(fd, bytes + got, kFrame - got, 0);
        if (n <= 0) {
          ::close(fd);
          return;
        }
        got += static_cast<std::size_t>(n);
      }
      if (::send(fd, bytes, kFrame, MSG_NOSIGNAL) != static_cast<ssize_t>(kFrame)) break;
    }
    ::close(fd);
  });
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  double result = -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0) {
    uint8_t bytes[kFrame] = {};
    bool ok = true;
    for (int i = 0; i < kWarmUp && ok; ++i) ok = exchange(fd, bytes);
    const auto start = Clock::now();
    // A failed exchange stops both loops and leaves the result at -1.
    for (int i = 0; i < kRounds && ok; ++i) ok = exchange(fd, bytes);
    if (ok) result = microseconds(Clock::now() - start) / kRounds;
  }
  ::close(fd);
  // Closing the client socket makes the thread's recv return 0, so the thread ends and join
  // returns.
  echo.join();
  ::close(listener);
  return result;
}

int run() {
  s7test::S7TestServer server;
  // Sixteen bytes of data at DB 1, offset 0, so every 4-byte read finds data.
  server.setBytes(s7test::S7TestServer::kDataBlocks, 1, 0, std::vector<uint8_t>(16, 0x42));
  const double s7 = s7ReadRoundTrip(server.port());
  const double echo = echoRoundTrip();
  // Either round trip failing ends the run with exit code 1 before anything is printed.
  if (s7 < 0 || echo < 0) {
    std::fprintf(stderr, "s7_roundtrip: a round trip failed\n");
    return 1;
  }
  std::printf("rounds: %d each, loopback\n", kRounds);
  std::printf("S7 read of 4 bytes (daveReadBytes vs test server): %8.2f us\n", s7);
  std::printf("raw TCP echo of %zu bytes:                          %8.2f us\n", kFrame, echo);
  std::printf("ratio S7 read / raw echo:                           %8.2f\n", s7 / echo);
  return 0;
}

}  // namespace

int main() {
  return benchMain("s7_roundtrip", run);
}
