// s7testserver [port] [pattern]: serves on 127.0.0.1 until interrupted, for trying the viewer by
// hand. The pattern fills I, Q, M and data blocks 1 to 10: "count" (each byte its address modulo
// 256, the default), "zero", or one byte in hex such as "a5". "wave" keeps the memory moving
// every 100 ms: each byte of I, Q and M counts up at its own pace (byte k every k % 8 + 1 ticks),
// and data block 1 holds slow waves between 0 and 100 (see `moveWaves`).
#include <unistd.h>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

#include "tests/s7server/S7TestServer.h"

namespace {

volatile std::sig_atomic_t stop = 0;

void onSignal(int) {
  stop = 1;
}

constexpr int kWave = -2;

void putBig(std::vector<uint8_t>& to, std::size_t at, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i, value >>= 8)
    to[at + static_cast<std::size_t>(i)] = value & 0xFF;
}

uint32_t realBits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Tick t of the "wave" pattern. Data block 1: Int at 0 and 2, Real at 4 and 8, DInt at 12,
// Byte at 16, UInt at 18, SInt at 20, USInt at 21, UDInt at 22.
void moveWaves(s7test::S7TestServer& server, uint32_t t) {
  std::vector<uint8_t> bits(64);
  for (std::size_t k = 0; k < bits.size(); ++k) bits[k] = static_cast<uint8_t>(t / (k % 8 + 1));
  for (uint8_t area : {s7test::S7TestServer::kInputs, s7test::S7TestServer::kOutputs,
                       s7test::S7TestServer::kFlags})
    server.setBytes(area, 0, 0, bits);

  const double x = static_cast<double>(t);
  std::vector<uint8_t> db(26);
  putBig(db, 0, static_cast<uint32_t>(std::lround(50 + 40 * std::sin(x / 20))), 2);
  putBig(db, 2, static_cast<uint32_t>(t % 100 < 50 ? 25 + t % 50 : 75 - t % 50), 2);
  putBig(db, 4, realBits(static_cast<float>(50 + 30 * std::sin(x / 15))), 4);
  putBig(db, 8, realBits(static_cast<float>(50 + 45 * std::cos(x / 33))), 4);
  putBig(db, 12, t % 100, 4);
  putBig(db, 16, (t * 3) % 100, 1);
  putBig(db, 18, static_cast<uint32_t>(std::lround(60 + 20 * std::sin(x / 7))), 2);
  putBig(db, 20, static_cast<uint32_t>(std::lround(15 + 10 * std::sin(x / 11))), 1);
  putBig(db, 21, (t / 10) % 2 == 0 ? 90 : 80, 1);
  putBig(db, 22, static_cast<uint32_t>(std::lround(35 + 25 * std::sin(x / 40))), 4);
  server.setBytes(s7test::S7TestServer::kDataBlocks, 1, 0, db);
}

bool parsePattern(const char* text, int* value) {
  if (std::strcmp(text, "wave") == 0) {
    *value = kWave;
    return true;
  }
  if (std::strcmp(text, "count") == 0) {
    *value = -1;
    return true;
  }
  if (std::strcmp(text, "zero") == 0) {
    *value = 0;
    return true;
  }
  char* end = nullptr;
  const long v = std::strtol(text, &end, 16);
  if (*text == '\0' || *end != '\0' || v < 0 || v > 255) return false;
  *value = static_cast<int>(v);
  return true;
}

int usage(const char* program) {
  std::fprintf(stderr, "usage: %s [port] [count|zero|wave|XX]\n", program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  long port = 1102;
  int pattern = -1;
  if (argc > 1) {
    char* end = nullptr;
    port = std::strtol(argv[1], &end, 10);
    if (*argv[1] == '\0' || *end != '\0' || port < 0 || port > 65535) {
      return usage(argv[0]);
    }
  }
  if (argc > 2 && !parsePattern(argv[2], &pattern)) {
    return usage(argv[0]);
  }
  try {
    s7test::S7TestServer server(static_cast<uint16_t>(port));
    std::vector<uint8_t> bytes(s7test::S7TestServer::kAreaSize);
    for (std::size_t i = 0; i < bytes.size(); ++i)
      bytes[i] = static_cast<uint8_t>(pattern < 0 ? i : static_cast<std::size_t>(pattern));
    for (uint8_t area : {s7test::S7TestServer::kInputs, s7test::S7TestServer::kOutputs,
                         s7test::S7TestServer::kFlags})
      server.setBytes(area, 0, 0, bytes);
    for (uint16_t db = 1; db <= 10; ++db)
      server.setBytes(s7test::S7TestServer::kDataBlocks, db, 0, bytes);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("S7 test server on 127.0.0.1:%u (Ctrl+C ends it)\n", server.port());
    std::fflush(stdout);
    for (uint32_t t = 0; stop == 0; ++t) {
      if (pattern != kWave) {
        pause();
        continue;
      }
      moveWaves(server, t);
      usleep(100'000);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "s7testserver: %s\n", e.what());
    return 1;
  }
  return 0;
}
