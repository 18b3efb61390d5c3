#pragma once
// CRC-32 of ISO-HDLC (the checksum of zlib and ZIP) and the reader of checked records: the
// blocks stored in analyzer memory, calibration modules and backup files carry one.
#include <cstdint>
#include <istream>
#include <span>

namespace orbel {

// The CRC-32 of length bytes, continuing from a previous result (0 to start), so a block
// can be fed in pieces: CalcCrc32(CalcCrc32(0, a, n), b, m) is the CRC of a followed by b.
// A length of 0 returns crc unchanged (also with a null pointer); a null pointer with a
// length returns 0. Thread-safe: the table is built at compile time.
std::uint32_t CalcCrc32(std::uint32_t crc, const void* data, std::uint32_t length);

// True when the block's last 4 bytes are the CRC-32 of the bytes before them, least
// significant byte first; a block shorter than 4 bytes is not checked (false).
bool CrcTrails(std::span<const std::uint8_t> block);

// Reads one checked record at position (bytes from the start of a binary file): size data
// bytes into buffer, then their CRC-32 from 0, least significant byte first. True when the
// checksum matches. position moves past what was read: by size + 4 after a whole record
// (matching or not), by size when the checksum was cut short, not at all when the data was.
// A negative position, a record that would end beyond 2^31 bytes or a null buffer gives
// false with position unchanged.
bool ReadCheckedRecord(std::istream& file, std::int32_t& position, void* buffer, std::uint32_t size);

}  // namespace orbel
