#pragma once

#include <QString>
#include <cstdint>

class PlcLink;

// The connection fields the main window holds (loaded from the settings file), which the dialog
// starts from.
struct ConnectionFields {
  QString DireccionIP;
  int32_t PortoPLC = 0;
  uint8_t TipoPLC = 0;
};

// What the connection dialog needs of the window it serves: the stored connection settings,
// the link it connects, the connected flag and the title that names the peer.
class ConnectionHost {
 public:
  virtual ConnectionFields connectionFields() const = 0;
  virtual PlcLink& link() = 0;
  // The flag that allows the reads.
  virtual void setConnected(bool connected) = 0;
  // `peer` is the address text, ":" and the port text, as typed.
  virtual void setPeerTitle(const QString& peer) = 0;
  virtual void setDefaultTitle() = 0;
  // The link ended without a connection: it is closed, the flag cleared, the title names no
  // peer.
  virtual void linkEnded() = 0;
  // Reads the whole settings file again, after the dialog wrote its section.
  virtual void reloadSettings() = 0;

 protected:
  ConnectionHost() = default;
  ~ConnectionHost() = default;
  ConnectionHost(const ConnectionHost&) = default;
  ConnectionHost& operator=(const ConnectionHost&) = default;
};
