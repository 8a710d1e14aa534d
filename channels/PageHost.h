#pragma once

#include "ui/Prompts.h"

struct daveConnection;

// What a sampling page needs of the window that holds it: the link to the controller, the
// settings passes, and what both pages share (the colour dialog, "Ca&mbiar todos").
class PageHost {
 public:
  // A link to the controller is up (PLCConectado) and its connection.
  virtual bool plcConnected() const = 0;
  virtual daveConnection* connection() const = 0;
  // The controller stopped answering: the link ends as a failed connect attempt ends it.
  virtual void linkEnded() = 0;

  // The whole settings file into both pages; each page's own section out of its controls.
  virtual void LeeINI() = 0;
  virtual void EscribeINIDigi() = 0;
  virtual void EscribeINIAna() = 0;

  // The colour dialog of all sixteen swatches.
  virtual Prompts::ColorDialogState& colorDialog() = 0;
  // The check mark of "Ca&mbiar todos": channel 1's choice goes to every channel of its page.
  virtual bool copiesToAll() const = 0;

 protected:
  ~PageHost() = default;
};
