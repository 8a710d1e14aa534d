#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct daveInterface;
struct daveConnection;

// The link to the controller: socket, interface and connection. The link opens them itself and
// owns them: replacing the link or destroying it closes the connection, the interface and the
// socket, since each socket holds one of the controller's few connection resources.
class PlcLink {
 public:
  struct TFds {
    int32_t FdLectura = 0;
    int32_t FdEscritura = 0;
  };

  // The steps of connect() that succeeded, in this order; each is announced as it is reached,
  // while the next library call may block.
  enum class ConnectStep {
    SocketOpen,      // the socket is open and the earlier link closed
    InterfaceMade,   // the interface exists, with the exchange time-out set
    ConnectionMade,  // the connection exists; connecting and Setup Communication follow
  };
  enum class ConnectResult {
    Connected,
    NoSocket,  // the socket did not open: the earlier link is still in force
    Refused,   // the controller refused the connection or Setup Communication: no link is open
  };

  PlcLink() = default;
  ~PlcLink();
  PlcLink(const PlcLink&) = delete;
  PlcLink& operator=(const PlcLink&) = delete;

  // Opens a link to the controller at `address` (dotted quad, as typed) and `port`, rack 0 and
  // `slot`. The earlier link is closed only once the new socket is open: a caller that shows the
  // failure of the socket keeps reading through the earlier link meanwhile, and closes it then.
  ConnectResult connect(const std::string& address, int32_t port, int slot,
                        const std::function<void(ConnectStep)>& progress = {});
  // Closes the link in force and clears its handles; nothing to do when there is none.
  void closeLink();

  daveInterface* Interfaz() const { return interfaz_; }
  daveConnection* Conexion() const { return conexion_; }
  // The socket, as the read and write descriptors of the interface; 0 without a link.
  TFds Fds() const { return {socket_, socket_}; }

 private:
  int32_t socket_ = 0;
  daveInterface* interfaz_ = nullptr;
  daveConnection* conexion_ = nullptr;
};
