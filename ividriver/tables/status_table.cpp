#include "ividriver/tables/status_table.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace orbel::zelna {

namespace {

constexpr Status A(unsigned hexDigits) { return Code(0xBFFA5000u + hexDigits); }

constexpr StatusRow kRows[] = {
    {0, "Success."},
    {Code(0x3FFA0065), "ID Query is not supported by this instrument."},
    {Code(0x3FFA0066), "Reset is not supported by this instrument."},
    {Code(0x3FFA0067), "Self test is not supported by this instrument."},
    {Code(0x3FFA0068), "Error query is not supported by this instrument."},
    {Code(0x3FFA0069), "Firmware revision query is not supported by this instrument."},
    {Code(0xBFFA0000), "Failure cannot recover."},
    {Code(0xBFFA0001), "Instrument error detected.  Use ErrorQuery() to determine the error(s)."},
    {Code(0xBFFA0002), "Cannot open file."},
    {Code(0xBFFA0003), "Error reading file."},
    {Code(0xBFFA0004), "Error writing file."},
    {Code(0xBFFA000B), "The pathname is invalid."},
    {Code(0xBFFA0010), "Invalid value."},
    {Code(0xBFFA0011), "Does not support this class-compliant feature function"},
    {Code(0xBFFA0012), "Does not support this class-compliant feature property"},
    {Code(0xBFFA0013), "Does not support this class-compliant feature value"},
    {Code(0xBFFA001D), "A connection to the instrument has not been established."},
    {Code(0xBFFA0020), "Unknown channel name."},
    {Code(0xBFFA0023), "Too many files are open."},
    {Code(0xBFFA0044), "A channel name is required."},
    {Code(0xBFFA0045), "A measurement name is required."},
    {Code(0xBFFA0049), "The option string is missing an option name."},
    {Code(0xBFFA004A), "The option string is missing an option value."},
    {Code(0xBFFA004B), "The name in the option string is unknown."},
    {Code(0xBFFA004C), "The value in the option string is unknown."},
    {Code(0xBFFA0056), "Could not allocate necessary memory."},
    {Code(0xBFFA0057), "Operation in progress."},
    {Code(0xBFFA0058), "Null pointer passed."},
    {Code(0xBFFA0059), "Unexpected response from instrument."},
    {Code(0xBFFA005B), "File not found."},
    {Code(0xBFFA005C), "Invalid file format."},
    {Code(0xBFFA005D), "The instrument status is not available."},
    {Code(0xBFFA005E), "Instrument ID query failed."},
    {Code(0xBFFA005F), "Instrument reset failed."},
    {Code(0xBFFA0061), "The driver is already initialized."},
    {Code(0xBFFA0062), "The simulation state cannot be changed."},
    {Code(0xBFFA0066), "The repeated capability selector is badly-formed."},
    {Code(0xBFFA1190), "Invalid session handle."},
    {Code(0xBFFA1198), "Can not create a lock."},
    {Code(0xBFFA11A0), "Can not create a lockal thread."},
    {Code(0xBFFA4000), "General"},
    {Code(0xBFFA4001), "Timeout"},
    {Code(0xBFFA4002), "Model not supported"},
    {Code(0xBFFA4003), "Invalid session instance data."},
    {Code(0xBFFA4004), "Attribute ID not recognized."},
    {Code(0xBFFA4005), "Wrong attribute accessor invoked for attribute type."},
    {Code(0xBFFA4006), "Attribute is read-only."},
    {Code(0xBFFA4007), "Attribute is write-only."},
    {Code(0xBFFA4008), "Unknown resource."},
    {A(0x100), "Command error"},
    {A(0x101), "Unmatched quote"},
    {A(0x102), "Unmatched bracket"},
    {A(0x103), "Invalid value in numeric list"},
    {A(0x104), "Data type error"},
    {A(0x106), "Numeric parameter overflow"},
    {A(0x107), "Wrong units in numeric data"},
    {A(0x108), "Parameter not allowed"},
    {A(0x109), "Missing parameter"},
    {A(0x110), "Command header error"},
    {A(0x114), "Header suffix out of range"},
    {A(0x115), "Input buffer is full"},
    {A(0x130), "Suffix error"},
    {A(0x200), "Execution error"},
    {A(0x201), "Invalid channel index"},
    {A(0x202), "Invalid trace index"},
    {A(0x203), "Invalid marker index"},
    {A(0x204), "Marker is not enabled"},
    {A(0x205), "Invalid save type specifier"},
    {A(0x206), "Invalid sweep type specifier"},
    {A(0x207), "Invalid trigger source specifier"},
    {A(0x208), "Invalid measurement parameter specifier"},
    {A(0x209), "Invalid format specifier"},
    {A(0x210), "Invalid data math specifier"},
    {A(0x211), "Trigger ignored"},
    {A(0x212), "Invalid trigger source"},
    {A(0x213), "Init ignored"},
    {A(0x214), "Invalid limit data"},
    {A(0x215), "Invalid segment data"},
    {A(0x216), "Invalid standard type specifier"},
    {A(0x217), "Invalid conversion specifier"},
    {A(0x218), "Invalid gating shape specifier"},
    {A(0x219), "Invalid gating type specifier"},
    {A(0x220), "Parameter Error"},
    {A(0x221), "Invalid port index"},
    {A(0x222), "Data out of range"},
    {A(0x223), "No Calibration Measurement Data"},
    {A(0x224), "Illegal parameter value"},
    {A(0x225), "Cal Kit Definition Error"},
    {A(0x226), "Differ Forward and Reverse Thru"},
    {A(0x227), "Differ Forward and Reverse TRL Thru"},
    {A(0x228), "Differ Forward and Reverse Line"},
    {A(0x229), "TRL Match Standard is not Load Type Standard"},
    {A(0x230), "ACM Auto-Orientation Error"},
    {A(0x231), "ACM Orientation Settings Error"},
    {A(0x232), "VoviZor Execution Error"},
    {A(0x233), "ACM Frequncy Settings Error"},
    {A(0x234), "ACM Characterization Error"},
    {A(0x235), "Frequency Range Exceeds ACM Characterization Frequency Range"},
    {A(0x236), "VoviZor Module Reading Error"},
    {A(0x237), "Incorrect set of measured parameters"},
    {A(0x238), "Calibration Execution Error"},
    {A(0x239), "TRIG:SING interrupted"},
    {A(0x240), "Analyzer not ready"},
    {A(0x241), "VoviZor Module not ready"},
    {A(0x251), "Invalid trigger scope specifier"},
    {A(0x252), "Invalid trigger polarity specifier"},
    {A(0x253), "Invalid trigger position specifier"},
    {A(0x256), "File not found"},
    {A(0x300), "Device\u2013specific error"},
    {A(0x302), "Status reporting system error"},
    {A(0x400), "Query error"},
    {A(0x403), "Query error: no data"},
    {A(0x404), "Query truncated"},
    {A(0x410), "Query Interrupted"},
    {A(0x411), "Power Sensor not ready"},
    {Code(0xBFFF0000), "The VISA system failed to initialize."},
    {Code(0xBFFF000E), "VISA: Invalid session handle."},
    {Code(0xBFFF000F), "VISA: Resource is locked."},
    {Code(0xBFFF0011), "VISA: Resource not found."},
    {Code(0xBFFF0012), "VISA: Invalid resource name."},
    {Code(0xBFFF0013), "VISA: Invalid access mode."},
    {Code(0xBFFF0015), "VISA: Timeout expired before operation completed."},
    {Code(0xBFFF0034), "VISA: Violation of raw write protocol occurred during transfer."},
    {Code(0xBFFF0035), "VISA: Violation of raw read protocol occurred during transfer."},
    {Code(0xBFFF003A), "VISA: Setup is invalid."},
    {Code(0xBFFF003C), "VISA: Could not allocate necessary memory."},
    {Code(0xBFFF003D), "VISA: The specified mask is invalid"},
    {Code(0xBFFF003E), "VISA: General I/O error."},
    {Code(0xBFFF003F), "VISA: Invalid format."},
    {Code(0xBFFF0041), "VISA: Not supported command."},
    {Code(0xBFFF0067), "VISA: Not supported operation."},
    {Code(0xBFFF0072), "VISA: Resource is busy."},
    {Code(0xBFFF009E), "VISA: Library not found."},
    {Code(0xBFFF00A5), "VISA: The specified interface number is not configured."},
    {Code(0xBFFF00A6), "VISA: The I/O connection for the given session has been lost."},
};

}  // namespace

Status AnalyzerErrorStatus(long number) {
  const unsigned long n = number < 0 ? 0ul - static_cast<unsigned long>(number) : static_cast<unsigned long>(number);
  if (n >= 100 && n <= 999) return A(static_cast<unsigned>((n / 100) << 8 | ((n / 10) % 10) << 4 | (n % 10)));
  const unsigned long bounded = std::min<unsigned long>(n, 0x3FFA5000ul);
  return Code(0xBFFA5000u - static_cast<unsigned>(bounded));
}

std::span<const StatusRow> StatusRows() { return kRows; }

const char* StatusText(Status status) {
  for (const StatusRow& row : kRows)
    if (row.status == status) return row.text;
  return nullptr;
}

}  // namespace orbel::zelna
