// s7testserver [port] [pattern]: serves on 127.0.0.1 until interrupted, for trying the viewer by
// hand. The pattern fills I, Q, M and data blocks 1 to 10: "count" (each byte its address modulo
// 256, the default), "zero", or one byte in hex such as "a5".
#include <unistd.h>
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

bool parsePattern(const char* text, int* value) {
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

}  // namespace

int main(int argc, char** argv) {
  long port = 1102;
  int pattern = -1;
  if (argc > 1) {
    char* end = nullptr;
    port = std::strtol(argv[1], &end, 10);
    if (*argv[1] == '\0' || *end != '\0' || port < 0 || port > 65535) {
      std::fprintf(stderr, "usage: %s [port] [count|zero|XX]\n", argv[0]);
      return 2;
    }
  }
  if (argc > 2 && !parsePattern(argv[2], &pattern)) {
    std::fprintf(stderr, "usage: %s [port] [count|zero|XX]\n", argv[0]);
    return 2;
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
    while (stop == 0) pause();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "s7testserver: %s\n", e.what());
    return 1;
  }
  return 0;
}
