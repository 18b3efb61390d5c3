#pragma once
// The mouse on a diagram: the hover hit test over what the last paint recorded (trace rows,
// marker symbols, flags and target lines, search and gate handles, analysis boxes, the value
// and stimulus strips, the reference arrows), the cursor of each hit, and what a press, a
// drag, a release and a double click change through the traces' and markers' setters. The
// lists and editors it opens are requests that the window's widget shows; each holds its
// trace as the channel's index and looks it up again when it acts.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/canvas.h"
#include "controls/editors/editor_widening.h"
#include "controls/editors/inplaced_edit.h"
#include "display/diagram_cursors.h"
#include "display/display_settings.h"
#include "display/diagram/sub_view.h"

namespace orbel {

class TView;
class TTrace;
class TStepSizeDM;

enum SubViewHitKind {
  hkNone = 0, hkMarkerReadout, hkMarkerStimulus, hkMarkerSymbol, hkMarkerAxisFlag, hkTargetLine,
  hkScaleTop, hkReferenceValue, hkScaleBottom, hkTraceRow, hkReferencePosition, hkStimulusStart,
  hkStimulusStop, hkStimulusCenter, hkStimulusSpan, hkSearchStart, hkSearchStop, hkAnalysisBox,
  hkGateCenter, hkGateStart, hkGateStop,
};

// The cursor of a hit kind; an unknown kind answers number -1 (the cursor stays).
DiagramCursor CursorOfHitKind(int kind);

enum class DiagramButton { Left, Right, Middle };

// A list the trace row opens at a screen point: its columns and items, the selected one, and
// what choosing an item does.
struct DiagramListRequest {
  TPoint at;
  int columns = 1;
  std::vector<std::string> items;
  int selected = -1;
  TColor fontColor = clBlack, color = clWhite;
  TOnSelect onSelect;
};

// A numeric editor over a rectangle of the screen.
struct DiagramEditRequest {
  TRect rect;
  TColor color = clWhite;
  TExpDirection direction = edCenter;
  TNumericBinding binding;
  bool markerEditor = false;
};

// The stimulus an axis pixel stands for while the axis is dragged, and the dragged values.
struct StimulusDragGeometry {
  int left = 0, right = 0;      // the stimulus strip's edges in the diagram
  int origin = 0;               // screen column of the diagram's left edge
  int screenWidth = 0;
  double start = 0, stop = 0;   // the axis
  double min = 0, max = 0;      // the allowed stimuli
  bool log = false;
};
double StimulusAtPixel(const StimulusDragGeometry& g, int x, int anchor);
// The start, stop or centre that moves with the drag from column pressX to lastX.
double DraggedEdgeValue(const StimulusDragGeometry& g, int edge, int pressX, int lastX);
double DraggedSpanValue(const StimulusDragGeometry& g, int pressX, int lastX);
// v to a 1-2-5 step near r (3 significant digits when r < 0.001).
double RoundToNiceStep(double r, double v);

class TDiagramMouse {
public:
  TDiagramMouse(TView& view, int diagram);
  ~TDiagramMouse();
  TDiagramMouse(const TDiagramMouse&) = delete;
  TDiagramMouse& operator=(const TDiagramMouse&) = delete;

  void MouseMove(int x, int y);
  void MouseDown(DiagramButton button, int x, int y);
  void MouseUp(DiagramButton button, int x, int y);
  void DblClick();
  // Mouse leave and focus loss: the rows' hover marks go.
  void ClearRowMarks();
  // The marker stimulus editor was freed (committed, cancelled or closed by the channel).
  void MarkerEditorClosed();
  // Closes nothing itself: the window's widget closes an open marker editor for this marker.
  bool EditsMarker(int traceIndex, int marker) const;

  int HitKind() const { return hitKind_; }
  void SetHitKind(int kind);
  int HitRow() const { return hitRow_; }
  int HitMarker() const { return hitMarker_; }
  bool Dragging() const { return dragging_; }
  TPoint PressPoint() const { return press_; }
  TPoint LastPoint() const { return last_; }
  DiagramCursor Cursor() const { return cursor_; }
  bool MarkerEditorOpen() const { return markerEditorOpen_; }
  // The stimulus editor of the active trace's active marker, over its readout (a click on the
  // readout, or a marker key).
  void OpenMarkerEditor();

  // ---- what the widget provides
  DisplaySettings Settings;
  // The colour of a pixel of the diagram's last composed image (outside it: none).
  std::function<std::optional<TColor>(int x, int y)> PixelAt;
  int ScreenOriginX = 0, ScreenOriginY = 0, ScreenWidth = 1920;
  TStepSizeDM* StepSizes = nullptr;
  // Significant digits of a frequency marker's stimulus in its editor (the marker settings').
  int StimulusPrecision = 8;
  // ---- what the diagram asks of the widget
  std::function<void(int key, TPoint screen)> OnStepSizeMenu;
  std::function<void(TPoint screen)> OnMemoryMenu;
  std::function<void(DiagramListRequest)> OnOpenList;
  std::function<void(DiagramEditRequest)> OnOpenEditor;
  std::function<void()> OnInvalidate;
  // The stimulus drag's preview: true while a stimulus zone is dragged.
  bool StimulusPreviewShown() const;
  double PreviewValue() const;

private:
  TSubView& Diagram() const;
  TTrace* RowTrace(int row) const;
  void HoverHitTest(int x, int y);
  bool HitRowObjects(int x, int y);
  void Drag(int x, int y);
  void Release(DiagramButton button, int x, int y);
  void ActOnRowItems();
  // The lists and editors of a row item, placed by the row as it was pressed.
  DiagramListRequest ListAt(const TSubView::Row& row, int item, const TTrace& t) const;
  void OpenParameterList(const TSubView::Row& row, int item);
  void OpenFormatList(const TSubView::Row& row, int item);
  void OpenScaleEditor(const TSubView::Row& row, int item, bool reference);
  int PressedTraceRow(int x, int y) const;
  void ActivateKeepingRows(TTrace& t);
  void RestoreRows(const std::vector<TSubView::Row>& saved);
  StimulusDragGeometry DragGeometry(const TTrace& t) const;
  void Invalidate();
  TStepSizeDM& Steps();

  TView& view_;
  int diagram_;
  int hitKind_ = hkNone;
  bool dragging_ = false;
  int hitRow_ = -1;
  int hitMarker_ = -1;
  TPoint press_{}, last_{};
  DiagramCursor cursor_{};
  bool markerEditorOpen_ = false;
  int editedTrace_ = -1, editedMarker_ = -1;
  long long editorClosedMs_ = 0;
  std::unique_ptr<TStepSizeDM> defaultSteps_;
};

}  // namespace orbel
