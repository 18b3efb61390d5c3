#pragma once
// VISA's formatted I/O as the built-in client speaks it, locale-free (a client under a comma
// locale still sends "1.5E+09").
// Writing: text, %% and the conversions d i u x X o (with h, l, ll), e E f g G (l, L ignored),
// s and c, with flags - + space 0 #, width and precision (also *).
// Reading: white space in the format skips white space, other characters must match, and the
// conversions d i (h, l, ll), e f g (as double with l, float without), s, c (width), bounded
// scan sets "%N[...]" and "%N[^...]", %*t (the rest of the response read away), %t (the rest
// into a char buffer bounded by the width, 1024 when none), %#b (a definite block with 1 to 9
// length digits, or #0 to the response's end; a ViInt32* count in bytes and the buffer) and
// %,#lf (a comma list; a ViInt32* count and the double array). A * after % reads and stores
// nothing. %#b and %,#lf store at most their count and read the rest away.
// A block read may also hand its payload to a BlockSink as it arrives (ScanBlock), the way
// %#b fills its buffer.
#include <cstdarg>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/visa/response_reader.h"
#include "platform/visa/visa.h"

namespace orbel::platform::visa {

// A va_list that several steps consume in turn (a query's write and then its read).
struct ArgList {
  va_list ap;
};

// Where a block's payload goes: told the block's length before any of it arrives, then handed
// the bytes it takes piece by piece.
class BlockSink : public PieceSink {
public:
  // How many of the block's bytes to take (the rest is read away); no length for "#0" (the
  // block runs to the response's end).
  virtual std::size_t Begin(std::optional<std::uint64_t> length) = 0;

protected:
  ~BlockSink() = default;
};

// The message text of a write format; VI_ERROR_INV_FMT for a conversion it does not know or a
// null text.
ViStatus FormatMessage(const char* format, ArgList& args, std::string& out);
// Reads the response's conversions; VI_ERROR_INV_FMT for a format it does not know or input
// that does not match it; the transport's status on a failed or late read.
ViStatus ScanResponse(ResponseReader& reader, const char* format, ArgList& args, const Deadline& deadline);
// A block as "%#b" reads it (white space before it skipped), its payload into sink; taken is
// how many bytes the sink got. VI_ERROR_INV_FMT for no block or a response that ends before
// the bytes taken; the transport's status on a failed or late read.
ViStatus ScanBlock(ResponseReader& reader, BlockSink& sink, std::size_t& taken, const Deadline& deadline);

}  // namespace orbel::platform::visa
