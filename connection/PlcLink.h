#pragma once

#include <cstdint>

class TFrm_Principal;

// Lifetime of the link to the controller held in the main window's link fields. A connect
// attempt that has opened a new socket closes the link it replaces; the link in force is
// closed at exit. Each socket costs one of the controller's few connection resources.

// Called by the connect sequence once `newSocket` is open and before the link fields take the
// new link: closes the previous link (connection, interface, socket) and clears its handles.
void replacePlcLink(TFrm_Principal& principal, int32_t newSocket);

// Closes the link the main window holds and clears its handles; nothing to do when none.
void closePlcLink(TFrm_Principal& principal);
