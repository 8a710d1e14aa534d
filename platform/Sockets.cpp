// The loops over the system's socket calls: each checks the deadline itself, so that neither a
// flood of bytes nor a trickle holds a call past it.
#include "platform/Sockets.h"

#include "platform/SocketCalls.h"

namespace sockets {

namespace {

// A deadline equal to now already counts as passed.
bool passed(Clock::time_point deadline) {
  return Clock::now() >= deadline;
}

// Milliseconds left for a wait, rounded up so a wait never ends just short of the deadline.
int msLeft(Clock::time_point deadline) {
  const auto left = deadline - Clock::now();
  if (left <= Clock::duration::zero()) return 0;
  // Rounding up: 1.2 ms left gives a 2 ms wait, and anything above zero gives at least 1.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  // Capped at 1,000,000 ms, about 16.7 minutes, so the count fits an int.
  return ms > 1'000'000 ? 1'000'000 : static_cast<int>(ms);
}

// The deadline is checked before each wait, so a passed deadline never reaches the system call;
// after a signal, the wait restarts with the time then left.
Result waitFor(int32_t fd, calls::Direction direction, Clock::time_point deadline) {
  for (;;) {
    if (passed(deadline)) return Result::timedOut;
    switch (calls::wait(fd, direction, msLeft(deadline))) {
      case calls::Wait::ready:
        return Result::ok;
      case calls::Wait::timedOut:
        return Result::timedOut;
      case calls::Wait::interrupted:
        continue;
      case calls::Wait::failed:
        return Result::failed;
    }
  }
}

// Only a closed stream keeps its own result; wouldBlock and interrupted never get here, because
// the loops handle them.
Result failure(calls::Io io) {
  return io == calls::Io::closed ? Result::closed : Result::failed;
}

}  // namespace

int32_t connectTcp(uint32_t address, uint16_t port, Clock::duration timeout) {
  const int32_t fd = calls::openStream();
  // 0 counts as no socket, in keeping with descriptors being greater than 0.
  if (fd <= 0) return -1;
  Result rc = Result::failed;
  const calls::Io started = calls::startConnect(fd, address, port);
  if (started == calls::Io::moved) {
    rc = Result::ok;
  } else if (started == calls::Io::wouldBlock) {
    // The deadline is fixed once, at now plus timeout; writable only means the connect ended, well
    // or not, so connectSucceeded decides.
    rc = waitFor(fd, calls::Direction::out, Clock::now() + timeout);
    if (rc == Result::ok && !calls::connectSucceeded(fd)) rc = Result::failed;
  }
  // Every failure closes the socket, so the caller never holds a descriptor for a stream that did
  // not connect.
  if (rc != Result::ok) {
    calls::close(fd);
    return -1;
  }
  return fd;
}

Result sendAll(int32_t fd, const uint8_t* bytes, std::size_t count, Clock::time_point deadline) {
  std::size_t sent = 0;
  while (sent < count) {
    // Checked before each send, so a peer that keeps taking bytes cannot hold the loop past the
    // deadline.
    if (passed(deadline)) return Result::timedOut;
    std::size_t n = 0;
    const calls::Io io = calls::sendSome(fd, bytes + sent, count - sent, &n);
    if (io == calls::Io::moved) {
      sent += n;
    } else if (io == calls::Io::wouldBlock) {
      // The send buffer is full: wait until it drains or the deadline passes.
      if (const Result rc = waitFor(fd, calls::Direction::out, deadline); rc != Result::ok)
        return rc;
    } else if (io != calls::Io::interrupted) {
      return failure(io);
    }
  }
  return Result::ok;
}

Result receiveExactly(int32_t fd, uint8_t* into, std::size_t count, Clock::time_point deadline) {
  std::size_t got = 0;
  while (got < count) {
    // Waits before every read, even with bytes already queued; a passed deadline ends the call
    // with the bytes got so far already in `into`.
    if (const Result rc = waitFor(fd, calls::Direction::in, deadline); rc != Result::ok) return rc;
    std::size_t n = 0;
    const calls::Io io = calls::receiveSome(fd, into + got, count - got, &n);
    if (io == calls::Io::moved) {
      got += n;
    } else if (io != calls::Io::interrupted && io != calls::Io::wouldBlock) {
      return failure(io);
    }
  }
  return Result::ok;
}

Waiting peek(int32_t fd) {
  switch (calls::peek(fd)) {
    case calls::Io::moved:
      return Waiting::bytes;
    case calls::Io::wouldBlock:
    // A signal during the look is reported as nothing waiting, not retried.
    case calls::Io::interrupted:
      return Waiting::nothing;
    case calls::Io::closed:
      return Waiting::closed;
    case calls::Io::failed:
      break;
  }
  return Waiting::failed;
}

void shutdownStream(int32_t fd) {
  calls::shutdown(fd);
}

// Values of 0 or below are refused without a system call, so closing the -1 of a failed connect
// gives false.
bool closeDescriptor(int32_t fd) {
  return fd > 0 && calls::close(fd);
}

}  // namespace sockets
