// Reaches upward: refused.
#include "model/scan_range.h"
// Its own and lower folders, a generated header, system headers: allowed.
#include "foundation/complex.h"
#include "platform/event_loop.h"
#include "build_info.h"
#include <QtCore>
