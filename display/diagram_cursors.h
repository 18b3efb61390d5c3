#pragma once
// The cursors a diagram shows: the platform's own, or one of the program's nine pictures
// (resources/display/, 32 x 32, drawn with the bottom-left pixel's colour transparent) by its
// screen cursor number, loaded once at start-up.
#include <array>

#include "controls/picture.h"

namespace orbel {

enum class DiagramCursorShape { Default, HandPoint, SizeWE, SizeNS, Custom };
struct DiagramCursor {
  DiagramCursorShape shape = DiagramCursorShape::Default;
  int number = 0;  // the custom cursor's screen number
  friend bool operator==(const DiagramCursor&, const DiagramCursor&) = default;
};

struct DiagramCursorImage {
  int number;
  const char* resource;
  int hotX, hotY;
};
// Cursors 7 and 8 are registered, though no diagram shows them.
inline constexpr std::array<DiagramCursorImage, 9> kDiagramCursorImages{{
    {2, "VScaleCur", 5, 13},
    {3, "LeftBoundCur", 5, 5},
    {4, "RightBoundCur", 5, 5},
    {5, "HCenterCur", 15, 5},
    {6, "HSpanCur", 13, 5},
    {7, "ScrollDownCur", 0, 0},
    {8, "ScrollUpCur", 0, 0},
    {9, "VReferenceCur", 5, 13},
    {10, "VPositionCur", 5, 13},
}};

// The screen cursors 2..10 as loaded; a number without a loaded picture has an empty one.
struct LoadedDiagramCursor {
  TPicture picture;
  int hotX = 0, hotY = 0;
};
const LoadedDiagramCursor& DiagramCursorPicture(int number);

// Loads the nine pictures from the program's resources and registers each under its number;
// a second call loads them again. Returns how many were found.
int LoadDiagramCursors();

}  // namespace orbel
