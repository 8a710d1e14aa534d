// Temporary stand-in until the S7 client lands: every connect fails at the socket.
#include "connection/nodave.h"

int32_t openSocket(int32_t, const char*) { return -1; }
daveInterface* daveNewInterface(daveFileDescriptors, const char*, int, int, int) { return nullptr; }
daveConnection* daveNewConnection(daveInterface*, int, int, int) { return nullptr; }
int daveConnectPLC(daveConnection*) { return -1; }
int daveReadBytes(daveConnection*, int, int, int, int, void*) { return -1; }
void closeSocket(int32_t) {}
void daveFreeConnection(daveConnection*) {}
void daveFreeInterface(daveInterface*) {}
