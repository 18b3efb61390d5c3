#pragma once
// The VISA completion and error codes, attributes and masks that the built-in client gives and
// takes; the numbers are VISA's own.
#include <cstdint>

#include "platform/visa/visa.h"

namespace orbel::platform::visa {

constexpr ViStatus Status(std::uint32_t code) { return static_cast<ViStatus>(code); }

inline constexpr ViStatus VI_SUCCESS_TERM_CHAR = Status(0x3FFF0005);
inline constexpr ViStatus VI_SUCCESS_MAX_CNT = Status(0x3FFF0006);
inline constexpr ViStatus VI_ERROR_SYSTEM_ERROR = Status(0xBFFF0000);
inline constexpr ViStatus VI_ERROR_INV_OBJECT = Status(0xBFFF000E);
inline constexpr ViStatus VI_ERROR_RSRC_NFOUND = Status(0xBFFF0011);
inline constexpr ViStatus VI_ERROR_INV_RSRC_NAME = Status(0xBFFF0012);
inline constexpr ViStatus VI_ERROR_TMO = Status(0xBFFF0015);
inline constexpr ViStatus VI_ERROR_ALLOC = Status(0xBFFF003C);
inline constexpr ViStatus VI_ERROR_INV_MASK = Status(0xBFFF003D);
inline constexpr ViStatus VI_ERROR_IO = Status(0xBFFF003E);
inline constexpr ViStatus VI_ERROR_INV_FMT = Status(0xBFFF003F);
inline constexpr ViStatus VI_ERROR_NSUP_OPER = Status(0xBFFF0067);
inline constexpr ViStatus VI_ERROR_CONN_LOST = Status(0xBFFF00A6);

inline constexpr ViAttr VI_ATTR_TERMCHAR = 0x3FFF0018;
inline constexpr ViAttr VI_ATTR_TERMCHAR_EN = 0x3FFF0038;
inline constexpr ViAttr VI_ATTR_TCPIP_NODELAY = 0x3FFF019A;
// The time-out value that never expires.
inline constexpr ViUInt32 VI_TMO_INFINITE = 0xFFFFFFFFu;

inline constexpr ViUInt16 VI_READ_BUF = 1;
inline constexpr ViUInt16 VI_WRITE_BUF = 2;
inline constexpr ViUInt16 VI_WRITE_BUF_DISCARD = 8;

}  // namespace orbel::platform::visa
