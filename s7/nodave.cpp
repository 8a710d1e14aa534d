// Our own S7 client: a small, bounded, fully checked client of exactly the operations the program
// needs (connect over ISO on TCP, read bytes). Every call ends within the interface's time-out
// whatever the peer sends (floods of frames, a trickle of bytes): every loop checks the deadline
// itself. Bytes waiting before a request are out of step, every reply is checked before its bytes
// are used, and a link that failed in a way that leaves the stream in doubt is shut down and
// fails at once from then on.
#include "s7/nodave.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "s7/s7_address.h"
#include "s7/s7_frames.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kConnectTimeout = std::chrono::seconds(5);
constexpr int32_t kDefaultTimeoutUs = 5'000'000;

struct InterfaceState : daveInterface {
  int32_t rfd = -1;
  int32_t wfd = -1;
  std::string name;
};

InterfaceState* state(daveInterface* di) {
  return static_cast<InterfaceState*>(di);
}

bool passed(Clock::time_point deadline) {
  return Clock::now() >= deadline;
}

// Milliseconds left for poll, rounded up so a wait never ends just short of the deadline.
int msLeft(Clock::time_point deadline) {
  const auto left = deadline - Clock::now();
  if (left <= Clock::duration::zero()) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return ms > 1'000'000 ? 1'000'000 : static_cast<int>(ms);
}

// Waits for `events` on fd until the deadline: 0 when ready, else a result code. A deadline
// already passed is a time-out even with bytes waiting, so a peer that keeps sending cannot hold
// a call past it.
int waitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    if (passed(deadline)) return daveErrTimeout;
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, msLeft(deadline));
    if (n > 0) return 0;  // errors and hang-ups show in the following recv or send
    if (n == 0) return daveErrTimeout;
    if (errno != EINTR) return daveErrSocket;
  }
}

int socketError(int err) {
  return (err == ECONNRESET || err == EPIPE || err == ENOTCONN) ? daveErrClosed : daveErrSocket;
}

int sendAll(int fd, s7::View bytes, Clock::time_point deadline) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    if (passed(deadline)) return daveErrTimeout;
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (const int rc = waitFor(fd, POLLOUT, deadline); rc != 0) return rc;
    } else {
      return socketError(errno);
    }
  }
  return 0;
}

// Bytes that are waiting before a request goes out answer nothing we asked: taken as its answer
// they would hand over another request's data, so the stream is out of step.
int nothingWaiting(int fd) {
  uint8_t byte = 0;
  const ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  if (n > 0) return daveErrOutOfStep;
  if (n == 0) return daveErrClosed;
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
  return socketError(errno);
}

int receiveExactly(int fd, uint8_t* into, std::size_t count, Clock::time_point deadline) {
  std::size_t got = 0;
  while (got < count) {
    if (const int rc = waitFor(fd, POLLIN, deadline); rc != 0) return rc;
    const ssize_t n = ::recv(fd, into + got, count - got, MSG_DONTWAIT);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
    } else if (n == 0) {
      return daveErrClosed;
    } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
      return socketError(errno);
    }
  }
  return 0;
}

// One frame: the TPKT header first, its length checked, then the rest. `tpdu` gets the frame
// without its TPKT header.
int receiveFrame(int fd, s7::Bytes* tpdu, Clock::time_point deadline) {
  uint8_t header[s7::kTpktHeaderLength];
  if (const int rc = receiveExactly(fd, header, sizeof header, deadline); rc != 0) return rc;
  std::size_t frameLength = 0;
  if (const int rc = s7::checkTpktHeader(header, &frameLength); rc != 0) return rc;
  tpdu->assign(frameLength - s7::kTpktHeaderLength, 0);
  return receiveExactly(fd, tpdu->data(), tpdu->size(), deadline);
}

}  // namespace

struct daveConnection {
  InterfaceState* di = nullptr;
  uint16_t remoteTsap = 0;
  uint16_t pduRef = 0;
  uint16_t pduLength = s7::kRequestedPduLength;
  bool connected = false;
  bool broken = false;

