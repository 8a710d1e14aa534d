#pragma once

// TCP streams to the controller, over the system's sockets. Every call that waits ends by its
// deadline whatever the peer does: a deadline already passed is a time-out even with bytes
// waiting, so a peer that keeps sending cannot hold a call past it.
//
// A descriptor is a 32-bit signed integer greater than 0, the form the callers store. On Windows
// a socket handle is pointer-sized, but handles only use their lower 32 bits; one that does not
// fit 1 to 2^31-1 is closed and the open fails, so no handle is ever cut short.
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace sockets {

using Clock = std::chrono::steady_clock;

enum class Result {
  ok,
  timedOut,  // the deadline passed first
  closed,    // the peer closed or reset the stream, or it was shut down here
  failed,    // another error of the system
};

// What a look at the stream finds, without taking anything from it.
enum class Waiting { nothing, bytes, closed, failed };

// Opens a stream to the IPv4 `address` (host order) and `port`, with no send delay, not
// inherited by started programs; gives up after `timeout`. A descriptor, else -1.
int32_t connectTcp(uint32_t address, uint16_t port, Clock::duration timeout);

Result sendAll(int32_t fd, const uint8_t* bytes, std::size_t count, Clock::time_point deadline);
// Exactly `count` bytes into `into`, or the reason there are none.
Result receiveExactly(int32_t fd, uint8_t* into, std::size_t count, Clock::time_point deadline);
// Does not wait.
Waiting peek(int32_t fd);

// Ends the stream both ways; the descriptor stays open.
void shutdownStream(int32_t fd);
// False when fd is no open descriptor.
bool closeDescriptor(int32_t fd);

}  // namespace sockets
