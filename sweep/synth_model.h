#pragma once
// The synthesizer-model contract: the one family-to-model table that every dispatch reads
// (creation at start-up, the point-list builder, the service soft keys), and the operations
// that the point-list builder calls on whichever model serves the analyzer.
#include "sweep/synth_word.h"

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
// down-mixer model of that layout; -1 (no model row) and every other unknown family take
// the model that start-up creates for them.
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

// The model object of the family's class; empty for the classes this program does not
// build yet.
std::unique_ptr<TSynthModel> CreateSynthModel(int hardwareFamily, const TSynthHardware& hardware);

}  // namespace orbel
