#pragma once
// The typed attribute functions' one body: the row found by identifier and type, its access,
// its selector scope and value check, then the command or query the row describes (or its
// handler's texts) through the instrument function frame. The typed pairs differ only in the
// value's conversion; a getter writes the caller's variable only when a whole answer arrived.
#include <cstdint>

#include "ividriver/session/session.h"

namespace orbel::zelna {

Status SetAttribute(ViSession vi, const char* selector, std::uint32_t identifier, std::int32_t value) noexcept;
Status SetAttribute(ViSession vi, const char* selector, std::uint32_t identifier, double value) noexcept;
Status GetAttribute(ViSession vi, const char* selector, std::uint32_t identifier, std::int32_t* value) noexcept;
Status GetAttribute(ViSession vi, const char* selector, std::uint32_t identifier, double* value) noexcept;
// A text attribute; the getter copies at most bufferSize - 1 bytes, zero bytes after them.
Status SetAttribute(ViSession vi, const char* selector, std::uint32_t identifier, const char* value) noexcept;
Status GetAttribute(ViSession vi, const char* selector, std::uint32_t identifier, std::int32_t bufferSize,
                    char* value) noexcept;
// A boolean attribute, sent and read as the 16-bit number it is.
Status SetBooleanAttribute(ViSession vi, const char* selector, std::uint32_t identifier, std::uint16_t value) noexcept;
Status GetBooleanAttribute(ViSession vi, const char* selector, std::uint32_t identifier, std::uint16_t* value) noexcept;

}  // namespace orbel::zelna
