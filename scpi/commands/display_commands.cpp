// DISPlay and HCOPy: the channel window layout and the active channel, each window's diagrams,
// divisions, spacing, title and marker annotation, the scale and display mode of each trace,
// the colours, fonts and screen elements of the display settings, screen updating, the main
// window's bounds, and the print options and printing of the main window.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "app/main_window_services.h"
#include "display/color_values.h"
#include "display/display_properties.h"
#include "display/display_update.h"
#include "display/marker_properties.h"
#include "display/view_accessors.h"
#include "foundation/errors.h"
#include "model/channel/channel_accessors.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/commands/handler_bindings.h"
#include "scpi/commands/scan_range_bindings.h"
#include "scpi/commands/session_window.h"
#include "scpi/parser/scpi_parser.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"

namespace orbel {

// Named after the file: the unity batches join the files of the folder.
namespace display_commands {

using Id = CommandId;

// ---- ways in

TView& ViewOf(const CScpiParser& parser, const HeaderSuffixes& s) {
  return GetChannelView(ChannelsOf(parser), ChannelIndexOf(s));
}
TTrace& TraceOf(const CScpiParser& parser, const HeaderSuffixes& s) {
  return GetTrace(ChannelsOf(parser), ChannelIndexOf(s), SecondIndexOf(s));
}
MainWindowServices& Window(const CScpiParser& parser) { return SessionWindow(parser); }
TDisplayProperties& Display(const CScpiParser& parser) { return DisplayPropertiesOf(SessionWindow(parser)); }
TMarkerProperties& Markers(const CScpiParser& parser) { return MarkerPropertiesOf(SessionWindow(parser)); }

// ---- channel windows and layout

void RegisterWindows(CommandHandlerTable& table) {
  table.Set(Id::DisplayHide, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) { Window(parser).HideDisplay(); });
  table.Set(Id::DisplayShow, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) { Window(parser).ShowDisplay(); });
  table.Set(Id::DisplaySplit, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    SetDisplaySplit(ChannelsOf(parser), ReadInteger(p[0]) - 1);
  });
  table.Set(Id::DisplaySplitQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteInt(GetDisplaySplit(ChannelsOf(parser)) + 1);
  });
  table.Set(Id::DisplayWindowActivate, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    ActivateChannel(ChannelsOf(parser), ChannelIndexOf(s));
  });
  table.Set(Id::DisplayWindowSplit, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
    const int layout = ReadInteger(p[0]) - 1;
    ViewOf(parser, s).SetTraceLayout(layout);
  });
  table.Set(Id::DisplayWindowSplitQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    parser.WriteInt(ViewOf(parser, s).TraceLayout() + 1);
  });
  table.Set(Id::DisplayWindowMaximize, SetBool<ViewOf, &TView::SetMaximize>);
  table.Set(Id::DisplayWindowMaximizeQuery, WriteBoolOf<ViewOf, &TView::IsMaximized>);
  table.Set(Id::DisplayMaximize, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    Window(parser).SetChannelMaximize(ReadBool(p[0]));
  });
  table.Set(Id::DisplayMaximizeQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteBool(Window(parser).GetChannelMaximize());
  });
  table.Set(Id::DisplayWindowYScaleDivisions, SetBy<ReadInteger, ViewOf, &TView::SetDivisions>);
  table.Set(Id::DisplayWindowYScaleDivisionsQuery, WriteBy<&CScpiParser::WriteInt, ViewOf, &TView::Divisions>);
  table.Set(Id::DisplayWindowXSpacing, SetByText<ViewOf, &TView::SetXSpacingText>);
  table.Set(Id::DisplayWindowXSpacingQuery, WriteTextOf<ViewOf, &TView::GetXSpacingText>);
  table.Set(Id::DisplayWindowTitleState, SetBool<ViewOf, &TView::SetShowTitle>);
  table.Set(Id::DisplayWindowTitleStateQuery, WriteBoolOf<ViewOf, &TView::GetShowTitle>);
  table.Set(Id::DisplayWindowTitleData, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
    std::string title = ReadUnquotedString(p[0]);
    ViewOf(parser, s).SetTitle(std::move(title));
  });
  table.Set(Id::DisplayWindowTitleDataQuery, WriteBy<&CScpiParser::WriteQuotedString, ViewOf, &TView::GetTitle>);
  table.Set(Id::DisplayWindowAnnotationMarkerAlignType, SetByText<ChannelOf, &TChannel::SetMarkerAlignText>);
  table.Set(Id::DisplayWindowAnnotationMarkerAlignTypeQuery, WriteTextOf<ChannelOf, &TChannel::GetMarkerAlignText>);
  table.Set(Id::DisplayWindowAnnotationMarkerSingleState, SetBool<ChannelOf, &TChannel::SetMarkerActiveOnly>);
  table.Set(Id::DisplayWindowAnnotationMarkerSingleStateQuery,
            WriteBoolOf<ChannelOf, &ChannelSettings::MarkerActiveOnly>);
  table.Set(Id::DisplayFsign, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    SetFailSignOfAllWindows(ChannelsOf(parser), ReadBool(p[0]));
  });
  table.Set(Id::DisplayFsignQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteBool(GetActiveChannelView(ChannelsOf(parser)).ShowFailSign());
  });
  table.Set(Id::DisplayUpdateImmediate, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    RefreshWindowsInUseNow(ChannelsOf(parser));
  });
  table.Set(Id::DisplayEnable, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    Window(parser).SetDisplayUpdate(ReadBool(p[0]));
  });
  table.Set(Id::DisplayEnableQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteBool(GetDisplayUpdate());
  });
  table.Set(Id::DisplayPosition, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    const WindowBounds wanted{ReadInteger(p[0]), ReadInteger(p[1]), ReadInteger(p[2]), ReadInteger(p[3])};
    PlaceMainWindow(Window(parser), wanted);
  });
  table.Set(Id::DisplayPositionQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    const WindowBounds b = Window(parser).GetMainWindowBounds();
    parser.WriteIntList({b.left, b.top, b.width, b.height});
  });
}

