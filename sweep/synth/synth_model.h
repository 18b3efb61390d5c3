#pragma once
// The synthesizer-model contract: the one family-to-model table that every dispatch reads
// (creation at start-up, the point-list builder, the service soft keys), and the operations
// that the point-list builder calls on whichever model serves the analyzer.
#include "sweep/synth/synth_word.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace orbel {

class TDevice;

// The synthesizer model classes; one object of the class that serves the family exists.
enum class TSynthModelKind {
  Synt617,
  Synt7368,
  Synt2683,
  Synt2694,
  Synt7397,
  Synt7426,
  Synt7312,
  SyntU7312,
  Synt7614,
  Synt8156,
  SyntX7312,
};

// Family 28 reads its words field by field in the down-mixer layout, so it takes the
// down-mixer model of that layout; -1 (model type 0, a DDS analyzer) and every other family
// without a row take the DDS model, as the point-list builder's next-word retry does.
TSynthModelKind SynthModelOfFamily(int hardwareFamily);

// What the point-list builder asks of every model. Word computations never fail.
class TSynthModel {
public:
  virtual ~TSynthModel() = default;
  // The RF word for f (requested and synthesized frequency both f).
  virtual bool CalcSourceWords(TSynthWord& word, double f) = 0;
  // The LO word for the point requested at f whose RF word produces fSource.
  virtual bool CalcLoWords(TSynthWord& word, double f, double fSource) = 0;
  // The output frequency an RF word produces.
  virtual double SourceFrequency(const TSynthWord& word) const = 0;
  // The next alternative setting; only models with alternatives offer one.
  virtual bool NextSourceWords(TSynthWord& /*word*/, double /*f*/) { return false; }
  // The window around the request (Hz above and below) in which a searching model's RF word
  // may land; the point-list builder sets it per range. Models that do not search ignore it.
  virtual void SetSearchWindow(double /*above*/, double /*below*/) {}
  // On while the words of a frequency-offset range are computed.
  virtual void SetOffsetMode(bool /*on*/) {}
};

// What a model reads of the analyzer it serves (the device module's current model row).
struct TSynthHardware {
  double IfFrequency = 0;
  int HardwareRevision = 0;
  double DelayStep = 0;  // seconds per delay tick of the model row
  int ModelType = 0;
  // Harmonic numbers of the frequency extender by requested frequency; empty without an
  // extender in use.
  std::function<int(double)> ExtRfHarmonic, ExtLoHarmonic;
};

// What the models read of the device module's current model; the extender's harmonics only
// while an extender is configured on a model that takes one.
TSynthHardware SynthHardwareOfDevice(const TDevice& device);

// The frequencies a DDS-referenced model synthesizes for a point requested at a with b to
// make: with an extender both are divided down by its harmonics (the LO's one IF above
// u x b), without one the LO lies one IF above b. Harmonic counts below 1 count as 1.
struct TSynthTargets {
  double Requested = 0;  // a
  double Synthesized = 0;  // b
};
TSynthTargets ExtenderTargets(const TSynthHardware& hardware, bool lo, double a, double b);

// A VCO table value (core + capacitor code / 1000) as core and capacitor code: the
// capacitor code rounded, with the service correction added and wrapped into a byte.
struct TVcoSetting {
  std::uint32_t Core = 0;
  std::uint32_t CapCode = 0;
};
TVcoSetting VcoSettingOfTableValue(double v, std::int32_t capError);

// The model object of the family's class.
std::unique_ptr<TSynthModel> CreateSynthModel(int hardwareFamily, const TSynthHardware& hardware);

// The VCO forced on the models that take one (TSynt7312, TSynt7426, TSynt8156, TSyntU7312,
// TSyntX7312): 0 automatic, 1 to 7 a band. Any other model, or none, reads 0.
inline constexpr int kMaxSelectedVco = 7;
int GetSelectedVco(const TSynthModel* model);
// Holds the number to 0..7 and truncates it; NaN, or a model that takes none, changes
// nothing. True when the model took the number (the sweep plan is then to be rebuilt).
bool SetSelectedVco(TSynthModel* model, double number);

// The frequency-code (VCO band) table of a block (0 LO, 1 RF) on the models that keep one per
// block (TSynt7312, TSyntU7312): cleared, and a (band, capacitor code, frequency) point added.
// Another model changes nothing; a block the model has not raises its own error.
void ClearVcoCalTable(TSynthModel* model, int block);
void AddVcoCalPoint(TSynthModel* model, int block, std::uint8_t core, std::uint8_t capCode, double frequency);

}  // namespace orbel
