#pragma once

#include <cstdint>

struct daveInterface;
struct daveConnection;

// The link to the controller: socket, interface and connection, in the fields the connect
// sequence fills step by step. The link owns them: replacing the link or destroying it closes
// the connection, the interface and the socket, since each socket holds one of the
// controller's few connection resources.
class PlcLink {
 public:
  struct TFds {
    int32_t FdLectura = 0;
    int32_t FdEscritura = 0;
  };

  PlcLink() = default;
  ~PlcLink();
  PlcLink(const PlcLink&) = delete;
  PlcLink& operator=(const PlcLink&) = delete;

  // Called once `newSocket` is open and before the fields take the new link: closes the link
  // in force and takes `newSocket` as the socket to close with the new one.
  void replaceLink(int32_t newSocket);
  // Closes the link in force and clears its handles; nothing to do when there is none.
  void closeLink();

  daveInterface* Interfaz = nullptr;
  daveConnection* Conexion = nullptr;
  // Overwritten by every attempt, also one whose socket failed while the earlier link stays in
  // force; the socket to close is kept apart for that reason.
  TFds Fds;

 private:
  int32_t socket_ = 0;
};
