#pragma once
// The one-record control commands of the sweep engine, built from their settings; every byte
// not named is 0.
#include "link/link_records.h"

#include <array>
#include <cstdint>

namespace orbel {

TCmdRequest SourceOutputRecord(bool on);                                      // 0xFFF2
TCmdRequest ReferenceRecord(bool external, int route);                        // 0xFFF5
TCmdRequest OutputTriggerRecord(bool enable, int polarity, int function);     // 0xFFF7
TCmdRequest OverloadDetectRecord(bool on);                                    // 0xFFF8
TCmdRequest VcoCalModeRecord(int mode);                                       // 0xFFEE
TCmdRequest GainSwitchingRecord(bool extendedDynamic, const std::array<std::uint32_t, 4>& words);  // 0xFFEF
TCmdRequest SensitivityRecord(const std::array<std::uint8_t, 4>& receivers);  // 0xFFF0
TCmdRequest ExtenderLoPortsRecord(std::uint8_t port1, std::uint8_t port2);    // 0xFFEB
TCmdRequest FreqAdjustRecord(std::int8_t adjustment);                         // 0xFFF1
TCmdRequest ServiceWordRecord(std::uint32_t value);                           // 0xFFF6
// 0xFFF3: the external trigger's event, polarity, position and its delay in time quanta.
TCmdRequest ArmTriggerRecord(int event, int polarity, int position, double delay, double quantum);

// The programme builder's packing of a value into a 32-bit word: bits 16-19 move to 14-17.
std::uint32_t PackWord(std::uint32_t value);

// A temperature reply's raw 16-bit value (its bytes swapped: signed, most significant byte
// first, 8 fraction bits) in degrees Celsius.
double DecodeTemperature(std::uint16_t raw);

}  // namespace orbel
