#pragma once

#include "core/PerChannel.h"

#include <QString>
#include <array>

// One line of the data file, without its line end: the texts of the ticked channels in channel
// order, each of channels 1 to 7 followed by a TAB (so a line can end in one), channel 8 by
// nothing; "Ningún canal seleccionado" when no channel is ticked. texts[0] is channel 1.
QString dataLine(const std::array<bool, kChannels>& ticked,
                 const std::array<QString, kChannels>& texts);

// Every data line ends so, whatever the platform; the file is written as UTF-8.
inline constexpr char kLineEnd[] = "\r\n";
