// "Interface.dat" of any bytes through the display settings: every value the setters took is
// within its range, and what the settings save loads back to the same settings.
#include <filesystem>

#include "display/display_properties.h"
#include "foundation/settings/fast_ini.h"
#include "fuzz_support.h"

ORBEL_FUZZ_TARGET(interface_settings, data, size) {
  using namespace orbel;
  const std::filesystem::path folder = fuzz::DataRoot() / "interface";
  std::filesystem::remove_all(folder);
  const auto path = fuzz::WriteInput(folder / kInterfaceFileName, {data, size});
  TFastIni input(path);
  TMarkerProperties markers;
  TDisplayProperties display(markers);
  display.Load(input, kInterfaceSection);
  const DisplaySettings& s = display.Settings();
  for (int size : {s.FontSize, s.ChanFontSize, s.ChanStateFontSize, s.StatusFontSize, s.BtnFontSize, s.MenuFontSize})
    fuzz::Check(size >= kMinFontSize && size <= kMaxFontSize, "font sizes within 10..22");
  fuzz::Check(s.TraceWidth >= 1 && s.TraceWidth <= 3 && s.MemWidth >= 1 && s.MemWidth <= 3, "widths within 1..3");
  TFastIni saved;
  display.Save(saved, kInterfaceSection);
  TMarkerProperties otherMarkers;
  TDisplayProperties other(otherMarkers);
  other.Load(saved, kInterfaceSection);
  fuzz::Check(other.Settings() == s, "a save loads back to the same settings");
}