// ---- trace scale and presentation

// The readout position is stored as a fraction of the diagram and exchanged in percent.
void SetMarkerPosition(const CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s, bool y) {
  const double fraction = ReadReal(p[0]) / 100.0;
  TTrace& trace = TraceOf(parser, s);
  y ? trace.SetMarkerYPos(fraction) : trace.SetMarkerXPos(fraction);
}

// The trace's data or memory switched on or off, the other part kept.
template <int (*With)(int, bool)>
void SetShown(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  const bool on = ReadBool(p[0]);
  TTrace& trace = TraceOf(parser, s);
  trace.SetTraceDisplay(With(trace.Settings().TraceDisplay, on));
}
template <bool (*Shows)(int)>
void WriteShown(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  parser.WriteBool(Shows(TraceOf(parser, s).Settings().TraceDisplay));
}

void RegisterTraces(CommandHandlerTable& table) {
  const std::pair<Id, CommandHandler> rows[] = {
      {Id::DisplayWindowTraceYScalePdivision, SetReal<TraceOf, OnPart<PartScales, &TraceScales::SetScaleDiv>>},
      {Id::DisplayWindowTraceYScalePdivisionQuery,
       [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
         parser.WriteReal(TraceOf(parser, s).CurrentFormat().ScaleDiv);
       }},
      {Id::DisplayWindowTraceYScaleRlevel, SetReal<TraceOf, OnPart<PartScales, &TraceScales::SetRefValue>>},
      {Id::DisplayWindowTraceYScaleRlevelQuery,
       [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
         parser.WriteReal(TraceOf(parser, s).CurrentFormat().ReferenceValue);
       }},
      {Id::DisplayWindowTraceYScaleRposition,
       [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
         const int division = ReadInteger(p[0]);
         TraceOf(parser, s).SetRefPosition(division);
       }},
      {Id::DisplayWindowTraceYScaleRpositionQuery,
       [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
         parser.WriteInt(TraceOf(parser, s).CurrentFormat().ReferencePosition);
       }},
      {Id::DisplayWindowTraceYScaleAuto,
       [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) { TraceOf(parser, s).Scales().AutoScale(); }},
      {Id::DisplayWindowTraceYScaleRlevelAuto,
       [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) { TraceOf(parser, s).Scales().AutoReference(); }},
      {Id::DisplayWindowTraceAnnotationMarkerPositionX,
       [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) { SetMarkerPosition(parser, p, s, false); }},
      {Id::DisplayWindowTraceAnnotationMarkerPositionXQuery,
       [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
         parser.WriteReal(TraceOf(parser, s).Settings().MarkerXPos * 100.0);
       }},
      {Id::DisplayWindowTraceAnnotationMarkerPositionY,
       [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) { SetMarkerPosition(parser, p, s, true); }},
      {Id::DisplayWindowTraceAnnotationMarkerPositionYQuery,
       [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
         parser.WriteReal(TraceOf(parser, s).Settings().MarkerYPos * 100.0);
       }},
      {Id::DisplayWindowTraceState, SetShown<TraceDisplayWithData>},
      {Id::DisplayWindowTraceStateQuery, WriteShown<TraceDisplayShowsData>},
      {Id::DisplayWindowTraceMemoryState, SetShown<TraceDisplayWithMemory>},
      {Id::DisplayWindowTraceMemoryStateQuery, WriteShown<TraceDisplayShowsMemory>},
  };
  for (const auto& [id, handler] : rows) table.Set(id, handler);
}