  Clock::time_point deadline() const {
    const int32_t us = di->timeout > 0 ? di->timeout : 0;
    return Clock::now() + std::chrono::microseconds(us);
  }

  uint16_t nextPduRef() {
    ++pduRef;
    if (pduRef == 0) pduRef = 1;
    return pduRef;
  }

  // Shuts the stream down; the descriptor stays the caller's to close.
  void breakLink() {
    broken = true;
    connected = false;
    ::shutdown(di->wfd, SHUT_RDWR);
    if (di->rfd != di->wfd) ::shutdown(di->rfd, SHUT_RDWR);
  }

  // Sends one request, once the stream is quiet.
  int sendRequest(s7::View request, Clock::time_point until) const {
    if (const int rc = nothingWaiting(di->rfd); rc != 0) return rc;
    return sendAll(di->wfd, request, until);
  }

  // Sends one request and gathers the S7 PDU of its answer, all before `until`.
  int exchange(s7::View request, Clock::time_point until, s7::Bytes* pdu) const {
    if (const int rc = sendRequest(request, until); rc != 0) return rc;
    s7::PduAssembler assembler(pduLength);
    s7::Bytes tpdu;
    while (!assembler.complete()) {
      if (passed(until)) return daveErrTimeout;
      if (const int rc = receiveFrame(di->rfd, &tpdu, until); rc != 0) return rc;
      if (const int rc = assembler.add(tpdu); rc != 0) return rc;
    }
    const s7::View joined = assembler.pdu();
    pdu->assign(joined.begin(), joined.end());
    return 0;
  }

  // The connection request and Setup Communication share one time-out: the call as a whole
  // ends within it.
  int connect() {
    const auto until = deadline();
    if (const int rc = sendRequest(s7::encodeConnectRequest(remoteTsap), until); rc != 0) return rc;
    s7::Bytes tpdu;
    if (const int rc = receiveFrame(di->rfd, &tpdu, until); rc != 0) return rc;
    uint8_t tpduSizeCode = 0;
    if (const int rc = s7::parseConnectConfirm(tpdu, &tpduSizeCode); rc != 0) return rc;

    const uint16_t ref = nextPduRef();
    s7::Bytes pdu;
    if (const int rc = exchange(s7::encodeSetupCommunication(ref), until, &pdu); rc != 0) return rc;
    return s7::parseSetupReply(pdu, ref, &pduLength);
  }
};

namespace s7 {

bool parseDottedQuad(const char* text, uint32_t* address) {
  if (text == nullptr) return false;
  uint32_t result = 0;
  const char* p = text;
  for (int octet = 0; octet < 4; ++octet) {
    if (octet > 0 && *p++ != '.') return false;
    int digits = 0;
    uint32_t value = 0;
    while (*p >= '0' && *p <= '9' && digits < 4) {
      value = value * 10 + static_cast<uint32_t>(*p - '0');
      ++p;
      ++digits;
    }
    if (digits == 0 || digits > 3 || value > 255) return false;
    result = (result << 8) | value;
  }
  if (*p != '\0') return false;
  *address = result;
  return true;
}

}  // namespace s7

