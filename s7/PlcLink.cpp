/*
 * Owns one controller link: a socket, a libnodave interface on that socket and a connection
 * through the interface. connect opens the new socket before dropping any old link, builds the
 * interface and then the connection, and reports each step to an optional callback. closeLink
 * frees the parts in the reverse order of building and resets each member; the destructor and
 * every new or refused connect go through it.
 */
#include "s7/PlcLink.h"

#include "s7/nodave.h"

PlcLink::~PlcLink() {
  closeLink();
}

void PlcLink::closeLink() {
  daveFreeConnection(conexion_);
  conexion_ = nullptr;
  daveFreeInterface(interfaz_);
  interfaz_ = nullptr;
  if (socket_ > 0) closeSocket(socket_);
  socket_ = 0;
}

PlcLink::ConnectResult PlcLink::connect(const std::string& address, int32_t port, int slot,
                                        const std::function<void(ConnectStep)>& progress) {
  const auto announce = [&progress](ConnectStep step) {
    if (progress) progress(step);
  };
  const int32_t socket = openSocket(port, address.c_str());
  // A failed open leaves any existing link as it was.
  if (socket <= 0) return ConnectResult::NoSocket;
  closeLink();
  socket_ = socket;
  announce(ConnectStep::SocketOpen);

  // A new interface already waits kPlcTimeoutUs for every exchange.
  interfaz_ = daveNewInterface(daveFileDescriptors{socket_, socket_}, "IF1", 0, daveProtoISOTCP, 2);
  announce(ConnectStep::InterfaceMade);

  // With no interface no connection is tried, yet ConnectionMade is still announced.
  conexion_ = interfaz_ ? daveNewConnection(interfaz_, 0, 0, slot) : nullptr;
  announce(ConnectStep::ConnectionMade);

  // daveConnectPLC gives 0 when the controller accepts the link.
  if (conexion_ && daveConnectPLC(conexion_) == 0) return ConnectResult::Connected;
  // A refused link holds one of the controller's connection resources for nothing.
  closeLink();
  return ConnectResult::Refused;
}