// ---- colours, fonts and elements

// Red, green, blue: each number rounded and clamped.
TColor ReadColor(const ParsedParameter& p) { return ColorOfComponents(ReadRealList(p)); }

void WriteColor(CScpiParser& parser, TColor color) {
  const std::array<int, 3> c = ComponentsOf(color);
  parser.WriteIntList({c[0], c[1], c[2]});
}

// The trace colour of TRACe#.
int ColorIndexOf(const HeaderSuffixes& s) { return DisplayColorIndex(s[0]); }

template <void (TDisplayProperties::*Set)(TColor)>
void SetColor(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
  const TColor color = ReadColor(p[0]);
  (Display(parser).*Set)(color);
}

template <void (TDisplayProperties::*Set)(int, TColor)>
void SetTableColor(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  const int index = ColorIndexOf(s);
  const TColor color = ReadColor(p[0]);
  (Display(parser).*Set)(index, color);
}

template <TColor DisplaySettings::*Field>
void WriteColorOf(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
  WriteColor(parser, Display(parser).Settings().*Field);
}

template <TColor (DisplaySettings::*Table)[kDisplayColors]>
void WriteTableColor(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  const int index = ColorIndexOf(s);
  WriteColor(parser, (Display(parser).Settings().*Table)[index]);
}

void RegisterColors(CommandHandlerTable& table) {
  const std::pair<Id, CommandHandler> rows[] = {
      {Id::DisplayColorBack, SetColor<&TDisplayProperties::SetBackgroundColor>},
      {Id::DisplayColorBackQuery, WriteColorOf<&DisplaySettings::BkgndColor>},
      {Id::DisplayColorGraticule, SetColor<&TDisplayProperties::SetGridColor>},
      {Id::DisplayColorGraticuleQuery, WriteColorOf<&DisplaySettings::GridColor>},
      {Id::DisplayColorTraceData, SetTableColor<&TDisplayProperties::SetTraceColor>},
      {Id::DisplayColorTraceDataQuery, WriteTableColor<&DisplaySettings::TraceColor>},
      {Id::DisplayColorTraceMemory, SetTableColor<&TDisplayProperties::SetMemColor>},
      {Id::DisplayColorTraceMemoryQuery, WriteTableColor<&DisplaySettings::MemColor>},
      {Id::DisplayColorReset,
       [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) { Display(parser).ResetToDefaults(); }},
      {Id::DisplayImage, SetByText<Display, &TDisplayProperties::SetColorModeText>},
      {Id::DisplayImageQuery, WriteTextOf<Display, &TDisplayProperties::GetColorModeText>},
      {Id::DisplayGlabel, SetByText<Display, &TDisplayProperties::SetGraticuleLabelText>},
      {Id::DisplayGlabelQuery, WriteTextOf<Display, &TDisplayProperties::GetGraticuleLabelText>},
  };
  for (const auto& [id, handler] : rows) table.Set(id, handler);
}

