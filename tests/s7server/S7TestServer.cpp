/*
 * Runs a loopback server that speaks S7 over ISO on TCP, for tests. The constructor binds a socket
 * and starts an accept thread. Each accepted connection gets a Session whose own thread runs
 * serve: the first frame is handled as a COTP connect request, and every later frame as a DT
 * carrying an S7 job, which goes to the setup or read handler. Behaviour, memory, recordings,
 * counters and stopping_ are all shared and guarded by mutex_, and changed_ is signalled on stop
 * and on each session end. A self-pipe lets the destructor wake every blocking poll at once.
 */
#include "tests/s7server/S7TestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "s7/s7_frames.h"

namespace s7test {

namespace {

using s7::get16;
using s7::get24;
using s7::put16;
using Bytes = std::vector<uint8_t>;
using View = std::span<const uint8_t>;

// The server's own reading of the protocol, written apart from the client's encoder so that a
// mistake there shows up here.
constexpr std::size_t kTpkt = 4;             // version 3, reserved, length (2)
// readFrame rejects any TPKT length above this, so a larger client frame logs "bad TPKT header"
// and ends the session.
constexpr std::size_t kMaxFrame = 4 + 1024;  // TPDU size 1024 as asked
constexpr std::size_t kDtHeader = 3;         // LI 2, 0xF0, EOT | number
// A job header is 10 bytes; an ack adds errorClass and errorCode at offsets 10 and 11.
constexpr std::size_t kJobHeader = 10;
constexpr std::size_t kAckHeader = 12;
// onRead accepts a parameter block of exactly 2 + kReadItem bytes, so only single-item reads get
// through.
constexpr std::size_t kReadItem = 12;

// Always yields four digits from the low 16 bits, with higher bits dropped; for example, 0xF0
// becomes "0x00f0".
std::string hex(unsigned v) {
  static const char digits[] = "0123456789abcdef";
  std::string s = "0x";
  for (int shift = 12; shift >= 0; shift -= 4) s += digits[(v >> shift) & 0xF];
  return s;
}

// The length field counts the 4 TPKT bytes too, so a 7-byte TPDU gives a length of 11.
Bytes tpkt(View tpdu, uint8_t version = 3) {
  Bytes frame(kTpkt + tpdu.size());
  frame[0] = version;
  frame[1] = 0;
  put16(&frame[2], static_cast<uint16_t>(frame.size()));
  std::copy(tpdu.begin(), tpdu.end(), frame.begin() + kTpkt);
  return frame;
}

// When eot is false, the third byte is 0x00 and the DT is marked as a fragment. An empty pdu gives
// the 7-byte frame used by the floods.
Bytes dt(View pdu, bool eot) {
  Bytes tpdu = {0x02, 0xF0, static_cast<uint8_t>(eot ? 0x80 : 0x00)};
  tpdu.insert(tpdu.end(), pdu.begin(), pdu.end());
  return tpkt(tpdu);
}

// Bytes 2 and 3 stay zero. Both lengths are cut to 16 bits. Normal answers pass rosctr 0x03, and
// error acks pass 0x02.
Bytes ackHeader(uint8_t rosctr, uint16_t ref, std::size_t paramLength, std::size_t dataLength,
                uint8_t errorClass = 0, uint8_t errorCode = 0) {
  Bytes h(kAckHeader, 0);
  h[0] = 0x32;
  h[1] = rosctr;
  put16(&h[4], ref);
  put16(&h[6], static_cast<uint16_t>(paramLength));
  put16(&h[8], static_cast<uint16_t>(dataLength));
  h[10] = errorClass;
  h[11] = errorCode;
  return h;
}

// A well-formed Read Var answer carrying `data`.
Bytes readAnswer(uint16_t ref, View data) {
  // The data length 4 + data.size() covers the 4-byte item header. The bit length lands in that
  // header's bytes 2 and 3; for example, 3 data bytes give a data length of 7 and a bit length of
  // 24.
  Bytes pdu = ackHeader(0x03, ref, 2, 4 + data.size());
  const uint8_t head[6] = {0x04, 0x01, 0xFF, 0x04, 0, 0};
  pdu.insert(pdu.end(), head, head + 6);
  put16(&pdu[kAckHeader + 4], static_cast<uint16_t>(data.size() * 8));
  pdu.insert(pdu.end(), data.begin(), data.end());
  return dt(pdu, true);
}

// An answer to the request after the one with `ref`, as the client numbers them.
Bytes unsolicitedAnswer(uint16_t ref, std::size_t length) {
  // Wraps 0xFFFF to 1, so the next reference is never 0; any other value just increments, for
  // example 7 to 8.
  const uint16_t next = ref == 0xFFFF ? 1 : static_cast<uint16_t>(ref + 1);
  return readAnswer(next, Bytes(length, 0xEE));
}

// This same fixed TPDU is sent for RefuseWithDr and for DrInsteadOfDt.
Bytes disconnectRequest() {
  return tpkt(Bytes{0x06, 0x80, 0x00, 0x01, 0x00, 0x02, 0x00});
}

// The next close of fd sends a TCP reset.
void resetOnClose(int fd) {
  // A linger that is on with a zero timeout makes close() drop unsent data and send a reset. A
  // setsockopt failure is ignored. The reset only happens when serve later closes fd.
  linger l{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
}

}  // namespace

// Inputs, outputs and flags start as kAreaSize zero bytes. Data blocks start absent and exist only
// once setBytes writes to them.
S7TestServer::S7TestServer(uint16_t port) {
  areas_[kInputs].assign(kAreaSize, 0);
  areas_[kOutputs].assign(kAreaSize, 0);
  areas_[kFlags].assign(kAreaSize, 0);

  int pipeFds[2];
  // Nothing ever reads the wake byte back, so after one write, wakeRead_ stays readable for every
  // poller in every thread.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  wakeRead_ = pipeFds[0];
  wakeWrite_ = pipeFds[1];

  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) throw std::runtime_error("socket");
  const int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(port);
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // On failure, the listening socket is closed and the exception names the port.
  if (::bind(listenFd_, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 ||
      ::listen(listenFd_, 16) != 0) {
    ::close(listenFd_);
    throw std::runtime_error("bind 127.0.0.1:" + std::to_string(port));
  }
  // Reads back the port the kernel chose, so port() returns the real port even when 0 was passed.
  socklen_t len = sizeof at;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&at), &len);
  port_ = ntohs(at.sin_port);
  // Started last, because acceptLoop uses listenFd_ and wakeRead_.
  acceptThread_ = std::thread([this] { acceptLoop(); });
}

