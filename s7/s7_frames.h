#pragma once

// Frame layout of ISO on TCP and of the two S7 functions the client uses, with the encoders of
// the client's requests and the checks of the controller's replies. No I/O here, so the fuzz
// target and the test server can use it as it is.
//
// A frame on the wire: TPKT header (RFC 1006) | COTP TPDU (ISO 8073 class 0) | S7 PDU.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace s7 {

// ---- TPKT (RFC 1006): version, reserved, length of the whole frame (big-endian).
inline constexpr std::size_t kTpktHeaderLength = 4;
inline constexpr uint8_t kTpktVersion = 3;

// ---- COTP (ISO 8073). Byte 0 of a TPDU is its length indicator: the header's length without
// that byte. The high nibble of byte 1 is the TPDU type.
inline constexpr uint8_t kCotpTypeMask = 0xF0;
inline constexpr uint8_t kCotpCr = 0xE0;  // connection request
inline constexpr uint8_t kCotpCc = 0xD0;  // connection confirm
inline constexpr uint8_t kCotpDr = 0x80;  // disconnect request
inline constexpr uint8_t kCotpDt = 0xF0;  // data
inline constexpr uint8_t kCotpEr = 0x70;  // TPDU error
// CR and CC: LI, type, destination reference (2), source reference (2), class and options.
inline constexpr std::size_t kCotpConnectFixedLength = 7;
inline constexpr std::size_t kCotpClassOffset = 6;
// DT in class 0: LI (2), type, EOT bit with the TPDU number.
inline constexpr std::size_t kCotpDtHeaderLength = 3;
inline constexpr uint8_t kCotpEot = 0x80;
// COTP parameters after the fixed header of a CR or CC.
inline constexpr uint8_t kParamTpduSize = 0xC0;
inline constexpr uint8_t kParamCallingTsap = 0xC1;
inline constexpr uint8_t kParamCalledTsap = 0xC2;
inline constexpr uint8_t kTpduSizeCode1024 = 0x0A;  // 2^10 octets
inline constexpr std::size_t kTpduSize = 1024;
inline constexpr uint16_t kSourceReference = 0x0001;
inline constexpr uint16_t kLocalTsap = 0x0100;
inline constexpr uint8_t kConnectionTypePg = 0x01;  // high byte of the remote TSAP
// The largest frame accepted: a whole TPDU of the size asked for.
inline constexpr std::size_t kMaxTpktLength = kTpktHeaderLength + kTpduSize;
// The smallest: a TPKT header and a TPDU's length indicator and type.
inline constexpr std::size_t kMinTpktLength = kTpktHeaderLength + 2;

// ---- S7 PDU header: protocol id, message type (ROSCTR), reserved (2), PDU reference (2),
// parameter length (2), data length (2); acknowledgements add error class and error code.
inline constexpr uint8_t kProtocolId = 0x32;
inline constexpr uint8_t kRosctrJob = 0x01;
inline constexpr uint8_t kRosctrAck = 0x02;
inline constexpr uint8_t kRosctrAckData = 0x03;
inline constexpr std::size_t kS7RosctrOffset = 1;
inline constexpr std::size_t kS7PduRefOffset = 4;
inline constexpr std::size_t kS7ParamLengthOffset = 6;
inline constexpr std::size_t kS7DataLengthOffset = 8;
inline constexpr std::size_t kS7ErrorClassOffset = 10;
inline constexpr std::size_t kS7ErrorCodeOffset = 11;
inline constexpr std::size_t kJobHeaderLength = 10;
inline constexpr std::size_t kAckHeaderLength = 12;

// ---- Setup Communication: function, reserved, max AmQ calling (2), max AmQ called (2),
// PDU length (2).
inline constexpr uint8_t kFuncSetupCommunication = 0xF0;
inline constexpr std::size_t kSetupParamLength = 8;
inline constexpr std::size_t kSetupPduLengthOffset = 6;
inline constexpr uint16_t kMaxAmq = 1;
inline constexpr uint16_t kRequestedPduLength = 480;
// A PDU must at least carry one read request of one item.
inline constexpr uint16_t kMinPduLength = 64;

