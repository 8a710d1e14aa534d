#pragma once

// The system's socket calls under platform/Sockets.cpp, one source for each system. None of
// them waits but `wait`.
#include <cstddef>
#include <cstdint>

namespace sockets::calls {

enum class Io {
  moved,        // bytes went through (the count is given), or the call completed
  wouldBlock,   // nothing yet; a connect is under way
  interrupted,  // a signal came first: call again
  closed,       // the stream is closed, reset or shut down
  failed,
};

enum class Direction { in, out };
enum class Wait { ready, timedOut, interrupted, failed };

// A stream socket that does not block, sends without delay and is not inherited; -1 on failure.
int32_t openStream();
// moved: connected at once; wouldBlock: the outcome comes with the socket turning writable.
Io startConnect(int32_t fd, uint32_t address, uint16_t port);
// After the socket turned writable: whether the connect ended well.
bool connectSucceeded(int32_t fd);

Io sendSome(int32_t fd, const uint8_t* bytes, std::size_t count, std::size_t* sent);
// Without blocking; a stream that ended is closed.
Io receiveSome(int32_t fd, uint8_t* into, std::size_t count, std::size_t* got);
// Waits up to `ms` for `fd` to turn readable or writable; errors and hang-ups count as ready,
// since they show in the following call.
Wait wait(int32_t fd, Direction direction, int ms);

// One byte left in place; does not block. moved: bytes are waiting.
Io peek(int32_t fd);

void shutdown(int32_t fd);
bool close(int32_t fd);

}  // namespace sockets::calls
