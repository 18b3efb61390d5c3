#include "trace/limits/ripple_limit.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/errors.h"
#include "foundation/text/ascii_case.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/row_table.h"
#include "foundation/settings/settings_table.h"
#include "foundation/localisation/translate_hook.h"
#include "trace/setting_store.h"
#include "trace/limits/table_files.h"

namespace orbel {

namespace {

constexpr const char* kFileSection = "Ripple Limit Data";
constexpr const char* kFileExtension = ".rlm";
constexpr std::array<const char*, 3> kShowValueTexts = {"OFF", "ABS", "MAR"};

const SettingsTable<RippleLimitSettings, TRippleLimit>& RippleLimitKeyTable() {
  using S = RippleLimitSettings;
  using T = TRippleLimit;
  static const SettingsTable<S, T> table = SettingsTable<S, T>()
                                               .AddVia("RLimShowValue", &S::RLimShowValue, &T::SetShowValue)
                                               .AddVia("RLimShowBand", &S::RLimShowBand, &T::SetShowBand)
                                               .AddVia("RLimShow", &S::RLimShow, &T::SetShowLimit);
  return table;
}

const RowTable<RippleBand, TRippleLimit>& RippleRowTable() {
  using S = RippleBand;
  using T = TRippleLimit;
  static const RowTable<S, T> table = RowTable<S, T>("RLimCount", &T::Band)
                                          .Add("RLimType", &S::type, &T::SetBandType)
                                          .Add("RLimStimulusBeg", &S::beginStimulus, &T::SetStimulusBegin)
                                          .Add("RLimStimulusEnd", &S::endStimulus, &T::SetStimulusEnd)
                                          .Add("RLimValue", &S::limit, &T::SetRippleLimit);
  return table;
}

}  // namespace

namespace {
constexpr int kRippleListFields = 4;
}  // namespace

std::vector<double> TRippleLimit::GetRemoteList() const {
  std::vector<double> out;
  out.reserve(static_cast<size_t>(BandCount()) * kRippleListFields + 1);
  out.push_back(BandCount());
  for (const RippleBand& b : rows_) out.insert(out.end(), {static_cast<double>(b.type), b.beginStimulus, b.endStimulus, b.limit});
  return out;
}

void TRippleLimit::SetRemoteList(const std::vector<double>& values) {
  const int n = CheckRemoteTableList(values, kRippleListFields, kMaxBands, kRippleBandOn);
  TRippleLimit built;
  for (int i = 0; i < n; ++i) {
    const double* v = &values[static_cast<size_t>(i * kRippleListFields + 1)];
    built.InsertBand(i);
    built.SetBandType(i, static_cast<int>(v[0]));
    built.SetStimulusBegin(i, v[1]);
    built.SetStimulusEnd(i, v[2]);
    built.SetRippleLimit(i, v[3]);
  }
  ReplaceRows(std::move(built));
}

std::vector<double> TRippleLimit::GetRemoteReport() const {
  std::vector<double> out{0.0};
  for (int i = 0; i < BandCount(); ++i) {
    const RippleBand& b = Band(i);
    if (b.type != kRippleBandOn) continue;
    const double ripple = b.max - b.min;
    out.insert(out.end(), {static_cast<double>(i + 1), ripple, b.limit < ripple ? 1.0 : 0.0});
    out[0] += 1;
  }
  return out;
}

void TRippleLimit::InsertBand(int i) {
  if (BandCount() < kMaxBands) InsertRow(i);
}

void TRippleLimit::SetBandType(int i, int type) {
  ChangeRow(i, [type](RippleBand& b) { return StoreInt(b.type, type); });
}

void TRippleLimit::SetStimulusBegin(int i, double value) {
  ChangeRow(i, [value](RippleBand& b) {
    return StoreStimulusBegin(b.beginStimulus, b.endStimulus, value, kStimulusDigits);
  });
}

void TRippleLimit::SetStimulusEnd(int i, double value) {
  ChangeRow(i, [value](RippleBand& b) {
    return StoreStimulusEnd(b.beginStimulus, b.endStimulus, value, kStimulusDigits);
  });
}

void TRippleLimit::SetRippleLimit(int i, double value) {
  ChangeRow(i, [value](RippleBand& b) { return StoreTableValue(b.limit, std::fabs(value)); });
}

void TRippleLimit::SetBandMax(int i, double value) {
  if (HasRow(rows_, i)) rows_[static_cast<size_t>(i)].max = value;
}

void TRippleLimit::SetBandMin(int i, double value) {
  if (HasRow(rows_, i)) rows_[static_cast<size_t>(i)].min = value;
}

std::string TRippleLimit::GetBandTypeText(int i) const {
  switch (GetBandType(i)) {
    case kRippleBandOff: return TranslateText("OFF");
    case kRippleBandOn: return TranslateText("ON");
    default: return {};
  }
}

void TRippleLimit::SetShowLimit(bool on) {
  if (StoreSwitch(RLimShow, on)) Changed();
}

void TRippleLimit::SetShowBand(int band) {
  if (StoreInt(RLimShowBand, std::clamp(band, 0, kMaxBands - 1))) Changed();
}

void TRippleLimit::SetShowBandNumber(std::int64_t number) {
  SetShowBand(static_cast<int>(std::clamp<std::int64_t>(number, 1, kMaxBands) - 1));
}

void TRippleLimit::SetShowValue(int value) {
  if (StoreInt(RLimShowValue, value)) Changed();
}

std::string TRippleLimit::GetShowValueText() const {
  if (RLimShowValue < 0 || RLimShowValue >= static_cast<int>(kShowValueTexts.size())) return {};
  return kShowValueTexts[static_cast<size_t>(RLimShowValue)];
}

void TRippleLimit::SetShowValueText(const std::string& text) {
  for (size_t v = 0; v < kShowValueTexts.size(); ++v)
    if (StartsWithTextAscii(text, kShowValueTexts[v])) return SetShowValue(static_cast<int>(v));
  throw ParameterError();
}

// ---- state and files

void TRippleLimit::Save(TFastIni& store, const std::string& section) const {
  RippleLimitKeyTable().Save(store, section, *this);
  SaveTable(store, section);
}

void TRippleLimit::Load(const TFastIni& store, const std::string& section) {
  RippleLimitKeyTable().LoadInto(store, section, *this);
  LoadTable(store, section);
}

void TRippleLimit::SaveTable(TFastIni& store, const std::string& section) const {
  if (!IsEmpty()) RippleRowTable().Save(store, section, *this, BandCount());
}

void TRippleLimit::LoadTable(const TFastIni& store, const std::string& section) {
  if (const std::optional<int> count = ResizeToStored(store, section, RippleRowTable().CountKey()))
    RippleRowTable().LoadRows(store, section, *count, *this);
}

void TRippleLimit::SaveToFile(const std::string& name) const {
  SaveTableFile(name, kFileExtension, kFileSection,
                [this](TFastIni& store, const std::string& section) { SaveTable(store, section); });
}

void TRippleLimit::LoadFromFile(const std::string& name) {
  LoadTableFile(name, kFileExtension, kFileSection,
                [this](const TFastIni& store, const std::string& section) { LoadTable(store, section); });
}

}  // namespace orbel
