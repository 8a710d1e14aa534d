#pragma once

#include <QIcon>

// The program's icon, drawn at 16, 24, 32 and 48 pixels: a trend line on a dark screen.
QIcon appIcon();
