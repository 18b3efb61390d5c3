#pragma once
// The reference frequency adjustment ("Analyzer Frequency Adjustment"): a signed 8-bit
// coefficient that trims the reference oscillator, sent to the analyzer at once (0xFFF1) and
// written into its memory (the block at address 14: the coefficient, a reserved 0, their CRC)
// so that it holds after the next start. The logic of the form; its widget shows it.
#include <string>

namespace orbel {

class TScanner;

class TFreqCal {
public:
  static constexpr int kMinCoefficient = -128, kMaxCoefficient = 127;
  static constexpr unsigned kBlockAddress = 14;

  // The session's engine (null: no analyzer; reads fail, nothing is sent, "Write" fails).
  explicit TFreqCal(TScanner* engine) : engine_(engine) {}

  // The stored coefficient (0 when the block can't be read or fails its CRC); the mark cleared.
  void FormShow();
  // A number sets the coefficient; other text keeps the present one.
  void EditChanged(const std::string& text);
  // Clamped to -128..127; a change is shown, clears the mark and is sent.
  void SetCoefficient(int value);
  // Writes the block (read back and compared) with the sweep held; a failure shows "Error
  // writing EEPROM". The mark tells whether the last write held.
  void WriteClick();

  int Coefficient() const { return coefficient_; }
  bool WriteMark() const { return written_; }

private:
  TScanner* engine_;
  int coefficient_ = 0;
  bool written_ = false;
};

}  // namespace orbel
