#pragma once
// The two grid frames that edit the active trace's test tables in place: TLimitEdit the
// limit-line segments, TRippleLimitEdit the ripple bands. Each row is a segment or band and
// one empty last row appends; every edit goes straight to the table's setters, whose change
// events rerun the test. The trace is held as channel and index (frame_targets.h) and looked
// up again at every use, so an editor left open on a trace that went does nothing.
#include "app/editors/editor_frame.h"
#include "app/editors/frame_targets.h"

#include <functional>
#include <span>

namespace orbel {

class TTraceTableEdit : public TEditorFrame {
public:
  // Rewrites the whole grid from the trace's table and remembers the trace.
  void Fill(const TTrace* trace);
  // The segment or band of the current row (the table's count on the empty last row).
  int GetCurrentRow() const { return CurrentRow(); }
  int GetCurrentColumn() const { return CurrentCol(); }

  void Click() override;
  void DblClick() override;
  void KeyPress(char32_t c) override;
  void Enter(double fontScale) override;

  // The main window's: fired after every click.
  std::function<void()> OnSelect;

protected:
  // The trace is one of `channels`' (the window's).
  TTraceTableEdit(const ChannelViews& channels, std::span<const std::string> titles, std::span<const int> widths,
                  std::span<const int> focusWidths);

  virtual int TableCount(const TTrace& trace) const = 0;
  // Appends a row after the last (a table that is full adds none).
  virtual void Append(TTrace& trace) = 0;
  // Writes the cells of row i + 1 from entry i.
  virtual void WriteRow(const TTrace& trace, int i, bool hideStimulus) = 0;
  // Opens the editor of a column (less the fixed one) on entry `row`.
  virtual void OpenColumn(TTrace& trace, int row, int col, bool hideStimulus) = 0;

  // Columns 1 to 3 of grid row r; the end stays empty for a single point.
  void WriteTypeAndStimulus(const TTrace& trace, int r, const std::string& type, double begin, double end, bool noEnd,
                            bool hideStimulus);
  // The trace, when it is still the one filled from and row is still an entry of its table.
  TTrace* TraceWithRow(int row) const;
  // A stimulus value editor: big values while the trace shows no transform, steps held within
  // the trace's stimulus range.
  void OpenStimulus(const TTrace& trace, int row, std::function<double(const TTrace&, int)> get,
                    std::function<void(TTrace&, int, double)> set);
  // A response value editor stepped by the trace's response steps.
  void OpenResponse(int row, std::function<double(const TTrace&, int)> get,
                    std::function<void(TTrace&, int, double)> set);
  // The type list with the translated captions, each between blanks.
  void OpenTypeList(int row, std::span<const char* const> captions, int selected,
                    std::function<void(TTrace&, int, int)> set);
  // Columns 0 to 2 of the table the trace holds (its limit line or its ripple limit): the type
  // list and the stimulus range of entry `row` (no end for a single point). False for another
  // column.
  template <class Table>
  bool OpenTypeOrStimulus(TTrace& trace, int row, int col, bool hideStimulus, std::span<const char* const> types,
                          int (Table::*getType)(int) const, void (Table::*setType)(int, int), bool noEnd);

private:
  // A value editor's read and commit on entry `row`, on the trace filled from while it has it.
  TNumericBinding CellBinding(int row, std::function<double(const TTrace&, int)> get,
                              std::function<void(TTrace&, int, double)> set) const;

  TTraceTarget trace_;
  std::span<const int> focusWidths_;
};

class TLimitEdit final : public TTraceTableEdit {
public:
  explicit TLimitEdit(const ChannelViews& channels);

private:
  int TableCount(const TTrace& trace) const override;
  void Append(TTrace& trace) override;
  void WriteRow(const TTrace& trace, int i, bool hideStimulus) override;
  void OpenColumn(TTrace& trace, int row, int col, bool hideStimulus) override;
};

class TRippleLimitEdit final : public TTraceTableEdit {
public:
  explicit TRippleLimitEdit(const ChannelViews& channels);

private:
  int TableCount(const TTrace& trace) const override;
  void Append(TTrace& trace) override;
  void WriteRow(const TTrace& trace, int i, bool hideStimulus) override;
  void OpenColumn(TTrace& trace, int row, int col, bool hideStimulus) override;
};

}  // namespace orbel
