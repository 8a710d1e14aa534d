// libFuzzer target for the checks of the controller's replies. The input: a mode byte (what is
// awaited: 0 a connection confirm, 1 a Setup Communication answer, 2 a Read Var answer), the
// length asked for, the PDU reference of the request (2 bytes), then the bytes as they come from
// the stream, cut into frames by their TPKT headers as the client does.
#include <cstddef>
#include <cstdint>

#include "s7/s7_frames.h"

namespace {

// Takes the next whole frame off the stream; false when none is left or its header is refused.
bool nextFrame(s7::View* stream, s7::View* tpdu) {
  if (stream->size() < s7::kTpktHeaderLength) return false;
  std::size_t length = 0;
  if (s7::checkTpktHeader(stream->first(s7::kTpktHeaderLength), &length) != 0) return false;
  if (length < s7::kTpktHeaderLength || length > s7::kMaxTpktLength) __builtin_trap();
  if (length > stream->size()) return false;
  *tpdu = stream->subspan(s7::kTpktHeaderLength, length - s7::kTpktHeaderLength);
  *stream = stream->subspan(length);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const int mode = data[0] % 3;
  const std::size_t asked = data[1] == 0 ? 1 : data[1];
  const uint16_t ref = s7::get16(data + 2);
  s7::View stream(data + 4, size - 4);
  s7::View tpdu;

  if (mode == 0) {
    if (nextFrame(&stream, &tpdu)) (void)s7::parseConnectConfirm(tpdu);
    return 0;
  }

  s7::PduAssembler assembler(s7::kRequestedPduLength);
  while (!assembler.complete() && nextFrame(&stream, &tpdu))
    if (assembler.add(tpdu) != 0) return 0;
  if (!assembler.complete()) return 0;
  const s7::View pdu = assembler.pdu();
  if (pdu.size() > s7::kRequestedPduLength) __builtin_trap();

  if (mode == 1) {
    uint16_t pduLength = 0;
    if (s7::parseSetupReply(pdu, ref, &pduLength) == 0 &&
        (pduLength < s7::kMinPduLength || pduLength > s7::kRequestedPduLength))
      __builtin_trap();
    return 0;
  }
  s7::View out;
  if (s7::parseReadReply(pdu, ref, asked, &out) == 0) {
    if (out.size() != asked || out.data() < pdu.data() ||
        out.data() + out.size() > pdu.data() + pdu.size())
      __builtin_trap();
    volatile uint8_t sum = 0;
    for (const uint8_t b : out) sum = sum + b;
  }
  return 0;
}
