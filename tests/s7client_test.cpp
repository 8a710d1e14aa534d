// The S7 client against our S7 test server over loopback TCP.
#include <gtest/gtest.h>
#include <poll.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "s7/nodave.h"
#include "s7/s7_address.h"
#include "s7/s7_frames.h"
#include "tests/s7server/S7TestServer.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/MustFinish.h"

using s7test::Behaviour;
using s7test::CcShape;
using s7test::Fault;
using s7test::ReadRequest;
using s7test::S7TestServer;

namespace {

using namespace std::chrono_literals;

using Clock = std::chrono::steady_clock;

// Short, so the time-out cases stay quick; the server's late answers come well after it.
constexpr int32_t kTestTimeoutUs = 300'000;
constexpr auto kTestTimeout = std::chrono::microseconds(kTestTimeoutUs);
constexpr auto kLate = 1500ms;
// What a call may take beyond the time-out on a loaded machine, under the sanitizers.
constexpr auto kMargin = 500ms;
// A call on a broken link neither sends nor waits. Such calls run with this time-out, far beyond
// what a call that does nothing takes even on a loaded machine, so that one that waited for its
// time-out cannot pass for one that ended at once.
constexpr int32_t kBrokenLinkTimeoutUs = 10'000'000;
constexpr auto kAtOnce = std::chrono::microseconds(kBrokenLinkTimeoutUs) / 2;

long long ms(Clock::duration d) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

// One link, as the connect sequence opens it, released at the end. Its calls must finish (a hang
// ends the test program, naming the call); `took` is how long the last one took.
struct Link {
  int32_t fd = -1;
  daveInterface* di = nullptr;
  daveConnection* dc = nullptr;
  mutable Clock::duration took{};

  Link(uint16_t port, int slot, int rack = 0) {
    fd = openSocket(port, "127.0.0.1");
    if (fd <= 0) return;
    di = daveNewInterface({fd, fd}, "IF1", 0, daveProtoISOTCP, 2);
    di->timeout = kTestTimeoutUs;
    dc = daveNewConnection(di, 0, rack, slot);
  }
  ~Link() {
    daveFreeConnection(dc);
    daveFreeInterface(di);
    if (fd > 0) closeSocket(fd);
  }
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  int connect() const {
    return timed("daveConnectPLC", [this] { return daveConnectPLC(dc); });
  }
  int read(int area, int db, int start, int length, void* buffer) const {
    return timed("daveReadBytes",
                 [=, this] { return daveReadBytes(dc, area, db, start, length, buffer); });
  }

  // The last call ended within the time-out.
  void endedInTime() const {
    EXPECT_LT(ms(took), ms(kTestTimeout + kMargin)) << "ms, beyond the time-out";
  }
  // The link is broken from here on: its calls get a time-out they must not wait for.
  void expectBroken() const { di->timeout = kBrokenLinkTimeoutUs; }
  // The last call, on a broken link, did not wait for its time-out.
  void endedAtOnce() const {
    EXPECT_LT(ms(took), ms(kAtOnce)) << "ms on a broken link: it waited for its time-out";
  }

 private:
  template <typename F>
  int timed(const char* call, F fn) const {
    const auto start = Clock::now();
    const int rc = mustFinish(call, fn);
    took = Clock::now() - start;
    return rc;
  }
};

// Waits until bytes wait on fd; false if none came within `within`.
bool bytesWaiting(int fd, std::chrono::milliseconds within) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, static_cast<int>(within.count())) == 1;
}

// A buffer whose bytes are all 0xA5, to see what a read wrote and what it left.
using Buffer = std::array<uint8_t, 8>;
Buffer untouched() {
  Buffer b;
  b.fill(0xA5);
  return b;
}

class S7Client : public ::testing::Test {
 protected:
  void SetUp() override {
    for (uint8_t area : {S7TestServer::kInputs, S7TestServer::kOutputs, S7TestServer::kFlags}) {
      std::vector<uint8_t> bytes(S7TestServer::kAreaSize);
      for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(area + i * 7);
      server.setBytes(area, 0, 0, bytes);
    }
    std::vector<uint8_t> db(600);
    for (std::size_t i = 0; i < db.size(); ++i) db[i] = static_cast<uint8_t>(0x84 + i * 13);
    server.setBytes(S7TestServer::kDataBlocks, 5, 0, db);
  }
  void TearDown() override { EXPECT_TRUE(server.protocolErrors().empty()); }

