/*
 * Joins the ticked channels' texts into one data line; every text but channel 8's gets a TAB, so
 * an unticked last channel leaves one.
 */
#include "core/DataLine.h"

#include <cstddef>

QString dataLine(const std::array<bool, kChannels>& ticked,
                 const std::array<QString, kChannels>& texts) {
  QString line;
  bool any = false;
  for (std::size_t i = 0; i < ticked.size(); ++i) {
    if (!ticked[i]) continue;
    any = true;
    line += texts[i];
    if (i + 1 < ticked.size()) line += QLatin1Char('\t');
  }
  if (!any) return QStringLiteral("Ningún canal seleccionado");
  return line;
}
