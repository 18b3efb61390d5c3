#pragma once
// Lamps: TLED is a 12 x 13 lamp in red, green or yellow, lit or dark; TLEDLabel is a lamp with
// a caption beside, above or below it. All lamps of the process share one picture
// (TLEDBitmap, the resource "LED_PICS"), loaded with the first lamp and freed with the last.
#include "controls/control.h"

#include <memory>
#include <string>
#include <vector>

namespace orbel {

enum class TLEDColor { lcRed = 0, lcGreen = 1, lcYellow = 2 };
enum class TCaptionAlignment { caLeft = 0, caRight = 1, caTop = 2, caBottom = 3 };

class TLED;

inline constexpr int kLedWidth = 12;
inline constexpr int kLedHeight = 13;
inline constexpr int kLedDisabledRow = 3;

// The lamp pictures: 2 columns (dark, lit) by 4 rows (red, green, yellow, disabled).
class TLEDBitmap {
public:
  // The shared instance, created for the first lamp; every lamp holds it while it lives.
  static std::shared_ptr<TLEDBitmap> Join(TLED& lamp);
  // The instance while any lamp lives, else none.
  static TLEDBitmap* Current();

  TLEDBitmap();
  ~TLEDBitmap();
  TLEDBitmap(const TLEDBitmap&) = delete;
  TLEDBitmap& operator=(const TLEDBitmap&) = delete;

  void Leave(TLED& lamp);
  const TPicture& LED_Pics() const { return pics_; }
  const std::vector<TLED*>& LED_List() const { return list_; }
  TColor Trans_Color() const { return pics_.TransparentColor(); }
  // One cell of the picture, its transparent pixels replaced by `background`.
  TPicture Cell(int column, int row, TColor background) const;

private:
  TPicture pics_;
  std::vector<TLED*> list_;
};

class TLED : public TControl {
public:
  TLED();
  ~TLED() override;

  bool Lit() const { return lit_; }
  // A change paints the lamp and fires OnChangeState.
  void SetLit(bool on);
  // The lamp's colour (the control's own Color stays its background).
  TLEDColor LampColor() const { return color_; }
  void SetLampColor(TLEDColor c);
  // Inverts Lit; the new state.
  bool ChangeState();
  // Red, green, yellow, red; the new colour.
  TLEDColor ChangeColor();
  // Fires OnChangeState, then repaints.
  void SetEnabled(bool on) override;
  // At design time the setters only repaint.
  void SetDesigning(bool on) { designing_ = on; }

  // The picture cell shown: (column, row).
  TPoint PictureCell() const;
  // The lamp alone over (0, 0); the canvas brush is the parent's colour.
  virtual void Paint(TCanvas& canvas) const;

  TNotifyEvent OnChangeState;

protected:
  void PaintLED(TCanvas& canvas, const TRect& where) const;
  void Resized() override;

private:
  void StateChanged();

  std::shared_ptr<TLEDBitmap> bitmap_;
  bool lit_ = false;
  TLEDColor color_ = TLEDColor::lcRed;
  bool designing_ = false;
};

class TLEDLabel : public TLED {
public:
  TLEDLabel();

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& text);
  TCaptionAlignment Alignment() const { return alignment_; }
  void SetAlignment(TCaptionAlignment a);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool on) { Store(transparent_, on); }

  TRect LEDRect() const { return ledRect_; }
  TRect TextRect() const { return textRect_; }

  // Background (unless transparent), the lamp and the caption (at most 255 characters).
  void Paint(TCanvas& canvas) const override;

protected:
  void Resized() override { Arrange(); }

private:
  void Arrange();

  std::string caption_;
  TCaptionAlignment alignment_ = TCaptionAlignment::caRight;
  bool transparent_ = false;
  TRect ledRect_;
  TRect textRect_;
};

}  // namespace orbel
