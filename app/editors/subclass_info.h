#pragma once
// The subclass information frame: for one calibration class at one port or port pair, its
// eight subclasses (used in the calculation, the label of the standard assigned, the range its
// data apply to) and a footer that tells whether the class is measured. Display only: it
// holds nothing but the texts written into it.
#include "controls/border.h"
#include "controls/titled_string_grid.h"

#include <string>

namespace orbel {

class TSubclassInfo {
public:
  TSubclassInfo();

  TEmiStringGrid& Grid() { return grid_; }
  const TEmiStringGrid& Grid() const { return grid_; }
  TBorder& OutterBorder() { return outer_; }
  TBorder& InnerBorder() { return inner_; }
  int FooterHeight() const { return footerHeight_; }
  // The footer's two labels.
  const std::string& ReadyCaption() const { return ready_; }
  const std::string& ReadyNameCaption() const { return readyName_; }

  // The scale of the grid's font, which SetTitle applies to the column widths.
  void SetFontScale(double scale) { fontScale_ = scale; }

  // The title over both header rows of the first column; also lays out columns and rows.
  void SetTitle(const std::string& text);
  // Subclass s is 0..7; other indices change nothing.
  void SetStdLabel(int s, const std::string& text);
  void SetUsed(int s, bool used);
  void SetFmin(int s, double frequency);
  void SetFmax(int s, double frequency);
  void ClearFmin(int s);
  void ClearFmax(int s);
  void SetReady(bool ready);

private:
  void SetSubclassCell(int s, int col, const std::string& text);

  TBorder outer_;
  TBorder inner_;
  TEmiStringGrid grid_;
  std::string ready_ = "Ready";
  std::string readyName_;
  int footerHeight_ = 15;
  double fontScale_ = 1;
};

}  // namespace orbel