// Under the lock, sets stopping_ and shuts down the sockets of live sessions so that blocked recv
// calls return. Sessions that already ended have fd -1 and are skipped.
S7TestServer::~S7TestServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (Session& s : sessions_)
      if (s.fd >= 0) ::shutdown(s.fd, SHUT_RDWR);
  }
  // Ends any pause in progress. The wake byte written next ends every poll.
  changed_.notify_all();
  const char wake = 1;
  (void)!::write(wakeWrite_, &wake, 1);
  // The accept thread is joined before the sessions. Once stopping_ is set it adds no Session, so
  // sessions_ is stable while the loop below joins each thread.
  acceptThread_.join();
  for (Session& s : sessions_) s.thread.join();
  ::close(listenFd_);
  ::close(wakeRead_);
  ::close(wakeWrite_);
}

// Exits when the wake pipe fires or poll fails with anything but EINTR. A failed accept is
// skipped.
void S7TestServer::acceptLoop() {
  for (;;) {
    pollfd p[2] = {{listenFd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    if (::poll(p, 2, -1) < 0 && errno != EINTR) return;
    if (p[1].revents != 0) return;
    if ((p[0].revents & POLLIN) == 0) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // stopping_ is read under the same lock the destructor sets it with, so no session is added
    // after shutdown has begun.
    std::lock_guard lock(mutex_);
    if (stopping_) {
      ::close(fd);
      return;
    }
    ++accepted_;
    ++open_;
    // Because sessions_ is a std::list, the Session address handed to the thread stays valid as
    // more are added. Nothing here removes entries, so the list grows with each accepted
    // connection.
    Session& s = sessions_.emplace_back();
    s.fd = fd;
    s.thread = std::thread([this, session = &s] { serve(session); });
  }
}

// Runs until a handler returns false or readFrame fails. The close then happens under the lock,
// and fd is set to -1 so the destructor will not shut down a closed descriptor number. open_ is
// decremented and waitForOpenAtMost is notified.
void S7TestServer::serve(Session* session) {
  const int fd = session->fd;
  Bytes frame;
  bool keep = readFrame(fd, &frame) && onConnectRequest(fd, frame);
  while (keep && readFrame(fd, &frame)) keep = onData(fd, frame);
  std::lock_guard lock(mutex_);
  ::close(fd);
  session->fd = -1;
  --open_;
  changed_.notify_all();
}

// Works in two phases. It reads the 4 header bytes and checks them, then raises want to the full
// length and reads the rest into the same buffer. For example, the header 03 00 00 1F gives want =
// 31 and 27 more bytes. recv never asks past the frame, so the next frame stays in the socket.
bool S7TestServer::readFrame(int fd, Bytes* frame) {
  frame->assign(kTpkt, 0);
  std::size_t want = kTpkt;
  std::size_t got = 0;
  while (got < want) {
    pollfd p[2] = {{fd, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    if (::poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (p[1].revents != 0) return false;
    const ssize_t n = ::recv(fd, frame->data() + got, want - got, 0);
    // A return of zero means the peer closed. A frame is recorded only once it is complete.
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
    if (got == kTpkt && want == kTpkt) {
      const std::size_t length = get16(&(*frame)[2]);
      // A minimum of 7 bytes guarantees the 3-byte DT header that onData and onConnectRequest
      // index.
      if ((*frame)[0] != 3 || (*frame)[1] != 0 || length < kTpkt + 3 || length > kMaxFrame) {
        error("bad TPKT header");
        return false;
      }
      want = length;
      frame->resize(want);
    }
  }
  std::lock_guard lock(mutex_);
  record(wire_, {true, *frame});
  return true;
}

// Records the bytes before sending, so the wire log shows the frame even if the send fails.
// MSG_NOSIGNAL turns a closed peer into an error rather than SIGPIPE. Partial sends are looped
// until done.
bool S7TestServer::sendBytes(int fd, View bytes) {
  {
    std::lock_guard lock(mutex_);
    record(wire_, {false, Bytes(bytes.begin(), bytes.end())});
  }
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads and drops everything until the client closes or the server stops.
void S7TestServer::drain(int fd) {
  // A hangup or error wakes poll, and recv then returns 0 or -1, which ends the loop.
  uint8_t sink[512];
  for (;;) {
    pollfd p[2] = {{fd, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    if (::poll(p, 2, -1) < 0 && errno != EINTR) return;
    if (p[1].revents != 0) return;
    if (p[0].revents != 0 && ::recv(fd, sink, sizeof sink, 0) <= 0) return;
  }
}

// Sends `frame` again and again, as fast as the stream takes it, until the client closes or
// resets the stream or the server stops. Only the first is recorded.
void S7TestServer::flood(int fd, View frame) {
  // The first copy goes through sendBytes so it is recorded. Later copies bypass the log.
  if (!sendBytes(fd, frame)) return;
  std::size_t at = 0;  // a partial send goes on inside the frame, keeping the framing
  uint8_t sink[512];
  for (;;) {
    pollfd p[2] = {{fd, POLLIN | POLLOUT, 0}, {wakeRead_, POLLIN, 0}};
    if (::poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (p[1].revents != 0) return;
    // The client's bytes are read and thrown away so that its own sends do not stall. End of
    // stream or a hard error ends the flood.
    if ((p[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      const ssize_t n = ::recv(fd, sink, sizeof sink, MSG_DONTWAIT);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return;
    }
    if ((p[0].revents & POLLOUT) != 0) {
      const ssize_t n =
          ::send(fd, frame.data() + at, frame.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && errno != EAGAIN && errno != EINTR) return;
      // Resumes inside the frame after a partial send. For example, sending 3 of the 7 bytes gives
      // at = 3, so the next send carries bytes 3 to 6, and at wraps back to 0.
      if (n > 0) at = (at + static_cast<std::size_t>(n)) % frame.size();
    }
  }
}

// Sends `bytes` one at a time, `gap` apart. False when the client ends the stream (it sends
// nothing else meanwhile) or the server stops first.
bool S7TestServer::trickle(int fd, View bytes, std::chrono::milliseconds gap) {
  {
    std::lock_guard lock(mutex_);
    record(wire_, {false, Bytes(bytes.begin(), bytes.end())});
  }
  // Each byte waits out gap first, so even the first byte is delayed. A zero-timeout poll then
  // ends the trickle on any incoming data or hangup.
  for (const uint8_t byte : bytes) {
    if (!pause(gap)) return false;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) != 0) return false;
    if (::send(fd, &byte, 1, MSG_NOSIGNAL) != 1) return false;
  }
  return true;
}

// Waits, ending early when the server stops; false then.
bool S7TestServer::pause(std::chrono::milliseconds d) {
  // With the predicate, wait_for returns true only when stopping_ became true. The negation makes
  // true mean the whole delay passed. Notifications from serve do not cut the wait short.
  std::unique_lock lock(mutex_);
  return !changed_.wait_for(lock, d, [this] { return stopping_; });
}

// Ends the session with a TCP reset when it closes the socket.
void S7TestServer::reset(int fd) {
  // Counted immediately, although the reset itself only happens when serve closes fd. Every caller
  // then returns false to make that close happen.
  resetOnClose(fd);
  std::lock_guard lock(mutex_);
  ++resets_;
}

void S7TestServer::error(const std::string& what) {
  std::lock_guard lock(mutex_);
  errors_.push_back(what);
}

Behaviour S7TestServer::behaviour() const {
  std::lock_guard lock(mutex_);
  return behaviour_;
}

bool S7TestServer::onConnectRequest(int fd, View frame) {
  const View tpdu = frame.subspan(kTpkt);
  // readFrame guarantees at least 3 TPDU bytes, so indexes 0 and 1 are in range before the size
  // test. The length indicator must equal the TPDU size minus one.
  if (tpdu[0] + 1u != tpdu.size() || tpdu[1] != 0xE0 || tpdu.size() < 7) {
    error("not a CR TPDU");
    return false;
  }
  // Logged without ending the session; only structural faults refuse the request.
  if (get16(&tpdu[2]) != 0) error("CR destination reference not 0");
  if (tpdu[6] != 0) error("CR not class 0 without options");
  ConnectRequest request;
  bool local = false;
  bool remote = false;
  // Each parameter is a code, a length and a value, bounds-checked before it is read. Unknown
  // codes are logged and skipped by their length. For example, C1 02 01 00 at offset 7 sets
  // localTsap to 0x0100 and moves at to 11. A repeated code overwrites the earlier value.
  for (std::size_t at = 7; at < tpdu.size();) {
    if (at + 2 > tpdu.size() || at + 2 + tpdu[at + 1] > tpdu.size()) {
      error("CR parameter past the end");
      return false;
    }
    const uint8_t code = tpdu[at];
    const uint8_t length = tpdu[at + 1];
    const uint8_t* value = &tpdu[at + 2];
    if (code == 0xC0 && length == 1) {
      request.tpduSizeCode = value[0];
    } else if (code == 0xC1 && length == 2) {
      request.localTsap = get16(value);
      local = true;
    } else if (code == 0xC2 && length == 2) {
      request.remoteTsap = get16(value);
      remote = true;
    } else {
      error("CR parameter " + hex(code) + " of length " + std::to_string(length));
    }
    at += 2 + length;
  }
  // A missing TSAP stays 0 and is echoed as 0 in the CC.
  if (!local || !remote) error("CR without both TSAPs");
  {
    // Recorded before any fault is applied, so refused connects still appear in connects().
    std::lock_guard lock(mutex_);
    connects_.push_back(request);
  }

  // A copy taken once per request, so a setBehaviour call made meanwhile takes effect only from
  // the next request.
  const Behaviour b = behaviour();
  switch (b.fault) {
    case Fault::RefuseWithDr:
      sendBytes(fd, disconnectRequest());
      return false;
    case Fault::RefuseWithClose:
      return false;
    case Fault::RefuseWithReset:
      reset(fd);
      return false;
    case Fault::SilentConnect:
      drain(fd);
      return false;
    case Fault::LateConnect:
      // Falls through to a normal CC, unless the server stops during the wait.
      if (!pause(b.delay)) return false;
      break;
    default:
      break;
  }
  // CC: LI, 0xD0, destination reference (the CR's source), source reference, class 0.
  Bytes cc = {0x00, 0xD0, tpdu[4], tpdu[5], 0x00, 0x02, 0x00};
  // Sent back whatever tpduSizeCode the CR asked for.
  const Bytes tpduSize = {0xC0, 0x01, 0x0A};
  const Bytes calling = {0xC1, 0x02, static_cast<uint8_t>(request.localTsap >> 8),
                         static_cast<uint8_t>(request.localTsap)};
  const Bytes called = {0xC2, 0x02, static_cast<uint8_t>(request.remoteTsap >> 8),
                        static_cast<uint8_t>(request.remoteTsap)};
  auto append = [&cc](const Bytes& p) { cc.insert(cc.end(), p.begin(), p.end()); };
  // MalformedCc takes precedence over the shape. CcShape::NoParameters matches no branch, which
  // leaves only the 7 fixed bytes.
  if (b.fault == Fault::MalformedCc) {
    append({0xC0, 0x05, 0x0A});
  } else if (b.cc == CcShape::Full) {
    append(tpduSize);
    append(calling);
    append(called);
  } else if (b.cc == CcShape::Reordered) {
    append(called);
    append({0xC6, 0x03, 0x01, 0x02, 0x03});
    append({0xC0, 0x01, 0x09});
    append(calling);
  }
  // The length indicator excludes itself; for the Full shape, 7 + 3 + 4 + 4 = 18 bytes gives 17.
  cc[0] = static_cast<uint8_t>(cc.size() - 1);
  return sendBytes(fd, tpkt(cc));
}

bool S7TestServer::onData(int fd, View frame) {
  const View tpdu = frame.subspan(kTpkt);
  // Only a DT with EOT is accepted, so a client that fragments a job ends its session.
  if (tpdu.size() < kDtHeader || tpdu[0] != 0x02 || tpdu[1] != 0xF0 || tpdu[2] != 0x80) {
    error("not a DT TPDU with EOT");
    return false;
  }
  const View pdu = tpdu.subspan(kDtHeader);
  if (pdu.size() < kJobHeader || pdu[0] != 0x32 || pdu[1] != 0x01 || get16(&pdu[2]) != 0) {
    error("not an S7 job header");
    return false;
  }
  const uint16_t ref = get16(&pdu[4]);
  const std::size_t paramLength = get16(&pdu[6]);
  const std::size_t dataLength = get16(&pdu[8]);
  // The lengths must add up exactly; for example, a setup job is 10 + 8 + 0 = 18 bytes. A nonzero
  // paramLength guarantees that param[0] exists.
  if (kJobHeader + paramLength + dataLength != pdu.size() || paramLength == 0) {
    error("S7 job lengths do not add up");
    return false;
  }
  if (dataLength != 0) error("S7 job with data");
  const View param = pdu.subspan(kJobHeader, paramLength);
  if (param[0] == 0xF0) return onSetup(fd, ref, param);
  if (param[0] == 0x04) return onRead(fd, ref, param);
  error("S7 function " + hex(param[0]));
  return false;
}

bool S7TestServer::onSetup(int fd, uint16_t ref, View param) {
  // Expects the function byte, a zero byte, two 16-bit values that must be nonzero, and the
  // requested PDU length at offset 6. The length is recorded before any fault applies.
  if (param.size() != 8 || param[1] != 0) {
    error("setup communication parameter");
    return false;
  }
  const uint16_t asked = get16(&param[6]);
  {
    std::lock_guard lock(mutex_);
    pduLengths_.push_back(asked);
  }
  if (get16(&param[2]) == 0 || get16(&param[4]) == 0) error("setup communication without AmQ");
  const Behaviour b = behaviour();
  if (b.fault == Fault::SilentSetup) {
    drain(fd);
    return false;
  }
  if (b.fault == Fault::EmptyDtFloodSetup) {
    flood(fd, dt(View(), false));
    return false;
  }
  if (b.fault == Fault::SetupAckError)
    return sendBytes(fd, dt(ackHeader(0x02, ref, 0, 0, b.errorClass, b.errorCode), true));
  Bytes pdu = ackHeader(0x03, ref, 8, 0);
  // Offers b.pduLength whatever length the client asked for.
  const uint8_t reply[8] = {0xF0,
                            0x00,
                            0x00,
                            0x01,
                            0x00,
                            0x01,
                            static_cast<uint8_t>(b.pduLength >> 8),
                            static_cast<uint8_t>(b.pduLength)};
  pdu.insert(pdu.end(), reply, reply + 8);
  Bytes frame = dt(pdu, true);
  // A 1-byte read answer for ref + 1 is appended to the same buffer, so a single send carries both
  // answers.
  if (b.fault == Fault::Unsolicited) {
    const Bytes more = unsolicitedAnswer(ref, 1);
    frame.insert(frame.end(), more.begin(), more.end());
  }
  if (!sendBytes(fd, frame)) return false;
  // The normal ack goes out first. The reset follows when serve closes the socket.
  if (b.fault == Fault::ResetAfterSetup) {
    reset(fd);
    return false;
  }
  return true;
}

bool S7TestServer::onRead(int fd, uint16_t ref, View param) {
  if (param.size() != 2 + kReadItem || param[1] != 1) {
    error("read var is not one item");
    return false;
  }
  const uint8_t* item = &param[2];
  // The item's first three bytes are checked and end the session on mismatch. A wrong transport
  // size is only logged.
  if (item[0] != 0x12 || item[1] != 0x0A || item[2] != 0x10) {
    error("read var item is not S7ANY");
    return false;
  }
  if (item[3] != 0x02) error("read var transport size " + hex(item[3]) + ", not BYTE");
  ReadRequest request;
  request.length = get16(&item[4]);
  request.db = get16(&item[6]);
  request.area = item[8];
  // The 24-bit address counts bits; for example, 0x000050 is bit 80, which is byte 10. Low bits
  // are logged and then dropped by the shift.
  const uint32_t bitAddress = get24(&item[9]);
  if ((bitAddress & 7) != 0) error("read var address with a bit number");
  request.start = bitAddress >> 3;
  if (request.area != kDataBlocks && request.db != 0) error("DB number on a non-DB area");

  // 0xFF means the data is returned. 0x0A is used when the area or data block is unknown, and 0x05
  // when the range overruns; for example, start 8190 with length 4 on an 8192-byte area gives 8194
  // > 8192.
  uint8_t returnCode = 0xFF;
  Bytes data;
  {
    std::lock_guard lock(mutex_);
    // Recorded even when the lookup then fails.
    record(reads_, request);
    const std::vector<uint8_t>* memory = nullptr;
    if (request.area == kDataBlocks) {
      if (auto it = dbs_.find(request.db); it != dbs_.end()) memory = &it->second;
    } else if (auto it = areas_.find(request.area); it != areas_.end()) {
      memory = &it->second;
    }
    if (memory == nullptr) {
      returnCode = 0x0A;
    } else if (request.start + std::size_t{request.length} > memory->size()) {
      returnCode = 0x05;
    } else {
      data.assign(memory->begin() + request.start,
                  memory->begin() + request.start + request.length);
    }
  }

  const Behaviour b = behaviour();
  // The faults act on the lookup result. ItemError overrides the code and clears the data;
  // ShorterThanAsked does nothing when the data is empty.
  if (b.fault == Fault::ItemError) {
    returnCode = b.itemCode;
    data.clear();
  }
  if (b.fault == Fault::LongerThanAsked) data.push_back(0xEE);
  if (b.fault == Fault::ShorterThanAsked && !data.empty()) data.pop_back();

  // Data item: return code, transport size (BYTE/WORD/DWORD, length in bits), length, data.
  Bytes items = {returnCode, static_cast<uint8_t>(returnCode == 0xFF ? 0x04 : 0x00), 0, 0};
  if (b.fault == Fault::BadTransportSize) items[1] = 0x03;
  put16(&items[2], static_cast<uint16_t>(returnCode == 0xFF ? data.size() * 8 : 0));
  items.insert(items.end(), data.begin(), data.end());
  const uint8_t params[2] = {0x04, 0x01};

  Bytes pdu;
  // AckError drops the parameters and items entirely.
  if (b.fault == Fault::AckError) {
    pdu = ackHeader(0x02, ref, 0, 0, b.errorClass, b.errorCode);
  } else {
    // Here ref + 1 wraps 0xFFFF to 0, unlike unsolicitedAnswer.
    const uint16_t replyRef = b.fault == Fault::WrongPduRef ? static_cast<uint16_t>(ref + 1) : ref;
    // InconsistentLengths claims 3 parameter bytes while only 2 follow.
    pdu = ackHeader(0x03, replyRef, 2 + (b.fault == Fault::InconsistentLengths ? 1 : 0),
                    items.size());
    pdu.insert(pdu.end(), params, params + 2);
    pdu.insert(pdu.end(), items.begin(), items.end());
    // Applied after the header lengths are set, so the header promises one byte more than is sent.
    if (b.fault == Fault::TruncatedPdu) pdu.pop_back();
    if (b.fault == Fault::BadProtocolId) pdu[0] = 0x33;
  }

  Bytes frame = dt(pdu, true);
  switch (b.fault) {
    case Fault::Silent:
      drain(fd);
      return false;
    case Fault::Late:
      if (!pause(b.delay)) return false;
      return sendBytes(fd, frame);
    case Fault::CloseMidReply:
    case Fault::ResetMidReply: {
      // Sends the first half of the frame, for example 15 of 30 bytes, and then returns false so
      // serve closes the socket, with or without a reset.
      sendBytes(fd, View(frame).first(frame.size() / 2));
      if (b.fault == Fault::ResetMidReply) reset(fd);
      return false;
    }
    case Fault::BadTpktVersion:
      frame[0] = 2;
      return sendBytes(fd, frame);
    case Fault::TpktTooLong:
      // 2000 is above kMaxFrame, and the frame sent is far shorter.
      put16(&frame[2], 2000);
      return sendBytes(fd, frame);
    case Fault::FrameCutShort:
      // Holds back the last 3 bytes and then keeps the connection open, so the client must time
      // out.
      sendBytes(fd, View(frame).first(frame.size() - 3));
      drain(fd);
      return false;
    case Fault::DrInsteadOfDt:
      sendBytes(fd, disconnectRequest());
      return false;
    case Fault::SplitDt: {
      // The PDU is split in halves, for example 25 bytes into 12 and 13. Only the second DT has
      // EOT.
      const std::size_t half = pdu.size() / 2;
      return sendBytes(fd, dt(View(pdu).first(half), false)) &&
             sendBytes(fd, dt(View(pdu).subspan(half), true));
    }
    case Fault::EndlessDt: {
      // 1000 DTs of 200 zero bytes each, every one recorded, followed by drain.
      const Bytes chunk(200, 0);
      for (int i = 0; i < 1000; ++i)
        if (!sendBytes(fd, dt(chunk, false))) return false;
      drain(fd);
      return false;
    }
    case Fault::EmptyDtFlood:
      flood(fd, dt(View(), false));
      return false;
    case Fault::Trickle:
      return trickle(fd, frame, b.gap);
    case Fault::Unsolicited: {
      // The extra answer repeats this reply's data length with 0xEE bytes and ref + 1.
      const Bytes more = unsolicitedAnswer(ref, data.size());
      frame.insert(frame.end(), more.begin(), more.end());
      return sendBytes(fd, frame);
    }
    default:
      return sendBytes(fd, frame);
  }
}

// Replaces every field, while setFault changes only the fault. Both take effect from the next
// request.
void S7TestServer::setBehaviour(const Behaviour& behaviour) {
  std::lock_guard lock(mutex_);
  behaviour_ = behaviour;
}

void S7TestServer::setFault(Fault fault) {
  std::lock_guard lock(mutex_);
  behaviour_.fault = fault;
}

// A data block grows zero-filled and never shrinks; for example, 4 bytes at start 10 into a new
// block make it 14 bytes. For I, Q and M, an unknown area or an overrun throws before anything is
// written.
void S7TestServer::setBytes(uint8_t area, uint16_t db, uint32_t start, View bytes) {
  std::lock_guard lock(mutex_);
  std::vector<uint8_t>* memory = nullptr;
  if (area == kDataBlocks) {
    memory = &dbs_[db];
    if (memory->size() < start + bytes.size()) memory->resize(start + bytes.size(), 0);
  } else {
    auto it = areas_.find(area);
    if (it == areas_.end() || start + bytes.size() > it->second.size())
      throw std::out_of_range("S7TestServer::setBytes");
    memory = &it->second;
  }
  std::copy(bytes.begin(), bytes.end(), memory->begin() + start);
}

// Only I, Q and M are affected; a data block or unknown area is ignored. The area is reset to
// kAreaSize bytes.
void S7TestServer::fill(uint8_t area, uint8_t value) {
  std::lock_guard lock(mutex_);
  if (auto it = areas_.find(area); it != areas_.end()) it->second.assign(kAreaSize, value);
}

// This getter and the ones below return copies taken under the lock, so callers can read them
// while sessions run.
std::vector<ConnectRequest> S7TestServer::connects() const {
  std::lock_guard lock(mutex_);
  return connects_;
}

std::vector<uint16_t> S7TestServer::requestedPduLengths() const {
  std::lock_guard lock(mutex_);
  return pduLengths_;
}

std::vector<ReadRequest> S7TestServer::reads() const {
  std::lock_guard lock(mutex_);
  return reads_;
}

std::vector<WireFrame> S7TestServer::wire() const {
  std::lock_guard lock(mutex_);
  return wire_;
}

std::vector<std::string> S7TestServer::protocolErrors() const {
  std::lock_guard lock(mutex_);
  return errors_;
}

int S7TestServer::acceptedConnections() const {
  std::lock_guard lock(mutex_);
  return accepted_;
}

int S7TestServer::openConnections() const {
  std::lock_guard lock(mutex_);
  return open_;
}

int S7TestServer::resetsDone() const {
  std::lock_guard lock(mutex_);
  return resets_;
}

// The predicate is checked first, so the call returns true at once if the count already fits.
// serve's notify on each close re-checks it.
bool S7TestServer::waitForOpenAtMost(int n, std::chrono::milliseconds within) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, within, [&] { return open_ <= n; });
}

}  // namespace s7test
