/*
 * Maps a hardware family number to a synthesizer model kind, builds the matching model object, and
 * routes the few operations that only some models support. Creation runs in two steps:
 * SynthHardwareOfDevice collects the device's values into a TSynthHardware, then CreateSynthModel
 * looks the family up in the table and constructs the class with them. The later helpers take a
 * plain TSynthModel pointer and find the concrete class by dynamic_cast, so a null pointer or a
 * model without the feature ends in a quiet no-op, a 0 or a false.
 */
#include "sweep/synth/synth_model.h"

#include "foundation/numerics/numeric.h"
#include "link/device.h"
#include "sweep/synth/synt_2683.h"
#include "sweep/synth/synt_2694.h"
#include "sweep/synth/synt_617.h"
#include "sweep/synth/synt_7312.h"
#include "sweep/synth/synt_7368.h"
#include "sweep/synth/synt_7397.h"
#include "sweep/synth/synt_7426.h"
#include "sweep/synth/synt_7614.h"
#include "sweep/synth/synt_8156.h"
#include "sweep/synth/synt_u7312.h"
#include "sweep/synth/synt_x7312.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orbel {

namespace {

// Families 0..28 in order.
constexpr std::array<TSynthModelKind, 29> kModelByFamily = {
    TSynthModelKind::Synt617,   TSynthModelKind::Synt617,   TSynthModelKind::Synt617,    // 0-2
    TSynthModelKind::Synt7368,  TSynthModelKind::Synt7368,  TSynthModelKind::Synt2683,   // 3-5
    TSynthModelKind::Synt2694,  TSynthModelKind::Synt617,   TSynthModelKind::Synt7397,   // 6-8
    TSynthModelKind::Synt2683,  TSynthModelKind::Synt7397,  TSynthModelKind::Synt2683,   // 9-11
    TSynthModelKind::Synt7426,  TSynthModelKind::Synt2694,  TSynthModelKind::Synt2694,   // 12-14
    TSynthModelKind::Synt2683,  TSynthModelKind::Synt7312,  TSynthModelKind::Synt2694,   // 15-17
    TSynthModelKind::Synt7397,  TSynthModelKind::Synt7397,  TSynthModelKind::Synt7426,   // 18-20
    TSynthModelKind::SyntU7312, TSynthModelKind::SyntU7312, TSynthModelKind::Synt7614,   // 21-23
    TSynthModelKind::Synt7397,  TSynthModelKind::Synt7397,  TSynthModelKind::Synt8156,   // 24-26
    TSynthModelKind::SyntX7312, TSynthModelKind::SyntX7312,                              // 27-28
};

}  // namespace

TSynthModelKind SynthModelOfFamily(int hardwareFamily) {
  // The bounds check comes before the cast to size_t, because a family of -1 would otherwise turn
  // into a huge index.
  if (hardwareFamily < 0 || hardwareFamily >= static_cast<int>(kModelByFamily.size()))
    return TSynthModelKind::Synt617;
  return kModelByFamily[static_cast<std::size_t>(hardwareFamily)];
}

TSynthHardware SynthHardwareOfDevice(const TDevice& device) {
  TSynthHardware h;
  h.IfFrequency = device.IfFrequency;
  h.HardwareRevision = device.GetHardwareRevision();
  h.DelayStep = device.DelayStep;
  h.ModelType = device.ModelType;
  // The two harmonic functions are set together or not at all, and ExtenderTargets takes their
  // presence as the sign that an extender is in use. They hold the device by reference and ask it
  // afresh at each call, while the other fields are values read once, so the device must outlive
  // each copy of this struct.
  if (device.FreqExtCapable && device.FreqExtType != 0) {
    h.ExtRfHarmonic = [&device](double f) { return device.GetExtRFHarmonic(f); };
    h.ExtLoHarmonic = [&device](double f) { return device.GetExtLOHarmonic(f); };
  }
  return h;
}

TSynthTargets ExtenderTargets(const TSynthHardware& hardware, bool lo, double a, double b) {
  const double fIf = hardware.IfFrequency;
  if (hardware.ExtRfHarmonic && hardware.ExtLoHarmonic) {
    // Both harmonics are looked up at the requested frequency a, not at b, so that RF and LO of
    // one point use the same extender range. The floor of 1 also keeps the divisions below away
    // from zero.
    const double u = std::max(hardware.ExtRfHarmonic(a), 1);
    const double w = std::max(hardware.ExtLoHarmonic(a), 1);
    // For the LO, b is multiplied by u before the IF is added, and the sum is divided by the LO's
    // own harmonic. With u = 2, w = 4, b = 10 GHz and an IF of 8 MHz the LO target is 20.008 GHz /
    // 4 = 5.002 GHz.
    return {a / u, lo ? (u * b + fIf) / w : b / u};
  }
  return {a, lo ? b + fIf : b};
}