  static uint8_t expected(int area, std::size_t at) {
    return static_cast<uint8_t>(area == daveDB ? 0x84 + at * 13 : area + at * 7);
  }

  S7TestServer server;
};

// ---- Connecting

struct TsapCase {
  int rack;
  int slot;
  uint16_t remoteTsap;
};

TEST_F(S7Client, ConnectSendsTheTsapsOfRackAndSlot) {
  for (const TsapCase c : {TsapCase{0, 0, 0x0100}, TsapCase{0, 2, 0x0102}, TsapCase{1, 3, 0x0123},
                           TsapCase{7, 31, 0x01FF}}) {
    SCOPED_TRACE(c.remoteTsap);
    Link link(server.port(), c.slot, c.rack);
    ASSERT_GT(link.fd, 0);
    EXPECT_EQ(link.connect(), 0);
    const auto connects = server.connects();
    ASSERT_FALSE(connects.empty());
    EXPECT_EQ(connects.back().remoteTsap, c.remoteTsap);
    EXPECT_EQ(connects.back().localTsap, 0x0100);
    EXPECT_EQ(connects.back().tpduSizeCode, 0x0A);
    EXPECT_EQ(server.requestedPduLengths().back(), 480);
  }
}

TEST_F(S7Client, ConnectAcceptsConfirmsOfSeveralShapes) {
  for (const CcShape shape : {CcShape::Full, CcShape::NoParameters, CcShape::Reordered}) {
    SCOPED_TRACE(static_cast<int>(shape));
    Behaviour b;
    b.cc = shape;
    server.setBehaviour(b);
    Link link(server.port(), 2);
    ASSERT_EQ(link.connect(), 0);
    Buffer buffer = untouched();
    EXPECT_EQ(link.read(daveFlags, 0, 10, 2, buffer.data()), 0);
    EXPECT_EQ(buffer[0], expected(daveFlags, 10));
  }
}

TEST_F(S7Client, ConnectTwiceOnOneConnectionKeepsTheLink) {
  Link link(server.port(), 0);
  ASSERT_EQ(link.connect(), 0);
  EXPECT_EQ(link.connect(), 0);
  EXPECT_EQ(server.connects().size(), 1u);
}

struct ConnectFault {
  const char* name;
  Fault fault;
  int result;
};

// Every refusal or failure of the connect ends it with its code within the time-out (the
// connection request and Setup Communication together), shuts the link down and leaves later
// calls failing at once.
TEST_F(S7Client, ConnectFailures) {
  const ConnectFault cases[] = {
      {"DR", Fault::RefuseWithDr, daveErrRefused},
      {"close", Fault::RefuseWithClose, daveErrClosed},
      {"reset", Fault::RefuseWithReset, daveErrClosed},
      {"no answer", Fault::SilentConnect, daveErrTimeout},
      {"late CC", Fault::LateConnect, daveErrTimeout},
      {"malformed CC", Fault::MalformedCc, daveErrMalformed},
      {"setup refused", Fault::SetupAckError, daveResContextNotSupported},
      {"no setup answer", Fault::SilentSetup, daveErrTimeout},
      {"empty data frames without end on setup", Fault::EmptyDtFloodSetup, daveErrMalformed},
  };
  for (const ConnectFault& c : cases) {
    SCOPED_TRACE(c.name);
    Behaviour b;
    b.fault = c.fault;
    b.delay = kLate;
    server.setBehaviour(b);
    Link link(server.port(), 0);
    ASSERT_GT(link.fd, 0);
    EXPECT_EQ(link.connect(), c.result);
    link.endedInTime();
    EXPECT_TRUE(server.waitForOpenAtMost(0, 10s)) << "the client kept the stream open";
    link.expectBroken();
    Buffer buffer = untouched();
    EXPECT_EQ(link.read(daveInputs, 0, 0, 1, buffer.data()), daveErrBroken);
    link.endedAtOnce();
    EXPECT_EQ(link.connect(), daveErrBroken);
    link.endedAtOnce();
    EXPECT_EQ(buffer, untouched());
  }
  EXPECT_TRUE(server.reads().empty());
}

