/*
 * Builds the request frames the client sends and checks each reply before its bytes are used, with
 * no I/O. Every encoder fills a zeroed PDU and wraps it through wrapPdu, which puts it in one DT
 * with EOT behind a TPKT header from frameAround. On the reply side, checkTpktHeader bounds a
 * frame's length before the rest is read, and parseConnectConfirm checks the answer to a CR.
 * PduAssembler joins DTs into one S7 PDU, which parseSetupReply or parseReadReply then check
 * through checkAck. All results are the codes of nodave.h.
 */
#include "s7/s7_frames.h"

#include "s7/nodave.h"

namespace s7 {

namespace {

// The TPKT length counts the header too: a connect request with a TPDU of 7 + 11 = 18 bytes gives
// a frame of 22.
Bytes frameAround(std::size_t tpduLength) {
  Bytes frame(kTpktHeaderLength + tpduLength, 0);
  frame[0] = kTpktVersion;
  frame[1] = 0;
  put16(&frame[2], static_cast<uint16_t>(frame.size()));
  return frame;
}

// The job header of a request with the given parameter length and no data.
void putJobHeader(uint8_t* p, uint16_t pduRef, std::size_t paramLength) {
  // Requests carry only parameters, so the data length stays 0; the reserved bytes 2 and 3 are
  // zero.
  p[0] = kProtocolId;
  p[kS7RosctrOffset] = kRosctrJob;
  put16(p + 2, 0);
  put16(p + kS7PduRefOffset, pduRef);
  put16(p + kS7ParamLengthOffset, static_cast<uint16_t>(paramLength));
  put16(p + kS7DataLengthOffset, 0);
}

// Checks the acknowledgement header every reply starts with and splits the PDU into parameter
// and data. Returns 0, daveErrOutOfStep, the error class and code, or daveErrMalformed.
int checkAck(View pdu, uint16_t pduRef, View* param, View* data) {
  // The length is checked first so that every fixed offset read below lies inside the PDU.
  if (pdu.size() < kAckHeaderLength || pdu[0] != kProtocolId) return daveErrMalformed;
  const uint8_t rosctr = pdu[kS7RosctrOffset];
  if (rosctr != kRosctrAck && rosctr != kRosctrAckData) return daveErrMalformed;
  // The reference is compared before the error fields, so an error reply to another request counts
  // as out of step.
  if (get16(&pdu[kS7PduRefOffset]) != pduRef) return daveErrOutOfStep;
  const int errorClass = pdu[kS7ErrorClassOffset];
  const int errorCode = pdu[kS7ErrorCodeOffset];
  // For example, error class 0x81 with code 0x04 gives 0x8104, which is
  // daveResContextNotSupported.
  if (errorClass != 0 || errorCode != 0) return (errorClass << 8) | errorCode;
  if (rosctr != kRosctrAckData) return daveErrMalformed;  // an Ack without error carries no data
  const std::size_t paramLength = get16(&pdu[kS7ParamLengthOffset]);
  const std::size_t dataLength = get16(&pdu[kS7DataLengthOffset]);
  // The two lengths must add up to exactly the PDU size, so both subspans stay inside `pdu`.
  if (kAckHeaderLength + paramLength + dataLength != pdu.size()) return daveErrMalformed;
  *param = pdu.subspan(kAckHeaderLength, paramLength);
  *data = pdu.subspan(kAckHeaderLength + paramLength, dataLength);
  return 0;
}

}  // namespace

Bytes encodeConnectRequest(uint16_t remoteTsap) {
  constexpr std::size_t kParamsLength = 3 + 4 + 4;  // TPDU size, calling TSAP, called TSAP
  constexpr std::size_t kTpduLength = kCotpConnectFixedLength + kParamsLength;
  Bytes frame = frameAround(kTpduLength);
  uint8_t* p = &frame[kTpktHeaderLength];
  // The length indicator leaves out its own byte: 18 - 1 = 17.
  p[0] = static_cast<uint8_t>(kTpduLength - 1);
  p[1] = kCotpCr;
  put16(p + 2, 0);  // destination reference: not yet known
  put16(p + 4, kSourceReference);
  p[kCotpClassOffset] = 0;  // class 0, no options
  uint8_t* q = p + kCotpConnectFixedLength;
  q[0] = kParamTpduSize;
  q[1] = 1;
  // This asks for 1024-octet TPDUs, the size kMaxTpktLength is built on.
  q[2] = kTpduSizeCode1024;
  q[3] = kParamCallingTsap;
  q[4] = 2;
  put16(q + 5, kLocalTsap);
  q[7] = kParamCalledTsap;
  q[8] = 2;
  put16(q + 9, remoteTsap);
  return frame;
}

Bytes wrapPdu(View pdu) {
  Bytes frame = frameAround(kCotpDtHeaderLength + pdu.size());
  uint8_t* p = &frame[kTpktHeaderLength];
  // The DT header is 3 bytes, so its length indicator is 2; EOT with TPDU number 0 sends the whole
  // PDU in one DT.
  p[0] = kCotpDtHeaderLength - 1;
  p[1] = kCotpDt;
  p[2] = kCotpEot;
  for (std::size_t i = 0; i < pdu.size(); ++i) p[kCotpDtHeaderLength + i] = pdu[i];
  return frame;
}

Bytes encodeSetupCommunication(uint16_t pduRef) {
  // Zero-initialised, so the reserved bytes go out as 0.
  uint8_t pdu[kJobHeaderLength + kSetupParamLength] = {};
  putJobHeader(pdu, pduRef, kSetupParamLength);
  uint8_t* q = pdu + kJobHeaderLength;
  q[0] = kFuncSetupCommunication;
  q[1] = 0;
  put16(q + 2, kMaxAmq);
  put16(q + 4, kMaxAmq);
  put16(q + kSetupPduLengthOffset, kRequestedPduLength);
  return wrapPdu(pdu);
}

Bytes encodeReadVar(uint16_t pduRef, uint8_t area, uint16_t dbNumber, uint32_t start,
                    uint16_t length) {
  uint8_t pdu[kJobHeaderLength + kReadParamLength] = {};
  putJobHeader(pdu, pduRef, kReadParamLength);
  uint8_t* q = pdu + kJobHeaderLength;
  q[0] = kFuncReadVar;
  q[1] = 1;  // one item
  uint8_t* item = q + 2;
  item[0] = kItemType;
  item[1] = kItemAddressLength;
  item[2] = kSyntaxIdAny;
  item[3] = kTransportSizeByte;
  put16(item + 4, length);
  put16(item + 6, dbNumber);
  item[8] = area;
  // Byte 10 becomes bit address 80. daveReadBytes caps start at 0x1FFFFF, so the shifted value, at
  // most 0xFFFFF8, fits in 24 bits.
  put24(item + 9, start << 3);  // bit address: byte * 8, bit 0
  return wrapPdu(pdu);
}

int checkTpktHeader(View header, std::size_t* frameLength) {
  if (header.size() != kTpktHeaderLength || header[0] != kTpktVersion) return daveErrMalformed;
  const std::size_t length = get16(&header[2]);
  // The lower bound guarantees the TPDU has its LI and type bytes. The upper bound caps what
  // receiveFrame allocates and keeps frameLength minus the header from underflowing.
  if (length < kMinTpktLength || length > kMaxTpktLength) return daveErrMalformed;
  *frameLength = length;
  return 0;
}

int parseConnectConfirm(View tpdu) {
  if (tpdu.size() < 2) return daveErrMalformed;
  // The LI plus its own byte is the header length, and that header must fit in the TPDU.
  const std::size_t headerLength = std::size_t{tpdu[0]} + 1;
  if (headerLength > tpdu.size()) return daveErrMalformed;
  const uint8_t type = tpdu[1] & kCotpTypeMask;
  if (type == kCotpDr) return daveErrRefused;
  if (type != kCotpCc || headerLength < kCotpConnectFixedLength) return daveErrMalformed;
  if ((tpdu[kCotpClassOffset] >> 4) != 0) return daveErrMalformed;  // class 0 only
  // Controllers send CCs with several sets of parameters: walk them, and check the TPDU size.
  std::size_t at = kCotpConnectFixedLength;
  // Each parameter is code, length and value. Since at < headerLength, the subtractions cannot
  // underflow, and the checks keep every read inside the header. Codes other than TPDU size are
  // skipped.
  while (at < headerLength) {
    if (headerLength - at < 2) return daveErrMalformed;
    const uint8_t code = tpdu[at];
    const std::size_t length = tpdu[at + 1];
    if (headerLength - at - 2 < length) return daveErrMalformed;
    if (code == kParamTpduSize) {
      if (length != 1 || tpdu[at + 2] < 7 || tpdu[at + 2] > kTpduSizeCode1024)
        return daveErrMalformed;  // 128 octets up to what was asked
    }
    at += 2 + length;
  }
  return 0;
}

int PduAssembler::add(View tpdu) {
  // Once EOT has arrived, a further DT is refused rather than appended to a finished PDU.
  if (complete_ || tpdu.size() < 2) return daveErrMalformed;
  const uint8_t type = tpdu[1] & kCotpTypeMask;
  if (type == kCotpDr) return daveErrClosed;
  if (type != kCotpDt || tpdu[0] != kCotpDtHeaderLength - 1 || tpdu.size() < kCotpDtHeaderLength)
    return daveErrMalformed;
  // DTs are counted before their payload is looked at, so empty DTs also use up the bound.
  if (++dts_ > kMaxDtsPerPdu) return daveErrMalformed;
  const View data = tpdu.subspan(kCotpDtHeaderLength);
  // pdu_ never grows past limit_, so the subtraction cannot underflow.
  if (data.size() > limit_ - pdu_.size()) return daveErrMalformed;
  pdu_.insert(pdu_.end(), data.begin(), data.end());
  complete_ = (tpdu[2] & kCotpEot) != 0;
  return 0;
}

int parseSetupReply(View pdu, uint16_t pduRef, uint16_t* pduLength) {
  View param;
  View data;
  if (const int rc = checkAck(pdu, pduRef, &param, &data); rc != 0) return rc;
  if (param.size() != kSetupParamLength || !data.empty() || param[0] != kFuncSetupCommunication)
    return daveErrMalformed;
  // An offer of 240 gives 240, and an offer of 960 gives 480; offers below 64 are rejected.
  const uint16_t offered = get16(&param[kSetupPduLengthOffset]);
  if (offered < kMinPduLength) return daveErrMalformed;
  *pduLength = offered < kRequestedPduLength ? offered : kRequestedPduLength;
  return 0;
}

int parseReadReply(View pdu, uint16_t pduRef, std::size_t asked, View* data) {
  View param;
  View items;
  if (const int rc = checkAck(pdu, pduRef, &param, &items); rc != 0) return rc;
  if (param.size() != 2 || param[0] != kFuncReadVar || param[1] != 1) return daveErrMalformed;
  if (items.size() < kDataItemHeaderLength) return daveErrMalformed;
  const uint8_t returnCode = items[0];
  // A failing return code such as 0x0A is passed on as it is. A code of 0 would read as success,
  // so it is reported as malformed instead.
  if (returnCode != kReturnCodeSuccess) return returnCode != 0 ? returnCode : daveErrMalformed;
  std::size_t length = get16(&items[2]);
  // With the bits transport, a length of 16 bits means 2 bytes.
  switch (items[1]) {
    case kDataTransportBits:
      if (length % 8 != 0) return daveErrMalformed;
      length /= 8;
      break;
    case kDataTransportOctets:
      break;
    default:
      return daveErrMalformed;
  }
  if (length != asked) return daveErrMalformed;
  // items holds at least 4 bytes here. For 3 bytes asked, a room of 3 or of 4 is accepted.
  const std::size_t room = items.size() - kDataItemHeaderLength;
  // The last item may carry a fill byte after an odd length.
  if (room != length && !(length % 2 == 1 && room == length + 1)) return daveErrMalformed;
  *data = items.subspan(kDataItemHeaderLength, length);
  return 0;
}

}  // namespace s7
