#pragma once

#include "core/Colors.h"

#include <QWidget>

// The blinking activity light beside a page's Start/Stop button.
class ActivityLed : public QWidget {
  Q_OBJECT

 public:
  explicit ActivityLed(QWidget* parent = nullptr);

  bool ledValue() const { return on_; }
  void setLedValue(bool on);

  // Colours as $BBGGRR values.
  TColor ledColorOn = 0x0000FF;       // red
  TColor ledColorOff = 0xC0C0C0;      // silver
  TColor shapeLedColorOn = 0x008000;  // green
  TColor shapeLedColorOff = 0x004000;
  TColor ledColorDisabled = 0x0059B3;
  TColor shapeLedColorDisabled = 0x003468;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool on_ = false;
};
