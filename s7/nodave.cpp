// Our own S7 client: a small, bounded, fully checked client of exactly the operations the program
// needs (connect over ISO on TCP, read bytes). Every call ends within the interface's time-out
// whatever the peer sends (floods of frames, a trickle of bytes): every loop checks the deadline
// itself. Bytes waiting before a request are out of step, every reply is checked before its bytes
// are used, and a link that failed in a way that leaves the stream in doubt is shut down and
// fails at once from then on.
#include "s7/nodave.h"

#include <chrono>
#include <cstring>
#include <string>

#include "platform/Sockets.h"
#include "s7/s7_address.h"
#include "s7/s7_frames.h"

namespace {

using Clock = sockets::Clock;

constexpr auto kConnectTimeout = std::chrono::seconds(5);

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

int resultCode(sockets::Result result) {
  switch (result) {
    case sockets::Result::ok:
      return 0;
    case sockets::Result::timedOut:
      return daveErrTimeout;
    case sockets::Result::closed:
      return daveErrClosed;
    case sockets::Result::failed:
      break;
  }
  return daveErrSocket;
}

// Bytes that are waiting before a request goes out answer nothing we asked: taken as its answer
// they would hand over another request's data, so the stream is out of step.
int nothingWaiting(int fd) {
  switch (sockets::peek(fd)) {
    case sockets::Waiting::nothing:
      return 0;
    case sockets::Waiting::bytes:
      return daveErrOutOfStep;
    case sockets::Waiting::closed:
      return daveErrClosed;
    case sockets::Waiting::failed:
      break;
  }
  return daveErrSocket;
}

int receiveExactly(int fd, uint8_t* into, std::size_t count, Clock::time_point deadline) {
  return resultCode(sockets::receiveExactly(fd, into, count, deadline));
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
    sockets::shutdownStream(di->wfd);
    if (di->rfd != di->wfd) sockets::shutdownStream(di->rfd);
  }

  // Sends one request, once the stream is quiet.
  int sendRequest(s7::View request, Clock::time_point until) const {
    if (const int rc = nothingWaiting(di->rfd); rc != 0) return rc;
    return resultCode(sockets::sendAll(di->wfd, request.data(), request.size(), until));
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
    if (const int rc = s7::parseConnectConfirm(tpdu); rc != 0) return rc;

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

  return sockets::connectTcp(address, static_cast<uint16_t>(port), kConnectTimeout);
}

int closeSocket(int32_t fd) {
  return sockets::closeDescriptor(fd) ? 0 : -1;
}

daveInterface* daveNewInterface(daveFileDescriptors fds, const char* name, int /*localMPI*/,
                                int protocol, int /*speed*/) {
  if (protocol != daveProtoISOTCP || fds.rfd <= 0 || fds.wfd <= 0) return nullptr;
  auto* di = new InterfaceState;
  di->timeout = kPlcTimeoutUs;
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

bool daveLinkBroken(const daveConnection* dc) {
  return dc == nullptr || dc->broken;
}
