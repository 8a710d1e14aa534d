// The link's connect sequence against our S7 test server over loopback TCP, with no window:
// the steps it announces, what it holds on each outcome, and that it closes what it replaces.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "s7/PlcLink.h"
#include "s7/nodave.h"
#include "tests/s7server/S7TestServer.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/Descriptors.h"
#include "tests/support/MustFinish.h"

using s7test::Fault;
using s7test::S7TestServer;
using Result = PlcLink::ConnectResult;
using Step = PlcLink::ConnectStep;

namespace {

using namespace std::chrono_literals;

// A connect that gets past opening its socket announces all three steps in this order, whether the
// peer then accepts or refuses.
const std::vector<Step> kAllSteps = {Step::SocketOpen, Step::InterfaceMade, Step::ConnectionMade};

// One connect, with the steps it announced and, at the first of them, the new socket.
struct Attempt {
  Result result = Result::NoSocket;
  std::vector<Step> steps;
  // Read at SocketOpen, while the descriptor is fresh, so a test can still check that this very
  // socket was closed after the link has reset its descriptors to 0.
  std::string socket;  // the descriptor table's name of the socket it opened

  Attempt(PlcLink& link, uint16_t port, int slot = 0, const std::string& address = "127.0.0.1") {
    const MustFinish bound("PlcLink::connect");
    result = link.connect(address, port, slot, [&](Step step) {
      steps.push_back(step);
      if (step == Step::SocketOpen) socket = descriptorTarget(link.Fds().FdLectura);
    });
  }
};

// Reads one input byte at address 0; daveReadBytes gives 0 when the read succeeds.
bool reads(const PlcLink& link) {
  std::array<uint8_t, 1> buffer{};
  return mustFinish("daveReadBytes", [&] {
           return daveReadBytes(link.Conexion(), daveInputs, 0, 0, 1, buffer.data());
         }) == 0;
}

// A closed or never-opened link shows 0 in both descriptors, not -1, besides null pointers.
void expectNoLink(const PlcLink& link) {
  EXPECT_EQ(link.Conexion(), nullptr);
  EXPECT_EQ(link.Interfaz(), nullptr);
  EXPECT_EQ(link.Fds().FdLectura, 0);
  EXPECT_EQ(link.Fds().FdEscritura, 0);
}

TEST(PlcLink, ConnectAnnouncesEachStepAndHoldsAWorkingLink) {
  struct Case {
    int slot;
    uint16_t remoteTsap;
  };
  // Each slot gets a fresh server, so its connects() holds this connect alone. The remote TSAP it
  // records ends in the slot: 0x0100 for slot 0 and 0x0102 for slot 2.
  for (const Case c : {Case{0, 0x0100}, Case{2, 0x0102}}) {
    SCOPED_TRACE(c.slot);
    S7TestServer server;
    PlcLink link;
    const Attempt a(link, server.port(), c.slot);
    EXPECT_EQ(a.result, Result::Connected);
    EXPECT_EQ(a.steps, kAllSteps);
    EXPECT_FALSE(a.socket.empty()) << "the socket is open when its step is announced";

    EXPECT_GT(link.Fds().FdLectura, 0);
    EXPECT_EQ(link.Fds().FdEscritura, link.Fds().FdLectura);
    EXPECT_EQ(descriptorTarget(link.Fds().FdLectura), a.socket);
    ASSERT_NE(link.Interfaz(), nullptr);
    EXPECT_EQ(link.Interfaz()->timeout, kPlcTimeoutUs);
    ASSERT_NE(link.Conexion(), nullptr);
    const auto connects = server.connects();
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_EQ(connects.back().remoteTsap, c.remoteTsap);
    const std::array<uint8_t, 2> bytes = {0x12, 0x34};
    // Puts 0x12 0x34 at byte 10 of the server's flags; the read of 2 bytes from daveFlags, block
    // 0, start 10 must return them unchanged.
    server.setBytes(S7TestServer::kFlags, 0, 10, bytes);
    std::array<uint8_t, 2> buffer{};
    EXPECT_EQ(daveReadBytes(link.Conexion(), daveFlags, 0, 10, 2, buffer.data()), 0);
    EXPECT_EQ(buffer, bytes);
    EXPECT_TRUE(server.protocolErrors().empty());
  }
}

TEST(PlcLink, ConnectWithoutACallbackAndAddressesAsTyped) {
  S7TestServer server;
  PlcLink link;
  // Leading zeros are decimal, as the address boxes give them.
  EXPECT_EQ(link.connect("127.000.000.001", server.port(), 0), Result::Connected);
  EXPECT_TRUE(reads(link));
}

TEST(PlcLink, ASocketThatDoesNotOpenLeavesTheEarlierLinkInForce) {
  S7TestServer server;
  PlcLink link;
  // Without a link, and with one in force.
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier);
    if (earlier) {
      ASSERT_EQ(Attempt(link, server.port()).result, Result::Connected);
    }
    const PlcLink::TFds before = link.Fds();
    daveConnection* const connection = link.Conexion();