TEST_F(S7Client, SetupTakesTheSmallerPduLength) {
  struct Case {
    uint16_t offered;
    int largestRead;  // bytes a reply of that PDU length carries
  };
  for (const Case c : {Case{240, 240 - 18}, Case{960, 480 - 18}, Case{480, 480 - 18}}) {
    SCOPED_TRACE(c.offered);
    Behaviour b;
    b.pduLength = c.offered;
    server.setBehaviour(b);
    Link link(server.port(), 0);
    ASSERT_EQ(link.connect(), 0);
    std::vector<uint8_t> buffer(c.largestRead + 1, 0xA5);
    EXPECT_EQ(link.read(daveDB, 5, 0, c.largestRead, buffer.data()), 0);
    EXPECT_EQ(buffer[c.largestRead - 1], expected(daveDB, c.largestRead - 1));
    EXPECT_EQ(buffer[c.largestRead], 0xA5);
    const auto readsBefore = server.reads().size();
    EXPECT_EQ(link.read(daveDB, 5, 0, c.largestRead + 1, buffer.data()), daveErrParameter);
    EXPECT_EQ(server.reads().size(), readsBefore);
  }
}

TEST_F(S7Client, SetupWithATooSmallPduFails) {
  Behaviour b;
  b.pduLength = 20;
  server.setBehaviour(b);
  Link link(server.port(), 0);
  EXPECT_EQ(link.connect(), daveErrMalformed);
}

// ---- Reading

TEST_F(S7Client, ReadsOneTwoAndFourBytesOfEachArea) {
  Link link(server.port(), 2);
  ASSERT_EQ(link.connect(), 0);
  struct Area {
    int code;
    int db;
  };
  int start = 0;
  for (const Area area :
       {Area{daveInputs, 0}, Area{daveOutputs, 0}, Area{daveFlags, 0}, Area{daveDB, 5}}) {
    for (const int length : {1, 2, 4}) {
      SCOPED_TRACE(std::to_string(area.code) + " " + std::to_string(length));
      start += 17;
      Buffer buffer = untouched();
      ASSERT_EQ(link.read(area.code, area.db, start, length, buffer.data()), 0);
      for (int i = 0; i < length; ++i) EXPECT_EQ(buffer[i], expected(area.code, start + i));
      for (std::size_t i = length; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xA5);
      const ReadRequest sent{static_cast<uint8_t>(area.code), static_cast<uint16_t>(area.db),
                             static_cast<uint32_t>(start), static_cast<uint16_t>(length)};
      EXPECT_EQ(server.reads().back(), sent);
    }
  }
}

TEST_F(S7Client, ReadsOfAreasWithoutNumberSendDbZero) {
  Link link(server.port(), 0);
  ASSERT_EQ(link.connect(), 0);
  Buffer buffer = untouched();
  ASSERT_EQ(link.read(daveFlags, 9, 3, 1, buffer.data()), 0);
  EXPECT_EQ(server.reads().back().db, 0);
}

