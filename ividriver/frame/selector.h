#pragma once
// The repeated-capability selector: "Channel", "Measurement" (else "Trace"), "Marker",
// "Standard" and "Port", each found case-sensitively at its first occurrence anywhere in the
// text and followed by a decimal number read as C's "%d" reads it. A null selector counts as
// empty; a long one is read whole.
#include <string_view>

namespace orbel::zelna {

struct SelectorPart {
  int number = 0;
  bool missing = true;
  bool outOfRange = false;
};

struct RepCapSelector {
  SelectorPart channel, trace, marker, standard, port;
};

RepCapSelector ParseRepCapSelector(const char* selector);

}  // namespace orbel::zelna
