// The client's bytes on the wire, decoded by Wireshark's dissectors (tshark) as the outside
// reference: a connect and a read of each area, recorded by the test server, written as a hex
// dump, turned into a capture by text2pcap.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "s7/nodave.h"
#include "tests/s7server/S7TestServer.h"
#include "tests/support/MustFinish.h"

namespace {

constexpr int kCapturePort = 20102;  // not tpkt's usual port, so the -d option does the decoding
// Wireshark's tools start slowly on a loaded machine.
constexpr std::chrono::milliseconds kToolWithin{60'000};

// Runs a shell command, which must finish; its standard output, and its exit status in *status.
std::string run(const std::string& command, int* status) {
  const MustFinish bound(command, kToolWithin);
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    *status = -1;
    return out;
  }
  char chunk[4096];
  std::size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
  const int rc = ::pclose(pipe);
  *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

std::vector<std::string> split(const std::string& text, char by) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, by)) parts.push_back(part);
  return parts;
}

// text2pcap's input: per frame a direction line (I from the client, O from the server), then
// offset and bytes.
void writeHexDump(const std::vector<s7test::WireFrame>& frames, const std::string& path) {
  std::ofstream out(path);
  for (const s7test::WireFrame& f : frames) {
    out << (f.fromClient ? "I\n" : "O\n");
    char text[32];
    for (std::size_t i = 0; i < f.bytes.size(); ++i) {
      if (i % 16 == 0) {
        std::snprintf(text, sizeof text, "%s%06zx", i == 0 ? "" : "\n", i);
        out << text;
      }
      std::snprintf(text, sizeof text, " %02x", f.bytes[i]);
      out << text;
    }
    out << "\n";
  }
}

TEST(S7Wire, TsharkDecodesConnectAndReadsOfEachArea) {
  char dirTemplate[] = "/tmp/s7wire-XXXXXX";
  ASSERT_NE(::mkdtemp(dirTemplate), nullptr);
  const std::string dir = dirTemplate;

  {
    const MustFinish bound("the connect and the reads");
    s7test::S7TestServer server;
    const int32_t fd = openSocket(server.port(), "127.0.0.1");
    ASSERT_GT(fd, 0);
    daveInterface* di = daveNewInterface({fd, fd}, "IF1", 0, daveProtoISOTCP, 2);
    daveConnection* dc = daveNewConnection(di, 0, 0, 2);
    ASSERT_EQ(daveConnectPLC(dc), 0);
    uint8_t buffer[4];
    EXPECT_EQ(daveReadBytes(dc, daveInputs, 0, 3, 1, buffer), 0);
    EXPECT_EQ(daveReadBytes(dc, daveOutputs, 0, 5, 2, buffer), 0);
    EXPECT_EQ(daveReadBytes(dc, daveFlags, 0, 1024, 4, buffer), 0);
    server.setBytes(s7test::S7TestServer::kDataBlocks, 12, 0, std::vector<uint8_t>(400, 1));
    EXPECT_EQ(daveReadBytes(dc, daveDB, 12, 300, 4, buffer), 0);
    daveFreeConnection(dc);
    daveFreeInterface(di);
    closeSocket(fd);
    EXPECT_TRUE(server.protocolErrors().empty());
    writeHexDump(server.wire(), dir + "/wire.txt");
  }

  int status = 0;
  run("text2pcap -q -D -T 49152," + std::to_string(kCapturePort) + " " + dir + "/wire.txt " + dir +
          "/wire.pcap 2>&1",
      &status);
  ASSERT_EQ(status, 0) << "text2pcap failed (is tshark installed?)";

  const char* fields[] = {"cotp.type",
                          "cotp.tpdu_size",
                          "cotp.src-tsap",
                          "cotp.dst-tsap",
                          "s7comm.header.rosctr",
                          "s7comm.param.func",
                          "s7comm.param.pdu_length",
                          "s7comm.param.item.transp_size",
                          "s7comm.param.item.area",
                          "s7comm.param.item.db",
                          "s7comm.param.item.address.byte",
                          "s7comm.param.item.length",
                          "s7comm.data.returncode",
                          "_ws.malformed"};
  std::string command = "HOME=" + dir + " tshark -n -r " + dir +
                        "/wire.pcap -d tcp.port==" + std::to_string(kCapturePort) +
                        ",tpkt -T fields -E separator=/t";
  for (const char* f : fields) command += std::string(" -e ") + f;
  command += " 2>/dev/null";
  const std::string out = run(command, &status);
  ASSERT_EQ(status, 0) << "tshark failed (is it installed?)\n" << out;

  // One row per frame: client CR, server CC, then request and answer of setup and each read.
  const std::vector<std::string> expected = {
      "0x0e\t1024\t0x0100\t0x0102" + std::string(10, '\t'),  // CR to TSAP 0x0102: rack 0, slot 2
      "0x0d\t1024\t0x0100\t0x0102" + std::string(10, '\t'),  // CC
      "0x0f\t\t\t\t1\t0xf0\t480\t\t\t\t\t\t\t",
      "0x0f\t\t\t\t3\t0xf0\t480\t\t\t\t\t\t\t",
      "0x0f\t\t\t\t1\t0x04\t\t2\t0x81\t0\t3\t1\t\t",
      "0x0f\t\t\t\t3\t0x04\t\t\t\t\t\t\t0xff\t",
      "0x0f\t\t\t\t1\t0x04\t\t2\t0x82\t0\t5\t2\t\t",
      "0x0f\t\t\t\t3\t0x04\t\t\t\t\t\t\t0xff\t",
      "0x0f\t\t\t\t1\t0x04\t\t2\t0x83\t0\t1024\t4\t\t",
      "0x0f\t\t\t\t3\t0x04\t\t\t\t\t\t\t0xff\t",
      "0x0f\t\t\t\t1\t0x04\t\t2\t0x84\t12\t300\t4\t\t",
      "0x0f\t\t\t\t3\t0x04\t\t\t\t\t\t\t0xff\t",
  };
  const std::vector<std::string> rows = split(out, '\n');
  ASSERT_EQ(rows.size(), expected.size()) << out;
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(rows[i], expected[i]) << "frame " << i + 1;
  EXPECT_EQ(out.find("_ws.malformed"), std::string::npos);

  // Nor a malformed mark or a warning of any dissector anywhere in the capture.
  const std::string flagged = run("HOME=" + dir + " tshark -n -r " + dir +
                                      "/wire.pcap -d tcp.port==" + std::to_string(kCapturePort) +
                                      ",tpkt -Y '_ws.malformed || _ws.expert.severity >= "
                                      "warning' 2>/dev/null",
                                  &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(flagged, "");

  std::system(("rm -rf " + dir).c_str());
}

}  // namespace
