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

// Every exchange with the controller waits at most 5 s: a new interface's timeout.
inline constexpr int32_t kPlcTimeoutUs = 5'000'000;

struct daveConnection;

int32_t openSocket(int32_t port, const char* peer);  // > 0: descriptor; else failure
daveInterface* daveNewInterface(daveFileDescriptors fds, const char* name, int localMPI,
                                int protocol, int speed);
daveConnection* daveNewConnection(daveInterface* di, int mpi, int rack, int slot);
int daveConnectPLC(daveConnection* dc);  // 0: connected
int daveReadBytes(daveConnection* dc, int area, int dbNumber, int start, int length,
                  void* buffer);  // 0: read

// Release. The descriptor belongs to the caller: the interface and the connection never close it
// (a broken link only shuts the stream down), so closeSocket is the one place it is closed.
// Free the connection before its interface. Each accepts null.
int closeSocket(int32_t fd);  // 0: closed
void daveFreeConnection(daveConnection* dc);
void daveFreeInterface(daveInterface* di);

// Protocol code of ISO on TCP for daveNewInterface.
inline constexpr int daveProtoISOTCP = 122;

// Memory areas for daveReadBytes.
inline constexpr int daveInputs = 0x81;
inline constexpr int daveOutputs = 0x82;
inline constexpr int daveFlags = 0x83;
inline constexpr int daveDB = 0x84;

// Results of daveConnectPLC and daveReadBytes. 0 is success. A positive value is the
// controller's own answer: an item's return code (below 0x100), or the reply header's error
// class << 8 | error code. Negative values are this client's.
inline constexpr int daveResOK = 0;
inline constexpr int daveResItemOutOfRange = 0x05;         // address out of range
inline constexpr int daveResItemNotAvailable = 0x0A;       // object does not exist
inline constexpr int daveResContextNotSupported = 0x8104;  // S7-1200/1500 without PUT/GET access
inline constexpr int daveErrParameter = -1;                // bad argument; nothing was sent
inline constexpr int daveErrNotConnected = -2;  // no connect has succeeded on this connection
inline constexpr int daveErrBroken = -3;        // an earlier failure broke the link; nothing sent
inline constexpr int daveErrTimeout = -4;       // no complete answer within the interface's timeout
inline constexpr int daveErrClosed = -5;        // the controller closed or reset the stream
inline constexpr int daveErrRefused = -6;       // the controller refused the connection (COTP DR)
inline constexpr int daveErrMalformed = -7;     // a reply failed a check
inline constexpr int daveErrOutOfStep = -8;     // a reply to another request
inline constexpr int daveErrSocket = -9;        // another socket error

// True when the link of `dc` is broken (a time-out, a closed or reset stream, a reply out of
// step): every later call on it fails at once. Also true for null.
bool daveLinkBroken(const daveConnection* dc);
