#pragma once
// The cursors of the report table grid: their picture resources (resources/controls/) and hot
// spots. The pictures are 32 x 32, drawn with the bottom-left pixel's colour transparent.
#include "controls/table_grid/table_grid_view.h"

#include <array>
#include <optional>

namespace orbel {

struct TGridCursorImage {
  TGridCursor id;
  const char* resource;
  int hotX;
  int hotY;
};

inline constexpr std::array<TGridCursorImage, 5> kGridCursorImages{{
    {TGridCursor::Plus, "CR_PLUS", 7, 7},
    {TGridCursor::Cross, "CR_CROSS", 9, 9},
    {TGridCursor::Right, "CR_RIGHT", 7, 7},
    {TGridCursor::Down, "CR_DOWN", 8, 10},
    {TGridCursor::LeftTop, "CR_LEFTTOP", 11, 10},
}};

// The picture of a grid cursor; none for the default and the split cursor.
inline std::optional<TGridCursorImage> GridCursorImage(TGridCursor id) {
  for (const TGridCursorImage& image : kGridCursorImages) {
    if (image.id == id) return image;
  }
  return std::nullopt;
}

}  // namespace orbel
