#pragma once
// The path label (TFileLabel): one line that shows a file path shortened with "..." to fit its
// width, keeping the folders next to the file name (drFromLeft) or next to the drive
// (drFromRight).
#include "controls/control.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orbel {

enum class TDirection { drFromLeft = 0, drFromRight = 1 };

// Pixel width of a text in the label's font.
using TTextWidthFn = std::function<int(std::string_view)>;

// The measure of controls whose widget installed none: 7 pixels a character (UTF-8).
int FixedPitchTextWidth(std::string_view text);

// The path cut at every separator (an empty path gives one empty part).
std::vector<std::string> SplitPathParts(const std::string& path, const std::string& separator);

// The caption that fits `width`: the whole path when it fits; else the last part with "..."
// and as many folders as fit, taken from the file's side (drFromLeft) or the drive's side
// (drFromRight); a drive first part ("C:") always stays.
std::string ShortenPath(const std::string& path, const std::vector<std::string>& parts, bool firstPartIsDrive,
                        const std::string& separator, TDirection direction, int width, const TTextWidthFn& textWidth);

class TFileLabel : public TControl {
public:
  TFileLabel();

  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& path);
  const std::string& Separator() const { return separator_; }
  void SetSeparator(const std::string& separator);
  TDirection Direction() const { return direction_; }
  void SetDirection(TDirection d);
  // The widget installs its font's measure; without one every character is 7 pixels.
  void SetTextWidth(TTextWidthFn fn);
  // The font changed: the caption is fitted anew.
  void FontChanged() { AdjustCaption(); }

  const std::vector<std::string>& Parts() const { return parts_; }
  bool FirstPartIsDrive() const { return firstPartIsDrive_; }
  const std::string& Caption() const { return caption_; }

  // The caption on one line from the left, cut at the label's edge.
  void Paint(TCanvas& canvas) const;

protected:
  void Resized() override { AdjustCaption(); }

private:
  void FillParts();
  void AdjustCaption();
  int TextWidth(std::string_view text) const;

  std::string fileName_;
  std::string separator_ = "\\";
  TDirection direction_ = TDirection::drFromLeft;
  std::vector<std::string> parts_{std::string()};
  bool firstPartIsDrive_ = false;
  std::string caption_;
  TTextWidthFn textWidth_;
};

}  // namespace orbel
