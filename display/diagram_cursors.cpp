/*
 * Loading fills one shared table by cursor number, and lookups return references into it, so a
 * later load changes what they show.
 */
#include "display/diagram_cursors.h"

namespace orbel {
namespace {

constexpr int kFirstCursor = 2;

// The program's screen cursor table of the diagrams (numbers 2..10).
std::array<LoadedDiagramCursor, kDiagramCursorImages.size()>& ScreenCursors() {
  static std::array<LoadedDiagramCursor, kDiagramCursorImages.size()> cursors;
  return cursors;
}

}  // namespace

const LoadedDiagramCursor& DiagramCursorPicture(int number) {
  static const LoadedDiagramCursor none;
  const int i = number - kFirstCursor;
  // Number 1 gives i = -1 and gets the shared empty entry.
  if (i < 0 || i >= static_cast<int>(kDiagramCursorImages.size())) return none;
  return ScreenCursors()[static_cast<std::size_t>(i)];
}

int LoadDiagramCursors() {
  int found = 0;
  for (const DiagramCursorImage& image : kDiagramCursorImages) {
    // The slot follows the image's number, not its list position, so numbers must start at 2 and
    // stay within the table's size.
    LoadedDiagramCursor& c = ScreenCursors()[static_cast<std::size_t>(image.number - kFirstCursor)];
    c.picture = TPicture::FromResource(image.resource);
    c.hotX = image.hotX;
    c.hotY = image.hotY;
    found += !c.picture.Empty();
  }
  return found;
}

}  // namespace orbel
