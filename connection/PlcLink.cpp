#include "connection/PlcLink.h"

#include "app/U_Principal.h"
#include "connection/nodave.h"

namespace {

// The socket of the link in the link fields. Kept apart from Fds, which a later attempt whose
// socket failed overwrites with the failed value while the earlier link stays in place.
int32_t linkSocket = 0;

}  // namespace

void closePlcLink(TFrm_Principal& principal) {
  if (principal.Conexion) daveFreeConnection(principal.Conexion);
  principal.Conexion = nullptr;
  if (principal.Interfaz) daveFreeInterface(principal.Interfaz);
  principal.Interfaz = nullptr;
  if (linkSocket > 0) closeSocket(linkSocket);
  linkSocket = 0;
}

void replacePlcLink(TFrm_Principal& principal, int32_t newSocket) {
  closePlcLink(principal);
  linkSocket = newSocket;
}
