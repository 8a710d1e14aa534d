// The socket calls of POSIX systems.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/SocketCalls.h"

namespace sockets::calls {

namespace {

// Maps the errno of a failed call to the shared outcomes.
Io errorIo(int err) {
  if (err == EINTR) return Io::interrupted;
  if (err == EAGAIN || err == EWOULDBLOCK) return Io::wouldBlock;
  // A reset, a broken pipe and an unconnected socket all count as the stream's end.
  if (err == ECONNRESET || err == EPIPE || err == ENOTCONN) return Io::closed;
  return Io::failed;
}

}  // namespace

int32_t openStream() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  if (fd == 0) {  // 0 reads as failure to the callers: move it
    // F_DUPFD_CLOEXEC takes the lowest free number from 1 up and sets close-on-exec; the
    // nonblocking flag belongs to the open file, so the copy keeps it.
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 1);
    ::close(fd);
    if (moved < 0) return -1;
    fd = moved;
  }
  // TCP_NODELAY sends small requests at once; the result of setsockopt is ignored, so a failure
  // leaves the delay on.
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

Io startConnect(int32_t fd, uint32_t address, uint16_t port) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(address);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) return Io::moved;
  // EINPROGRESS is the normal answer of a nonblocking connect, whose outcome comes when the socket
  // turns writable; any other error is final.
  return errno == EINPROGRESS ? Io::wouldBlock : Io::failed;
}

bool connectSucceeded(int32_t fd) {
  int err = 0;
  socklen_t len = sizeof err;
  // SO_ERROR holds the connect's pending error, for instance ECONNREFUSED; zero means connected.
  return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
}

Io sendSome(int32_t fd, const uint8_t* bytes, std::size_t count, std::size_t* sent) {
  // No SIGPIPE for a stream the peer closed: that is an error to report, not an end.
  const ssize_t n = ::send(fd, bytes, count, MSG_NOSIGNAL);
  if (n > 0) {
    *sent = static_cast<std::size_t>(n);
    return Io::moved;
  }
  // A send that moves 0 bytes is taken as a failure, so sendAll cannot spin on it.
  return n < 0 ? errorIo(errno) : Io::failed;
}

Io receiveSome(int32_t fd, uint8_t* into, std::size_t count, std::size_t* got) {
  // MSG_DONTWAIT keeps this one call from blocking even on a blocking socket.
  const ssize_t n = ::recv(fd, into, count, MSG_DONTWAIT);
  if (n > 0) {
    *got = static_cast<std::size_t>(n);
    return Io::moved;
  }
  // 0 bytes means the peer ended the stream.
  return n == 0 ? Io::closed : errorIo(errno);
}

Wait wait(int32_t fd, Direction direction, int ms) {
  // Only the wanted event is asked for; poll reports POLLERR and POLLHUP anyway, which makes them
  // count as ready.
  pollfd p{fd, static_cast<short>(direction == Direction::in ? POLLIN : POLLOUT), 0};
  const int n = ::poll(&p, 1, ms);
  if (n > 0) return Wait::ready;
  if (n == 0) return Wait::timedOut;
  return errno == EINTR ? Wait::interrupted : Wait::failed;
}

bool close(int32_t fd) {
  return ::close(fd) == 0;
}

Io peek(int32_t fd) {
  uint8_t byte = 0;
  // MSG_PEEK leaves the byte queued for the next receive.
  const ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  if (n > 0) return Io::moved;
  return n == 0 ? Io::closed : errorIo(errno);
}

void shutdown(int32_t fd) {
  ::shutdown(fd, SHUT_RDWR);
}

}  // namespace sockets::calls
