#pragma once
// The loss items of the port extension address the selected port: a front end selects the
// port it names first, and it stays selected (for the soft keys and the state file) whatever
// follows, a refused loss-term number included.
#include <cstdint>

namespace orbel {

class TScanRange;

// Selects port (0-based; "Invalid port index", 221) and gives the range.
TScanRange& SelectExtensionPort(TScanRange& range, int port);

enum class ExtLossTerm { First, Second };
// Selects port, then takes loss term `term` as the client numbers it (1 or 2, else "Data out
// of range", 222).
ExtLossTerm SelectLossTerm(TScanRange& range, int port, std::int64_t term);

}  // namespace orbel