TEST_F(S7Client, ReadJoinsAnAnswerSplitOverTwoDataFrames) {
  Link link(server.port(), 0);
  ASSERT_EQ(link.connect(), 0);
  server.setFault(Fault::SplitDt);
  Buffer buffer = untouched();
  ASSERT_EQ(link.read(daveDB, 5, 100, 4, buffer.data()), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(buffer[i], expected(daveDB, 100 + i));
}

// Arguments the client refuses before sending anything; the link stays usable.
TEST_F(S7Client, ReadRefusesBadArgumentsWithoutAnExchange) {
  Link link(server.port(), 0);
  ASSERT_EQ(link.connect(), 0);
  struct Case {
    const char* name;
    int area, db, start, length;
  };
  const Case cases[] = {
      {"length 0", daveInputs, 0, 0, 0},         {"negative length", daveInputs, 0, 0, -1},
      {"length above a PDU", daveDB, 5, 0, 463}, {"huge length", daveDB, 5, 0, 1 << 30},
      {"negative start", daveFlags, 0, -1, 1},   {"start past 21 bits", daveFlags, 0, 0x200000, 1},
      {"unknown area", 0x85, 0, 0, 1},           {"no area", 0, 0, 0, 1},
      {"negative DB", daveDB, -1, 0, 1},         {"DB past 16 bits", daveDB, 65536, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Buffer buffer = untouched();
    EXPECT_EQ(link.read(c.area, c.db, c.start, c.length, buffer.data()), daveErrParameter);
    EXPECT_EQ(buffer, untouched());
  }
  EXPECT_EQ(link.read(daveInputs, 0, 0, 1, nullptr), daveErrParameter);
  EXPECT_TRUE(server.reads().empty());
  Buffer buffer = untouched();
  EXPECT_EQ(link.read(daveInputs, 0, 1, 1, buffer.data()), 0);
}

TEST_F(S7Client, HandlesThatAreNullOrUnconnectedFail) {
  Buffer buffer = untouched();
  EXPECT_EQ(daveReadBytes(nullptr, daveInputs, 0, 0, 1, buffer.data()), daveErrParameter);
  EXPECT_EQ(daveConnectPLC(nullptr), daveErrParameter);
  EXPECT_EQ(daveNewConnection(nullptr, 0, 0, 0), nullptr);
  EXPECT_EQ(daveNewInterface({-1, -1}, "IF1", 0, daveProtoISOTCP, 2), nullptr);
  daveFreeConnection(nullptr);
  daveFreeInterface(nullptr);
  EXPECT_NE(closeSocket(-1), 0);

  Link link(server.port(), 0);
  EXPECT_EQ(daveNewInterface({link.fd, link.fd}, "IF1", 0, 33, 2), nullptr);  // not ISO on TCP
  EXPECT_EQ(daveNewConnection(link.di, 0, 8, 0), nullptr);                    // rack past 7
  EXPECT_EQ(daveNewConnection(link.di, 0, 0, 32), nullptr);                   // slot past 31
  EXPECT_EQ(link.read(daveInputs, 0, 0, 1, buffer.data()), daveErrNotConnected);
  EXPECT_EQ(buffer, untouched());
  EXPECT_TRUE(server.reads().empty());
}

struct ReadFault {
  const char* name;
  Fault fault;
  int result;
  bool breaksLink;
};

// Each fault gives its result, leaves the buffer as it was and ends within the time-out. A fault
// that leaves the stream in doubt shuts it down and every later read fails at once without an
// exchange; a fault the controller reports in a well-framed reply leaves the link usable.
TEST_F(S7Client, ReadFailures) {
  const ReadFault cases[] = {
      // Stream lost or in doubt.
      {"no answer", Fault::Silent, daveErrTimeout, true},
      {"late answer", Fault::Late, daveErrTimeout, true},
      {"close mid reply", Fault::CloseMidReply, daveErrClosed, true},
      {"reset mid reply", Fault::ResetMidReply, daveErrClosed, true},
      {"frame cut short", Fault::FrameCutShort, daveErrTimeout, true},
      {"DR in place of data", Fault::DrInsteadOfDt, daveErrClosed, true},
      {"TPKT version", Fault::BadTpktVersion, daveErrMalformed, true},
      {"TPKT too long", Fault::TpktTooLong, daveErrMalformed, true},
      {"data frames without end", Fault::EndlessDt, daveErrMalformed, true},
      {"empty data frames without end", Fault::EmptyDtFlood, daveErrMalformed, true},
      {"wrong PDU reference", Fault::WrongPduRef, daveErrOutOfStep, true},
      // Reported by the controller.
      {"item out of range", Fault::ItemError, daveResItemOutOfRange, false},
      {"PUT/GET not enabled", Fault::AckError, daveResContextNotSupported, false},
      // Well framed but wrong inside.
      {"truncated PDU", Fault::TruncatedPdu, daveErrMalformed, false},
      {"inconsistent lengths", Fault::InconsistentLengths, daveErrMalformed, false},
      {"longer than asked", Fault::LongerThanAsked, daveErrMalformed, false},
      {"shorter than asked", Fault::ShorterThanAsked, daveErrMalformed, false},
      {"transport size BIT", Fault::BadTransportSize, daveErrMalformed, false},
      {"protocol id", Fault::BadProtocolId, daveErrMalformed, false},
  };
  for (const ReadFault& c : cases) {
    for (const int length : {1, 4}) {
      SCOPED_TRACE(std::string(c.name) + ", length " + std::to_string(length));
      server.setFault(Fault::None);
      Link link(server.port(), 0);
      ASSERT_EQ(link.connect(), 0);
      Behaviour b;
      b.fault = c.fault;
      b.delay = kLate;
      server.setBehaviour(b);
      Buffer buffer = untouched();
      EXPECT_EQ(link.read(daveDB, 5, 20, length, buffer.data()), c.result);
      link.endedInTime();
      EXPECT_EQ(buffer, untouched());

      server.setFault(Fault::None);
      const auto readsBefore = server.reads().size();
      if (c.breaksLink) {
        EXPECT_TRUE(server.waitForOpenAtMost(0, 10s)) << "the client kept the stream open";
        link.expectBroken();
        EXPECT_EQ(link.read(daveDB, 5, 20, length, buffer.data()), daveErrBroken);
        link.endedAtOnce();
        EXPECT_EQ(buffer, untouched());
        EXPECT_EQ(server.reads().size(), readsBefore);
      } else {
        EXPECT_EQ(link.read(daveDB, 5, 20, length, buffer.data()), 0);
        EXPECT_EQ(buffer[0], expected(daveDB, 20));
      }
    }
  }
}

// A peer that sends its answer a byte at a time keeps bytes arriving, but not the call going:
// it ends at the time-out.
TEST_F(S7Client, ATrickledAnswerEndsAtTheTimeout) {
  Link link(server.port(), 0);
  ASSERT_EQ(link.connect(), 0);
  Behaviour b;
  b.fault = Fault::Trickle;
  b.gap = 5ms;
  server.setBehaviour(b);
  // The answer to 440 bytes takes over 2 s at 5 ms a byte.
  std::vector<uint8_t> buffer(440, 0xA5);
  EXPECT_EQ(link.read(daveDB, 5, 0, 440, buffer.data()), daveErrTimeout);
  link.endedInTime();
  EXPECT_EQ(buffer, std::vector<uint8_t>(440, 0xA5));
  EXPECT_TRUE(server.waitForOpenAtMost(0, 10s)) << "the client kept the stream open";
  link.expectBroken();
  EXPECT_EQ(link.read(daveDB, 5, 0, 4, buffer.data()), daveErrBroken);
  link.endedAtOnce();
}

// Bytes that come before a request answer another one: the read fails out of step and breaks
// the link, whether they came after the Setup Communication answer or after a read's.
TEST_F(S7Client, BytesWaitingBeforeARequestAreOutOfStep) {
  for (const bool afterSetup : {true, false}) {
    SCOPED_TRACE(afterSetup ? "after Setup Communication" : "after a read");
    server.setFault(afterSetup ? Fault::Unsolicited : Fault::None);
    Link link(server.port(), 0);
    ASSERT_EQ(link.connect(), 0);
    Buffer buffer = untouched();
    if (!afterSetup) {
      server.setFault(Fault::Unsolicited);
      ASSERT_EQ(link.read(daveDB, 5, 20, 2, buffer.data()), 0);
      EXPECT_EQ(buffer[0], expected(daveDB, 20));
      buffer = untouched();
    }
    // The stray answer came in the same write as the one before, so it is there already.
    ASSERT_TRUE(bytesWaiting(link.fd, 5s));
    const auto readsBefore = server.reads().size();
    EXPECT_EQ(link.read(daveDB, 5, 20, afterSetup ? 1 : 2, buffer.data()), daveErrOutOfStep);
    link.endedInTime();
    EXPECT_EQ(buffer, untouched());
    EXPECT_EQ(server.reads().size(), readsBefore) << "the request must not go out";
    server.setFault(Fault::None);
    EXPECT_TRUE(server.waitForOpenAtMost(0, 10s)) << "the client kept the stream open";
    link.expectBroken();
    EXPECT_EQ(link.read(daveDB, 5, 20, 1, buffer.data()), daveErrBroken);
    link.endedAtOnce();
    EXPECT_EQ(buffer, untouched());
  }
}

TEST_F(S7Client, ReadReportsTheItemReturnCodes) {
  Link link(server.port(), 0);
  ASSERT_EQ(link.connect(), 0);
  Buffer buffer = untouched();
  // Real answers of the server's memory: past the end of an area, a data block that is missing.
  EXPECT_EQ(link.read(daveInputs, 0, S7TestServer::kAreaSize - 1, 2, buffer.data()),
            daveResItemOutOfRange);
  EXPECT_EQ(link.read(daveDB, 77, 0, 1, buffer.data()), daveResItemNotAvailable);
  // And answered on demand.
  for (const uint8_t code : {uint8_t{0x05}, uint8_t{0x0A}, uint8_t{0x03}}) {
    Behaviour b;
    b.fault = Fault::ItemError;
    b.itemCode = code;
    server.setBehaviour(b);
    EXPECT_EQ(link.read(daveFlags, 0, 0, 1, buffer.data()), code);
  }
  EXPECT_EQ(buffer, untouched());
}

TEST_F(S7Client, WritingToAResetStreamDoesNotKillTheProgram) {
  Behaviour b;
  b.fault = Fault::ResetAfterSetup;
  server.setBehaviour(b);
  Link link(server.port(), 0);
  ASSERT_EQ(link.connect(), 0);
  ASSERT_TRUE(server.waitForOpenAtMost(0, 10s));
  Buffer buffer = untouched();
  // Two reads: the first may still be sent before the reset is seen, the second may not.
  const int first = link.read(daveInputs, 0, 0, 1, buffer.data());
  EXPECT_TRUE(first == daveErrClosed || first == daveErrSocket) << first;
  EXPECT_EQ(link.read(daveInputs, 0, 0, 1, buffer.data()), daveErrBroken);
  EXPECT_EQ(buffer, untouched());
}

// ---- Opening the socket

TEST(S7Address, DottedQuadsAreFourDecimalOctets) {
  struct Case {
    const char* text;
    bool ok;
    uint32_t address;
  };
  const Case cases[] = {
      {"010.000.000.001", true, 0x0A000001},  // leading zeros are decimal, not octal
      {"127.0.0.1", true, 0x7F000001},
      {"255.255.255.255", true, 0xFFFFFFFF},
      {"0.0.0.0", true, 0},
      {"192.168.008.009", true, 0xC0A80809},
      {"1.2.3", false, 0},
      {"1.2.3.4.5", false, 0},
      {"256.1.1.1", false, 0},
      {"1.2.3.256", false, 0},
      {"", false, 0},
      {"1..2.3", false, 0},
      {"1.2.3.", false, 0},
      {".1.2.3", false, 0},
      {"0001.2.3.4", false, 0},
      {"1.2.3.4 ", false, 0},
      {" 1.2.3.4", false, 0},
      {"1.2.3.-4", false, 0},
      {"0x1.2.3.4", false, 0},
      {"a.b.c.d", false, 0},
      {"localhost", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    uint32_t address = 12345;
    EXPECT_EQ(s7::parseDottedQuad(c.text, &address), c.ok);
    if (c.ok) {
      EXPECT_EQ(address, c.address);
    }
  }
  uint32_t address = 0;
  EXPECT_FALSE(s7::parseDottedQuad(nullptr, &address));
}

// Bad ports and addresses fail without a connection attempt.
TEST_F(S7Client, OpenSocketRefusesBadPortsAndAddresses) {
  struct Case {
    int32_t port;
    const char* peer;
  };
  const Case cases[] = {
      {0, "127.0.0.1"},     {65536, "127.0.0.1"},     {-1, "127.0.0.1"},
      {99999, "127.0.0.1"}, {server.port(), "1.2.3"}, {server.port(), "127.0.0.1.5"},
      {server.port(), ""},  {server.port(), nullptr}, {server.port(), "256.0.0.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.port) + " " + (c.peer ? c.peer : "null"));
    EXPECT_LE(openSocket(c.port, c.peer), 0);
  }
  EXPECT_EQ(server.acceptedConnections(), 0);
}

TEST_F(S7Client, OpenSocketTakesLeadingZerosAsDecimal) {
  const int32_t fd = openSocket(server.port(), "127.000.000.001");
  ASSERT_GT(fd, 0);
  EXPECT_EQ(closeSocket(fd), 0);
}

TEST(S7OpenSocket, AClosedPortFails) {
  const ClosedPort closed;
  EXPECT_LE(mustFinish("openSocket", [&] { return openSocket(closed.port(), "127.0.0.1"); }), 0);
}

TEST(S7OpenSocket, AnUnreachableHostFailsWithinTheConnectBound) {
  // TEST-NET-1 (RFC 5737): never routed; the connect fails at once or after its 5 s bound.
  EXPECT_LE(mustFinish("openSocket", [] { return openSocket(102, "192.0.2.1"); }), 0);
}

// ---- Checking the connection confirm

// A COTP CC (after its TPKT header): the fixed header with `classByte`, then `parameters`.
s7::Bytes confirm(const s7::Bytes& parameters, uint8_t classByte = 0x00) {
  s7::Bytes tpdu = {
      static_cast<uint8_t>(6 + parameters.size()), 0xD0, 0x00, 0x01, 0x00, 0x01, classByte};
  for (const uint8_t b : parameters) tpdu.push_back(b);
  return tpdu;
}

// Every byte of the confirm is checked against the length that announced it, and a TPDU size
// must lie between 128 octets and the 1024 asked for.
TEST(S7Frames, AConnectConfirmIsCheckedToItsLastByte) {
  s7::Bytes longerThanTheFrame = confirm({});
  longerThanTheFrame[0] = 0x10;
  struct Case {
    const char* name;
    s7::Bytes tpdu;
    int result;
  };
  const Case cases[] = {
      {"the fixed header only", confirm({}), 0},
      {"TPDU size 128", confirm({0xC0, 0x01, 0x07}), 0},
      {"TPDU size 1024 and the TSAPs", confirm({0xC0, 0x01, 0x0A, 0xC1, 0x02, 0x01, 0x00}), 0},
      {"an unknown parameter", confirm({0xC5, 0x01, 0xFF}), 0},
      {"TPDU size 64", confirm({0xC0, 0x01, 0x06}), daveErrMalformed},
      {"TPDU size 2048", confirm({0xC0, 0x01, 0x0B}), daveErrMalformed},
      {"a TPDU size of two bytes", confirm({0xC0, 0x02, 0x0A, 0x00}), daveErrMalformed},
      {"a parameter past the header", confirm({0xC1, 0x04, 0x01, 0x00}), daveErrMalformed},
      {"half a parameter", confirm({0xC1}), daveErrMalformed},
      {"a header longer than the frame", longerThanTheFrame, daveErrMalformed},
      {"class 1", confirm({}, 0x10), daveErrMalformed},
      {"a length indicator alone", {0x06}, daveErrMalformed},
      {"a DR", {0x06, 0x80, 0x00, 0x01, 0x00, 0x01, 0x00}, daveErrRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(s7::parseConnectConfirm(c.tpdu), c.result);
  }
}

// ---- Joining data frames

// A DT TPDU (after its TPKT header) with `payload` bytes.
s7::Bytes dataFrame(std::size_t payload, bool eot) {
  s7::Bytes tpdu = {0x02, 0xF0, static_cast<uint8_t>(eot ? 0x80 : 0x00)};
  tpdu.resize(tpdu.size() + payload, 0x11);
  return tpdu;
}

// A PDU takes at most kMaxDtsPerPdu DTs, whether they carry bytes or not.
TEST(S7Frames, APduTakesABoundedNumberOfDataFrames) {
  constexpr std::size_t kBound = s7::kMaxDtsPerPdu;
  struct Case {
    const char* name;
    std::size_t frames;   // in all, the last one with EOT and one byte
    std::size_t payload;  // of each frame before the last
    int result;
  };
  const Case cases[] = {
      {"one frame", 1, 0, 0},
      {"the bound, empty frames first", kBound, 0, 0},
      {"the bound, frames with bytes", kBound, 10, 0},
      {"one past the bound, empty frames first", kBound + 1, 0, daveErrMalformed},
      {"one past the bound, frames with bytes", kBound + 1, 1, daveErrMalformed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s7::PduAssembler assembler(s7::kRequestedPduLength);
    int rc = 0;
    for (std::size_t i = 1; i < c.frames && rc == 0; ++i)
      rc = assembler.add(dataFrame(c.payload, false));
    if (rc == 0) rc = assembler.add(dataFrame(1, true));
    EXPECT_EQ(rc, c.result);
    EXPECT_EQ(assembler.complete(), c.result == 0);
    if (c.result == 0) {
      EXPECT_EQ(assembler.pdu().size(), (c.frames - 1) * c.payload + 1);
    }
  }
}

}  // namespace