void RegisterFonts(CommandHandlerTable& table) {
  table.Set(Id::DisplayFontSize, SetBy<ReadInteger, Display, &TDisplayProperties::SetCommonFontSize>);
  table.Set(Id::DisplayFontSizeQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteInt(Display(parser).Settings().FontSize);
  });
  table.Set(Id::DisplayPartitionFontSize, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    const std::string token = ReadUnquotedString(p[0]);
    const int size = ReadInteger(p[1]);
    Display(parser).SetElementFontSizeByToken(token, size);
  });
  table.Set(Id::DisplayPartitionFontSizeQuery, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    const std::string token = ReadUnquotedString(p[0]);
    parser.WriteInt(Display(parser).GetElementFontSizeByToken(token));
  });
  // ON gives every element its own size: the inverse of the couple switch.
  table.Set(Id::DisplayPartitionFontSizeState, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    const bool own = ReadBool(p[0]);
    Display(parser).SetCoupleFontSize(!own);
  });
  table.Set(Id::DisplayPartitionFontSizeStateQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteBool(!Display(parser).Settings().CoupleFontSize);
  });
  table.Set(Id::DisplayPartitionVisible, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    const std::string token = ReadUnquotedString(p[0]);
    const bool on = ReadBool(p[1]);
    Display(parser).SetElementVisibleByToken(token, on);
  });
  table.Set(Id::DisplayPartitionVisibleQuery, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    const std::string token = ReadUnquotedString(p[0]);
    parser.WriteBool(Display(parser).GetElementVisibleByToken(token));
  });
  table.Set(Id::DisplayMarkerTableState, SetBool<Markers, &TMarkerProperties::SetMarkerTable>);
  table.Set(Id::DisplayMarkerTableStateQuery, WriteBoolOf<Markers, &TMarkerProperties::MarkerTable>);
}

// ---- printing (HCOPy:ABORt is a row without effect)

void RegisterPrinting(CommandHandlerTable& table) {
  table.Set(Id::HcopyImmediate, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) { Window(parser).PrintScreen(); });
  table.Set(Id::HcopyDateStamp, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    Window(parser).SetPrintDateStamp(ReadBool(p[0]));
  });
  table.Set(Id::HcopyDateStampQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteBool(Window(parser).GetPrintDateStamp());
  });
  table.Set(Id::HcopyImage, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    Window(parser).SetPrintImageText(ReadCharData(p[0]));
  });
  table.Set(Id::HcopyImageQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteText(Window(parser).GetPrintImageText());
  });
  table.Set(Id::HcopyPaint, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    Window(parser).SetPrintColorText(ReadCharData(p[0]));
  });
  table.Set(Id::HcopyPaintQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteText(Window(parser).GetPrintColorText());
  });
}

}  // namespace display_commands

void RegisterDisplayCommands(CommandHandlerTable& table) {
  table.BeginFamily(CommandFamily::Display);
  display_commands::RegisterWindows(table);
  display_commands::RegisterTraces(table);
  display_commands::RegisterColors(table);
  display_commands::RegisterFonts(table);
  display_commands::RegisterPrinting(table);
}

}  // namespace orbel
