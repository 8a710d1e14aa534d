// The socket calls of Windows, through Winsock 2. A socket handle travels as a 32-bit
// descriptor (see platform/Sockets.h); waits use select, which also reports a failed connect.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <winsock2.h>
// After winsock2.h, which it needs.
#include <ws2tcpip.h>

#include <climits>

#include "platform/SocketCalls.h"

namespace sockets::calls {

namespace {

SOCKET handle(int32_t fd) {
  return static_cast<SOCKET>(static_cast<uint32_t>(fd));
}

// Winsock is started once, on the first open, and left running until the process ends.
bool winsockStarted() {
  static const bool started = [] {
    WSADATA data{};
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

Io errorIo(int err) {
  if (err == WSAEINTR) return Io::interrupted;
  if (err == WSAEWOULDBLOCK) return Io::wouldBlock;
  if (err == WSAECONNRESET || err == WSAECONNABORTED || err == WSAESHUTDOWN || err == WSAENOTCONN)
    return Io::closed;
  return Io::failed;
}

int chunk(std::size_t count) {
  return count > INT_MAX ? INT_MAX : static_cast<int>(count);
}

Io outcome(int n, std::size_t* count) {
  if (n > 0) {
    *count = static_cast<std::size_t>(n);
    return Io::moved;
  }
  return n == 0 ? Io::closed : errorIo(WSAGetLastError());
}

// Ready within `ms`: readable, or writable; a connect that failed shows in the exception set.
Wait select(SOCKET s, Direction direction, int ms) {
  fd_set ready;
  fd_set failed;
  FD_ZERO(&ready);
  FD_ZERO(&failed);
  FD_SET(s, &ready);
  FD_SET(s, &failed);
  timeval within{ms / 1000, (ms % 1000) * 1000};
  const bool in = direction == Direction::in;
  const int n =
      ::select(0, in ? &ready : nullptr, in ? nullptr : &ready, in ? nullptr : &failed, &within);
  if (n > 0) return Wait::ready;
  if (n == 0) return Wait::timedOut;
  return WSAGetLastError() == WSAEINTR ? Wait::interrupted : Wait::failed;
}

}  // namespace

int32_t openStream() {
  if (!winsockStarted()) return -1;
  const SOCKET s =
      WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (s == INVALID_SOCKET) return -1;
  u_long nonBlocking = 1;
  if (s == 0 || s > static_cast<SOCKET>(INT32_MAX) ||
      ::ioctlsocket(s, FIONBIO, &nonBlocking) != 0) {
    ::closesocket(s);
    return -1;
  }
  const BOOL one = TRUE;
  ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
  return static_cast<int32_t>(s);
}

Io startConnect(int32_t fd, uint32_t address, uint16_t port) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(address);
  if (::connect(handle(fd), reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0)
    return Io::moved;
  return WSAGetLastError() == WSAEWOULDBLOCK ? Io::wouldBlock : Io::failed;
}

bool connectSucceeded(int32_t fd) {
  int err = 0;
  int len = sizeof err;
  return ::getsockopt(handle(fd), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&err), &len) == 0 &&
         err == 0;
}

Io sendSome(int32_t fd, const uint8_t* bytes, std::size_t count, std::size_t* sent) {
  const int n = ::send(handle(fd), reinterpret_cast<const char*>(bytes), chunk(count), 0);
  return n == 0 ? Io::failed : outcome(n, sent);
}

// Only after select found the socket readable, so that a blocking socket does not block either.
Io receiveSome(int32_t fd, uint8_t* into, std::size_t count, std::size_t* got) {
  if (select(handle(fd), Direction::in, 0) != Wait::ready) return Io::wouldBlock;
  return outcome(::recv(handle(fd), reinterpret_cast<char*>(into), chunk(count), 0), got);
}

Wait wait(int32_t fd, Direction direction, int ms) {
  return select(handle(fd), direction, ms);
}

Io peek(int32_t fd) {
  char byte = 0;
  if (select(handle(fd), Direction::in, 0) != Wait::ready) return Io::wouldBlock;
  std::size_t got = 0;
  return outcome(::recv(handle(fd), &byte, 1, MSG_PEEK), &got);
}

void shutdown(int32_t fd) {
  ::shutdown(handle(fd), SD_BOTH);
}

bool close(int32_t fd) {
  return ::closesocket(handle(fd)) == 0;
}

}  // namespace sockets::calls
