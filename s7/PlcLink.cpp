#include "s7/PlcLink.h"

#include "s7/nodave.h"

PlcLink::~PlcLink() {
  closeLink();
}

void PlcLink::closeLink() {
  daveFreeConnection(Conexion);
  Conexion = nullptr;
  daveFreeInterface(Interfaz);
  Interfaz = nullptr;
  if (socket_ > 0) closeSocket(socket_);
  socket_ = 0;
}

void PlcLink::replaceLink(int32_t newSocket) {
  closeLink();
  socket_ = newSocket;
}
