#pragma once
// The custom frequency extender's set-up dialog "Frequency Extender Setup" as a plain class:
// the eight edits' texts, how each is parsed, formatted and spun, and the check that enables
// "Apply". The dialog stores nothing; the program's device host shows it through the installed
// presenter (the Qt form in the program) and, on Apply, copies the eight values back.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "link/device_host.h"

namespace orbel {

class TDevice;

// The edits in the form's order: the extender's range, then RF IN and LO IN.
enum class TFreqExtEdit { Start, Stop, RfHarmonic, RfPower, RfSlope, LoHarmonic, LoPower, LoSlope };
inline constexpr int kFreqExtEditCount = 8;

// The leading number of a text, a decimal comma read as a point; 0 without one (a non-finite
// number counts as none). What follows the number (a unit) is ignored.
double ParseExtNumber(std::string_view text);
// |number| with the text's localised "GHz" or "MHz" as its unit; a bare number below 1000 means
// GHz, any other bare number Hz.
double ParseExtFrequency(std::string_view text);
std::string FormatExtFrequency(double hz);
std::string FormatExtPower(double dBm);
std::string FormatExtSlope(double dBPerGHz);

class TFreqExtSetup {
public:
  // The device gives the stored extender and its limits; it must outlive the dialog.
  explicit TFreqExtSetup(const TDevice& device);

  // Fills all eight edits: range and harmonic numbers from the device, the drives from the
  // arguments (nothing typed in an earlier use survives).
  void Fill(double rfPower, double loPower, double rfSlope, double loSlope);

  const std::string& Text(TFreqExtEdit edit) const { return texts_[Index(edit)]; }
  // What the user typed (OnChange).
  void SetText(TFreqExtEdit edit, std::string text) { texts_[Index(edit)] = std::move(text); }
  // Leaving an edit writes its value back in the edit's format (harmonics as plain numbers,
  // fractions kept until the getter reads them).
  void Exit(TFreqExtEdit edit);
  // The edit's spin button: the parsed value plus or minus its step, in the edit's format;
  // nothing is clamped.
  void Spin(TFreqExtEdit edit, bool up);
  static double SpinStep(TFreqExtEdit edit);

  double GetStart() const;
  double GetStop() const;
  int GetRfHarmonic() const;
  int GetLoHarmonic() const;
  double GetRfPower() const;
  double GetLoPower() const;
  double GetRfSlope() const;
  double GetLoSlope() const;
  // Every value acceptable for the device's extender limits; "Apply" is enabled while it holds.
  bool IsValid() const;

  // The eight getters into the device's set-up values (after Apply).
  void CopyTo(TDeviceHost::TCustomExtenderValues& values) const;

private:
  static std::size_t Index(TFreqExtEdit edit) { return static_cast<std::size_t>(edit); }
  double Value(TFreqExtEdit edit) const;
  std::string Format(TFreqExtEdit edit, double value) const;

  const TDevice& device_;
  std::array<std::string, kFreqExtEditCount> texts_;
};

// Shows the dialog modally; true when the user applied it. The stand-in answers Cancel at once
// and logs it, as any presenter without a display does.
class FreqExtSetupPresenter {
public:
  virtual ~FreqExtSetupPresenter() = default;
  virtual bool ShowModal(TFreqExtSetup& dialog) = 0;
};
FreqExtSetupPresenter& InstalledFreqExtSetupPresenter();
// The installer keeps ownership and installs nullptr before destroying its presenter.
void InstallFreqExtSetupPresenter(FreqExtSetupPresenter* presenter);
// The unattended answer: Cancel, written to stderr.
bool AnswerFreqExtSetupUnattended();

// The program's device host: the engine's part as before, and the custom extender's set-up
// through its dialog, which lives as long as the host (the device must outlive both).
class TFreqExtDeviceHost : public TDeviceHost {
public:
  TFreqExtDeviceHost(std::shared_ptr<DeviceScannerPart> scanner, const TDevice& device)
      : TDeviceHost(std::move(scanner)), dialog_(device) {}
  bool RunCustomExtenderSetup(TCustomExtenderValues& values) override;
  TFreqExtSetup& Dialog() { return dialog_; }

private:
  TFreqExtSetup dialog_;
};

}  // namespace orbel