    // Nothing answers on the closed port, so the attempt fails before any step is announced and
    // leaves the link's descriptors and connection as they were.
    const ClosedPort closed;
    const Attempt a(link, closed.port());
    EXPECT_EQ(a.result, Result::NoSocket);
    EXPECT_TRUE(a.steps.empty());
    EXPECT_EQ(link.Fds().FdLectura, before.FdLectura);
    EXPECT_EQ(link.Conexion(), connection);
    if (earlier) {
      EXPECT_TRUE(reads(link)) << "the caller closes the earlier link, not the failed attempt";
      // The earlier connection is still the server's only open one.
      EXPECT_EQ(server.openConnections(), 1);
    } else {
      expectNoLink(link);
    }
  }
  // Only now is the earlier link closed; waitForOpenAtMost waits up to 10 s for the server to see
  // no connection open.
  link.closeLink();
  expectNoLink(link);
  EXPECT_TRUE(server.waitForOpenAtMost(0, 10s));
}

TEST(PlcLink, ARefusingPeerLeavesNoLinkOpen) {
  struct Case {
    const char* what;
    Fault fault;
  };
  const Case cases[] = {
      {"connection refused", Fault::RefuseWithDr},
      {"connection closed", Fault::RefuseWithClose},
      {"connection reset", Fault::RefuseWithReset},
      {"setup refused", Fault::SetupAckError},
  };
  // One server takes every case's first link. Each fault gets a fresh peer, so its accepted count
  // of 1 is this attempt alone.
  S7TestServer server;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A refused attempt on a link in force: the earlier one is replaced, the new one closed.
    PlcLink link;
    const Attempt first(link, server.port());
    ASSERT_EQ(first.result, Result::Connected);

    S7TestServer peer;
    peer.setFault(c.fault);
    // The refusal comes after the socket opened, so all three steps are announced. By then the
    // earlier link has been closed too, leaving no link at all.
    const Attempt a(link, peer.port(), 2);
    EXPECT_EQ(a.result, Result::Refused);
    EXPECT_EQ(a.steps, kAllSteps);
    ASSERT_FALSE(a.socket.empty());
    expectNoLink(link);
    EXPECT_FALSE(descriptorOpen(a.socket)) << "the refused socket";
    EXPECT_FALSE(descriptorOpen(first.socket)) << "the earlier socket";
    EXPECT_EQ(peer.acceptedConnections(), 1);
    EXPECT_TRUE(peer.waitForOpenAtMost(0, 10s));
    EXPECT_TRUE(server.waitForOpenAtMost(0, 10s));
  }
}

TEST(PlcLink, ASecondConnectClosesTheFirstLink) {
  S7TestServer server;
  S7TestServer other;
  PlcLink link;
  const Attempt first(link, server.port());
  ASSERT_EQ(first.result, Result::Connected);
  ASSERT_EQ(server.openConnections(), 1);

  // To the same controller, then to another one.
  const Attempt second(link, server.port(), 2);
  ASSERT_EQ(second.result, Result::Connected);
  EXPECT_FALSE(descriptorOpen(first.socket));
  // Two accepted but one still open: the second connect replaced the first rather than adding to
  // it.
  EXPECT_EQ(server.acceptedConnections(), 2);
  EXPECT_TRUE(server.waitForOpenAtMost(1, 10s)) << "the first connection must be closed";
  EXPECT_TRUE(reads(link));

  const Attempt third(link, other.port());
  ASSERT_EQ(third.result, Result::Connected);
  EXPECT_FALSE(descriptorOpen(second.socket));
  EXPECT_TRUE(server.waitForOpenAtMost(0, 10s));
  EXPECT_TRUE(reads(link));
  EXPECT_EQ(other.openConnections(), 1);
  // Only the read made before switching to the other server reached this one.
  EXPECT_EQ(server.reads().size(), 1u) << "reads go through the link in force only";
}

TEST(PlcLink, ClosingAndDestroyingCloseEverything) {
  S7TestServer server;
  std::string socket;
  {
    PlcLink link;
    link.closeLink();  // nothing to close
    expectNoLink(link);
    const Attempt a(link, server.port());
    ASSERT_EQ(a.result, Result::Connected);
    link.closeLink();
    expectNoLink(link);
    EXPECT_FALSE(descriptorOpen(a.socket));
    EXPECT_TRUE(server.waitForOpenAtMost(0, 10s));
    link.closeLink();  // twice is harmless

    const Attempt b(link, server.port());
    ASSERT_EQ(b.result, Result::Connected);
    // Kept outside the block so the socket can be checked after the link's destructor has run.
    socket = b.socket;
    ASSERT_TRUE(descriptorOpen(socket));
  }
  EXPECT_FALSE(descriptorOpen(socket)) << "closed with the link";
  EXPECT_TRUE(server.waitForOpenAtMost(0, 10s));
}

}  // namespace
