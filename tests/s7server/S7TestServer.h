#pragma once

// A small S7 server over ISO on TCP for tests and for trying the viewer by hand: COTP connect,
// Setup Communication and Read Var over inputs, outputs, flags and data blocks, with faults on
// demand. It checks the client's requests on its own (not with the client's decoder) and records
// what it saw.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace s7test {

enum class Fault {
  None,
  // Answers to the connection request.
  RefuseWithDr,     // a COTP DR, then close
  RefuseWithClose,  // a plain close
  RefuseWithReset,  // a TCP reset
  SilentConnect,    // never answers
  LateConnect,      // answers after `delay`
  MalformedCc,      // a CC whose parameter runs past its length indicator
  // Answers to Setup Communication.
  SetupAckError,      // an Ack with errorClass / errorCode
  SilentSetup,        // never answers
  ResetAfterSetup,    // answers, then resets the stream
  EmptyDtFloodSetup,  // empty DTs without EOT, as fast as the stream takes them, without end
  // Answers to each read.
  Silent,               // never answers
  Late,                 // answers after `delay`
  CloseMidReply,        // sends half the reply, then closes
  ResetMidReply,        // sends half the reply, then resets
  ItemError,            // the item's return code is itemCode
  AckError,             // an Ack with errorClass / errorCode
  TruncatedPdu,         // the data is one byte shorter than the S7 header says
  InconsistentLengths,  // the parameter length is off by one
  LongerThanAsked,      // one byte more than asked for
  ShorterThanAsked,     // one byte less than asked for
  BadTransportSize,     // transport size BIT
  WrongPduRef,          // the PDU reference of another request
  BadProtocolId,        // 0x33 in place of 0x32
  BadTpktVersion,       // TPKT version 2
  TpktTooLong,          // a TPKT length above any TPDU size
  FrameCutShort,        // the TPKT length promises bytes that never come
  DrInsteadOfDt,        // a COTP DR in place of the answer
  SplitDt,              // the answer in two DTs, the first without EOT
  EndlessDt,            // DTs without EOT, one after another
  EmptyDtFlood,         // empty DTs without EOT, as fast as the stream takes them, without end
  Trickle,              // the answer one byte at a time, `gap` apart
  // Setup Communication and each read.
  Unsolicited,  // the answer and, in the same write, an answer to the next PDU reference
};

// Shapes of the connection confirm.
enum class CcShape {
  Full,          // TPDU size, calling and called TSAP
  NoParameters,  // the fixed header only
  Reordered,     // called TSAP, an unknown parameter, TPDU size 512, calling TSAP
};

struct Behaviour {
  Fault fault = Fault::None;
  uint8_t itemCode = 0x05;
  uint8_t errorClass = 0x81;
  uint8_t errorCode = 0x04;
  std::chrono::milliseconds delay{1000};
  std::chrono::milliseconds gap{5};  // between the bytes of a trickle
  CcShape cc = CcShape::Full;
  uint16_t pduLength = 480;  // offered in the Setup Communication answer
};

struct ConnectRequest {
  uint16_t localTsap = 0;
  uint16_t remoteTsap = 0;
  uint8_t tpduSizeCode = 0;
};

struct ReadRequest {
  uint8_t area = 0;
  uint16_t db = 0;
  uint32_t start = 0;
  uint16_t length = 0;
  bool operator==(const ReadRequest&) const = default;
};

struct WireFrame {
  bool fromClient = false;
  std::vector<uint8_t> bytes;
};

class S7TestServer {
 public:
  static constexpr uint8_t kInputs = 0x81;
  static constexpr uint8_t kOutputs = 0x82;
  static constexpr uint8_t kFlags = 0x83;
  static constexpr uint8_t kDataBlocks = 0x84;
  static constexpr std::size_t kAreaSize = 8192;  // bytes of I, Q and M each

  // Binds 127.0.0.1 at `port` (0: any free port) and serves on its own thread.
  explicit S7TestServer(uint16_t port = 0);
  ~S7TestServer();
  S7TestServer(const S7TestServer&) = delete;
  S7TestServer& operator=(const S7TestServer&) = delete;

  uint16_t port() const { return port_; }

  void setBehaviour(const Behaviour& behaviour);
  void setFault(Fault fault);
  // Fills memory; a data block is made (or grown) to hold the bytes. For I, Q and M `db` is
  // ignored.
  void setBytes(uint8_t area, uint16_t db, uint32_t start, std::span<const uint8_t> bytes);
  void fill(uint8_t area, uint8_t value);

  std::vector<ConnectRequest> connects() const;
  std::vector<uint16_t> requestedPduLengths() const;
  std::vector<ReadRequest> reads() const;
  std::vector<WireFrame> wire() const;
  // Anything in the client's requests that breaks the protocol.
  std::vector<std::string> protocolErrors() const;
  int acceptedConnections() const;
  int openConnections() const;
  int resetsDone() const;
  // Waits until at most `n` connections are open; false if that did not happen within `within`.
  bool waitForOpenAtMost(int n, std::chrono::milliseconds within) const;

 private:
  // What the server saw is kept for the first kMaxRecorded frames and reads: a server left
  // running by hand for hours stays small.
  static constexpr std::size_t kMaxRecorded = 100'000;
  template <class T>
  static void record(std::vector<T>& into, T item) {
    if (into.size() < kMaxRecorded) into.push_back(std::move(item));
  }

  struct Session {
    int fd = -1;
    std::thread thread;
  };

  void acceptLoop();
  void serve(Session* session);
  bool readFrame(int fd, std::vector<uint8_t>* frame);
  bool sendBytes(int fd, std::span<const uint8_t> bytes);
  void drain(int fd);
  void flood(int fd, std::span<const uint8_t> frame);
  bool trickle(int fd, std::span<const uint8_t> bytes, std::chrono::milliseconds gap);
  bool pause(std::chrono::milliseconds d);
  void reset(int fd);
  void error(const std::string& what);
  Behaviour behaviour() const;
  // Handlers: false ends the session.
  bool onConnectRequest(int fd, std::span<const uint8_t> frame);
  bool onData(int fd, std::span<const uint8_t> frame);
  bool onSetup(int fd, uint16_t ref, std::span<const uint8_t> param);
  bool onRead(int fd, uint16_t ref, std::span<const uint8_t> param);

  uint16_t port_ = 0;
  int listenFd_ = -1;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  bool stopping_ = false;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  Behaviour behaviour_;
  std::map<uint8_t, std::vector<uint8_t>> areas_;
  std::map<uint16_t, std::vector<uint8_t>> dbs_;
  std::vector<ConnectRequest> connects_;
  std::vector<uint16_t> pduLengths_;
  std::vector<ReadRequest> reads_;
  std::vector<WireFrame> wire_;
  std::vector<std::string> errors_;
  int accepted_ = 0;
  int open_ = 0;
  int resets_ = 0;
  std::list<Session> sessions_;
  std::thread acceptThread_;
};

}  // namespace s7test
