// A tick's own work without the network and the chart: decoding eight analog channels, their
// value texts, one data line, eight appends and trims on a full trace window and the light
// count. Prints the time per tick and its share of the 100 ms sampling interval.
#include "bench/BenchMain.h"
#include "core/ActivityLight.h"
#include "core/DataLine.h"
#include "core/DataTypes.h"
#include "core/Decoding.h"
#include "core/TraceWindow.h"

#include <QByteArray>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int kWarmUpTicks = 2000;
constexpr int kTicks = 200000;
constexpr double kIntervalMicroseconds = 100000;

// One type of each kind, with bytes that change every tick as a live controller's would.
constexpr std::array<int, kChannels> kTypes = {kTypeReal, kTypeDInt,  kTypeInt,  kTypeReal,
                                               kTypeSInt, kTypeUDInt, kTypeUInt, kTypeByte};

struct Page {
  std::array<std::array<uint8_t, kMaxReadLength>, kChannels> groups{};
  std::array<bool, kChannels> ticked{true, true, true, true, true, true, true, true};
  TraceWindow window;
  int64_t counter = 0;
  int32_t contadorLed = 0;
  bool led = false;
};

// One tick; returns the data line's length so the work cannot be left out.
qsizetype tick(Page& page) {
  const auto n = static_cast<uint32_t>(page.counter);
  for (std::size_t c = 0; c < page.groups.size(); ++c) {
    // A Real near 1000 with changing low bits, other types with changing values.
    const uint32_t word = kTypes[c] == kTypeReal ? 0x447A0000u + (n * 977u & 0xFFFFu)
                                                 : n * 2654435761u + static_cast<uint32_t>(c);
    page.groups[c] = {static_cast<uint8_t>(word >> 24), static_cast<uint8_t>(word >> 16),
                      static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)};
  }

  std::array<double, kChannels> values{};
  std::array<QString, kChannels> texts;
  for (std::size_t c = 0; c < page.groups.size(); ++c) {
    const int type = kTypes[c];
    const AnalogDecode d = decodeAnalog(type, ReadLengthOfType(type), page.groups[c]);
    values[c] = d.value;
    texts[c] = analogValueText(type, d.value);
  }

  page.window.append(static_cast<double>(page.counter), values);
  ++page.counter;
  if (countLightTick(page.contadorLed)) page.led = !page.led;

  const QByteArray line = dataLine(page.ticked, texts).toUtf8() + kLineEnd;
  return line.size();
}

int run() {
  Page page;
  qsizetype sink = 0;
  // Fill the window first so every measured tick trims.
  for (int i = 0; i < TraceWindow::kMaxPoints + kWarmUpTicks; ++i) sink += tick(page);

  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kTicks; ++i) sink += tick(page);
  const auto end = std::chrono::steady_clock::now();

  const double totalMicroseconds = std::chrono::duration<double, std::micro>(end - start).count();
  const double perTick = totalMicroseconds / kTicks;
  std::printf("sampling core: %d ticks of 8 analog channels on a full %d-point window\n", kTicks,
              TraceWindow::kMaxPoints);
  std::printf("  per tick: %.3f us (decode, texts, data line, 8 appends and trims, light)\n",
              perTick);
  std::printf("  share of the 100 ms interval: %.5f %% (goal below 0.5 %%)\n",
              100.0 * perTick / kIntervalMicroseconds);
  std::printf("  window held %lld points, following: %s; checksum %lld\n",
              static_cast<long long>(page.window.count()), page.window.following() ? "yes" : "no",
              static_cast<long long>(sink));
  return 0;
}

}  // namespace

int main() {
  return benchMain("sampling_core_bench", run);
}
