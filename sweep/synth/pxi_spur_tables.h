#pragma once
// The PXI module's spur-avoidance tables, looked up by the requested RF frequency: below
// 20 MHz one entry per 1 kHz, from 20 MHz one per 50 kHz up to 9 GHz; the index is clamped
// to the table. Built once on first use; a look-up is one indexed byte read.
#include <cstdint>

namespace orbel {

// IF code 0..2 (3 is never stored).
std::uint8_t PxiIfCode(double f);
// Reference entry 1..5.
std::uint8_t PxiReferenceEntry(double f);

}  // namespace orbel
