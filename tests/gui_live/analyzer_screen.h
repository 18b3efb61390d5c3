#pragma once
// Where the parts of the analyzer's main window lie on the screen, found in the server's pixels
// as a user finds them by looking: the menu bar across the top, the soft keys at the right (keys
// one above the other, parted by dark lines), the channel window's diagram inside its light-grey
// frame, the footer below it. The colours are the program's defaults of a fresh data folder.
#include <cstdint>
#include <optional>
#include <vector>

#include "gui_live/screen_image.h"
#include "gui_live/x_session.h"

namespace orbel::live {

inline constexpr std::uint32_t kFrameColour = 0xA0A0A4;   // the diagram's frame (and the Smith chart's circles)
inline constexpr std::uint32_t kGridColour = 0x303031;    // the graticule
inline constexpr std::uint32_t kTrace1Colour = 0xFFFF00;  // the first trace
inline constexpr std::uint32_t kTrace2Colour = 0x00FFFF;  // the second trace
inline constexpr std::uint32_t kKeyFaceColour = 0xD8D4C8;  // a soft key's face
// A footer tag in its warning colours: the correction tag while not every trace is corrected.
inline constexpr std::uint32_t kTagWarningColour = 0xB06F68;
inline constexpr int kSoftKeyPanelWidth = 152;             // at the default window size
inline constexpr int kMenuBarHeight = 28;

struct AnalyzerScreen {
  ScreenRect window;     // the main window's client area
  ScreenRect graphArea;  // left of the soft keys, below the menu bar
  ScreenRect softKeys;
  std::optional<ScreenRect> plot;  // inside the first diagram's frame
  std::vector<ScreenRect> keys;    // the soft-key panel's title key first, then its keys

  // The strip below the diagram: the frequency axis and the footer's texts (the sweep gauge
  // at its left end left out).
  ScreenRect FooterStrip() const;
  // The footer's whole row below the diagram, its tags at the left (sweep gauge, correction)
  // included.
  ScreenRect FooterRow() const;
  // The title line above the diagram (the trace labels).
  ScreenRect TitleLine() const;
  // The footer's labels left to right (start, points, sweep type, IF bandwidth, power, stop):
  // the runs of text on the footer's light strip below the diagram.
  std::vector<ScreenRect> FooterLabels(const ScreenImage& image) const;
};

// The analyzer's main window on the display, once it is mapped (the start-up's smaller intro
// window is not it).
std::optional<ScreenRect> FindMainWindow(const XSession& x);

// Reads the parts off an image that holds the whole window.
AnalyzerScreen LocateParts(const ScreenImage& image, ScreenRect window);

// Of the plot's pixel columns, the share that holds a pixel of `colour`.
double ColumnShareWith(const ScreenImage& image, ScreenRect plot, std::uint32_t colour);

// Whether the first trace is drawn across the diagram: across at least nine tenths of its
// pixel columns.
bool TraceAcross(const AnalyzerScreen& s, const ScreenImage& image);

}  // namespace orbel::live
