#pragma once
// Our rectangle as Qt's, for the painter and for the widgets that repaint a part of themselves.
#include "controls/canvas.h"

#include <QRect>

namespace orbel {

inline QRect ToQRect(const TRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

}  // namespace orbel
