#pragma once

// S7 client over ISO on TCP (RFC 1006 / ISO 8073 class 0), with exactly the operations the
// program needs. Declarations only; the implementation documents the protocol.
#include <cstdint>

struct daveFileDescriptors {
  int32_t rfd;
  int32_t wfd;
};

struct daveInterface {
  int32_t timeout;  // microseconds; first member; then private state
};

struct daveConnection;

int32_t openSocket(int32_t port, const char* peer);  // > 0: descriptor; else failure
daveInterface* daveNewInterface(daveFileDescriptors fds, const char* name, int localMPI,
                                int protocol, int speed);
daveConnection* daveNewConnection(daveInterface* di, int mpi, int rack, int slot);
int daveConnectPLC(daveConnection* dc);  // 0: connected
int daveReadBytes(daveConnection* dc, int area, int dbNumber, int start, int length,
                  void* buffer);  // 0: read