// ---- Read Var: function, item count, then the S7ANY item: item type (0x12), length of
// the rest, syntax id, transport size, count (2), DB number (2), area, address (3: byte * 8 +
// bit).
inline constexpr uint8_t kFuncReadVar = 0x04;
inline constexpr std::size_t kReadItemLength = 12;
inline constexpr std::size_t kReadParamLength = 2 + kReadItemLength;
inline constexpr uint8_t kItemType = 0x12;
inline constexpr uint8_t kItemAddressLength = 0x0A;
inline constexpr uint8_t kSyntaxIdAny = 0x10;
inline constexpr uint8_t kTransportSizeByte = 0x02;
inline constexpr uint32_t kMaxByteAddress = 0x1FFFFF;  // 21 bits of byte address
// Reply data item: return code, transport size, length (2), the data.
inline constexpr std::size_t kDataItemHeaderLength = 4;
inline constexpr uint8_t kReturnCodeSuccess = 0xFF;
inline constexpr uint8_t kDataTransportBits = 0x04;    // BYTE/WORD/DWORD: length in bits
inline constexpr uint8_t kDataTransportOctets = 0x09;  // octet string: length in bytes
// What a read reply adds around the bytes read.
inline constexpr std::size_t kReadReplyOverhead = kAckHeaderLength + 2 + kDataItemHeaderLength;

// ---- Big-endian fields.
inline void put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
inline void put24(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 16);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v);
}
inline uint16_t get16(const uint8_t* p) {
  return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
inline uint32_t get24(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
}

using Bytes = std::vector<uint8_t>;
using View = std::span<const uint8_t>;

// ---- Requests, each a whole frame.
Bytes encodeConnectRequest(uint16_t remoteTsap);
Bytes encodeSetupCommunication(uint16_t pduRef);
Bytes encodeReadVar(uint16_t pduRef, uint8_t area, uint16_t dbNumber, uint32_t start,
                    uint16_t length);
// Wraps an S7 PDU in one DT with EOT and a TPKT header.
Bytes wrapPdu(View pdu);

// ---- Replies. Results are the codes of nodave.h.

// The four header bytes: 0 and the frame's whole length, or daveErrMalformed.
int checkTpktHeader(View header, std::size_t* frameLength);

// A TPDU (the frame after its TPKT header) answering a CR: 0 for a well-formed CC,
// daveErrRefused for a DR, daveErrMalformed otherwise (a TPDU size beyond what was asked for
// included).
int parseConnectConfirm(View tpdu);

// DTs one PDU may take. A PDU of the largest length asked for takes 4 at the smallest TPDU size
// a CC may set (128 octets); the bound leaves room for peers that cut finer and stops an endless
// run of DTs (empty ones too) at once.
inline constexpr std::size_t kMaxDtsPerPdu = 32;

// Joins the DT TPDUs of one S7 PDU, up to `limit` bytes and kMaxDtsPerPdu DTs.
class PduAssembler {
 public:
  explicit PduAssembler(std::size_t limit) : limit_(limit) {}
  // 0 and complete() once the DT with EOT arrived; daveErrClosed for a DR, daveErrMalformed for
  // anything else, for a PDU longer than the limit or for one DT too many, with or without
  // payload.
  int add(View tpdu);
  bool complete() const { return complete_; }
  View pdu() const { return pdu_; }

 private:
  std::size_t limit_;
  std::size_t dts_ = 0;
  bool complete_ = false;
  Bytes pdu_;
};

// A Setup Communication reply: 0 and the PDU length to use (the smaller of ours and the
// controller's); daveErrOutOfStep for another PDU reference; the error class and code; or
// daveErrMalformed.
int parseSetupReply(View pdu, uint16_t pduRef, uint16_t* pduLength);

// A Read Var reply to a request of `asked` bytes: 0 and `data` (inside `pdu`) holding exactly
// `asked` bytes; daveErrOutOfStep; the error class and code; the item's return code; or
// daveErrMalformed.
int parseReadReply(View pdu, uint16_t pduRef, std::size_t asked, View* data);

}  // namespace s7