TVcoSetting VcoSettingOfTableValue(double v, std::int32_t capError) {
  const double whole = std::trunc(v);
  TVcoSetting s;
  s.Core = static_cast<std::uint32_t>(TruncSaturated<std::int32_t>(whole)) & 0xFF;
  // The fraction is rounded because a decimal such as 3.127 has no exact binary form, and
  // truncation could lose a step. 3.127 gives core 3 and code 127; a correction of 5 makes it 132,
  // and one of -130 gives -3, which wraps to 253.
  s.CapCode = static_cast<std::uint32_t>(RoundSaturated((v - whole) * 1000) + capError) & 0xFF;
  return s;
}

std::unique_ptr<TSynthModel> CreateSynthModel(int hardwareFamily, const TSynthHardware& hardware) {
  switch (SynthModelOfFamily(hardwareFamily)) {
    // This class also gets the family number, as its families 0, 1, 2 and 7 do not share one
    // layout of byte 11.
    case TSynthModelKind::Synt617: return std::make_unique<TSynt617>(hardwareFamily, hardware);
    case TSynthModelKind::Synt2683: return std::make_unique<TSynt2683>(hardware);
    case TSynthModelKind::Synt2694: return std::make_unique<TSynt2694>(hardware);
    case TSynthModelKind::Synt7397: return std::make_unique<TSynt7397>(hardware);
    case TSynthModelKind::Synt7426: return std::make_unique<TSynt7426>(hardware);
    case TSynthModelKind::Synt8156: return std::make_unique<TSynt8156>(hardware);
    case TSynthModelKind::SyntX7312: return std::make_unique<TSyntX7312>(hardware);
    case TSynthModelKind::Synt7368: return std::make_unique<TSynt7368>(hardware);
    case TSynthModelKind::Synt7614: return std::make_unique<TSynt7614>(hardware);
    case TSynthModelKind::Synt7312: return std::make_unique<TSynt7312>(hardware);
    case TSynthModelKind::SyntU7312: return std::make_unique<TSyntU7312>(hardware.IfFrequency);
    // Each kind in the family table has a case above, so no family number leads here; a kind added
    // to the enumeration without a case would give a null model.
    default: return nullptr;
  }
}

namespace {

// The one field of each model that holds the forced VCO; none for the other models.
template <class M>
std::uint8_t* VcoField(TSynthModel* model) {
  M* m = dynamic_cast<M*>(model);
  if (!m) return nullptr;
  // The models name this field in two ways, so the compiler picks ForcedVcoCore where the class
  // has it and SelectedVco otherwise. The result points into the model and lasts only as long as
  // the model does.
  if constexpr (requires { m->ForcedVcoCore; }) return &m->ForcedVcoCore;
  else return &m->SelectedVco;
}

std::uint8_t* SelectedVcoField(TSynthModel* model) {
  // All five casts run while the list is built; the loop then takes the first that matched.
  for (std::uint8_t* field : {VcoField<TSynt7312>(model), VcoField<TSynt7426>(model), VcoField<TSynt8156>(model),
                                    VcoField<TSyntU7312>(model), VcoField<TSyntX7312>(model)})
    if (field) return field;
  return nullptr;
}

}  // namespace

int GetSelectedVco(const TSynthModel* model) {
  // Only read: the search is shared with the setter.
  const std::uint8_t* field = SelectedVcoField(const_cast<TSynthModel*>(model));
  return field ? *field : 0;
}

bool SetSelectedVco(TSynthModel* model, double number) {
  std::uint8_t* field = SelectedVcoField(model);
  // NaN has to be caught here, since std::clamp would hand it through unchanged. Of the other
  // inputs, 3.9 is stored as 3, 12 as 7 and -2 as 0.
  if (!field || std::isnan(number)) return false;
  *field = static_cast<std::uint8_t>(TruncSaturated<int>(std::clamp(number, 0.0, double{kMaxSelectedVco})));
  return true;
}

namespace {

template <class F>
void WithBlockTables(TSynthModel* model, F&& f) {
  // The callback is compiled for both classes, so each must offer the table methods under the same
  // names and with compatible arguments.
  if (auto* m = dynamic_cast<TSyntU7312*>(model)) f(*m);
  else if (auto* m7 = dynamic_cast<TSynt7312*>(model)) f(*m7);
}

}  // namespace

void ClearVcoCalTable(TSynthModel* model, int block) {
  // The block is narrowed to 16 bits before the model sees it, so -1 arrives there as 65535.
  WithBlockTables(model, [block](auto& m) { m.ClearVcoCalTable(static_cast<std::uint16_t>(block)); });
}

void AddVcoCalPoint(TSynthModel* model, int block, std::uint8_t core, std::uint8_t capCode, double frequency) {
  WithBlockTables(model, [&](auto& m) { m.AddVcoCalPoint(static_cast<std::uint16_t>(block), core, capCode, frequency); });
}

}  // namespace orbel