int32_t openSocket(int32_t port, const char* peer) {
  uint32_t address = 0;
  if (port < 1 || port > 65535 || !s7::parseDottedQuad(peer, &address)) return -1;

  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  if (fd == 0) {  // 0 reads as failure to the caller: move it
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 1);
    ::close(fd);
    if (moved < 0) return -1;
    fd = moved;
  }
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);

  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  to.sin_addr.s_addr = htonl(address);
  int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  if (rc != 0 && errno == EINPROGRESS) {
    rc = waitFor(fd, POLLOUT, Clock::now() + kConnectTimeout);
    if (rc == 0) {
      int err = 0;
      socklen_t len = sizeof err;
      if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) rc = -1;
    }
  }
  if (rc != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int closeSocket(int32_t fd) {
  if (fd <= 0) return -1;
  return ::close(fd) == 0 ? 0 : -1;
}

daveInterface* daveNewInterface(daveFileDescriptors fds, const char* name, int /*localMPI*/,
                                int protocol, int /*speed*/) {
  if (protocol != daveProtoISOTCP || fds.rfd <= 0 || fds.wfd <= 0) return nullptr;
  auto* di = new InterfaceState;
  di->timeout = kDefaultTimeoutUs;
  di->rfd = fds.rfd;
  di->wfd = fds.wfd;
  if (name != nullptr) di->name = name;
  return di;
}

daveConnection* daveNewConnection(daveInterface* di, int /*mpi*/, int rack, int slot) {
  if (di == nullptr || rack < 0 || rack > 7 || slot < 0 || slot > 31) return nullptr;
  auto* dc = new daveConnection;
  dc->di = state(di);
  dc->remoteTsap = static_cast<uint16_t>((s7::kConnectionTypePg << 8) | (rack * 32 + slot));
  return dc;
}

int daveConnectPLC(daveConnection* dc) {
  if (dc == nullptr) return daveErrParameter;
  if (dc->broken) return daveErrBroken;
  if (dc->connected) return daveResOK;
  const int rc = dc->connect();
  if (rc != 0) {
    dc->breakLink();
    return rc;
  }
  dc->connected = true;
  return daveResOK;
}

int daveReadBytes(daveConnection* dc, int area, int dbNumber, int start, int length, void* buffer) {
  if (dc == nullptr) return daveErrParameter;
  if (dc->broken) return daveErrBroken;
  if (!dc->connected) return daveErrNotConnected;
  const bool knownArea =
      area == daveInputs || area == daveOutputs || area == daveFlags || area == daveDB;
  const std::size_t maxLength = dc->pduLength - s7::kReadReplyOverhead;
  if (buffer == nullptr || !knownArea || dbNumber < 0 || dbNumber > 0xFFFF || start < 0 ||
      static_cast<uint32_t>(start) > s7::kMaxByteAddress || length <= 0 ||
      static_cast<std::size_t>(length) > maxLength)
    return daveErrParameter;

  const uint16_t ref = dc->nextPduRef();
  // Only data blocks have a number; the other areas are sent with 0.
  const uint16_t db = area == daveDB ? static_cast<uint16_t>(dbNumber) : 0;
  const s7::Bytes request =
      s7::encodeReadVar(ref, static_cast<uint8_t>(area), db, static_cast<uint32_t>(start),
                        static_cast<uint16_t>(length));
  s7::Bytes pdu;
  if (const int rc = dc->exchange(request, dc->deadline(), &pdu); rc != 0) {
    dc->breakLink();  // time-out, closed stream, stray bytes or broken framing: in doubt
    return rc;
  }
  s7::View data;
  const int rc = s7::parseReadReply(pdu, ref, static_cast<std::size_t>(length), &data);
  if (rc == daveErrOutOfStep) dc->breakLink();
  if (rc != 0) return rc;
  std::memcpy(buffer, data.data(), data.size());
  return daveResOK;
}

void daveFreeConnection(daveConnection* dc) {
  delete dc;
}

void daveFreeInterface(daveInterface* di) {
  delete state(di);
}

const char* daveStrerror(int code) {
  switch (code) {
    case daveResOK:
      return "ok";
    case daveResItemOutOfRange:
      return "address out of range";
    case daveResItemNotAvailable:
      return "object does not exist";
    case daveResContextNotSupported:
      return "not allowed by the controller (enable PUT/GET access)";
    case daveErrParameter:
      return "bad argument";
    case daveErrNotConnected:
      return "not connected";
    case daveErrBroken:
      return "link broken by an earlier failure";
    case daveErrTimeout:
      return "no answer in time";
    case daveErrClosed:
      return "connection closed by the controller";
    case daveErrRefused:
      return "connection refused by the controller";
    case daveErrMalformed:
      return "malformed reply";
    case daveErrOutOfStep:
      return "reply to another request";
    case daveErrSocket:
      return "socket error";
    default:
      return code > 0 ? "error reported by the controller" : "unknown error";
  }
}

bool daveLinkBroken(const daveConnection* dc) {
  return dc == nullptr || dc->broken;
}
