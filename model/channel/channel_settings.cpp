/*
 * Ties each key of a channel's state section to the member holding its value: the settings through
 * an accessor into the inherited part, the trace count directly, as ChannelKeys itself declares
 * it.
 */
#include "model/channel/channel_settings.h"

namespace orbel {

namespace {
// A row over a member of the settings, reached in the stored record.
template <class T>
auto SettingOf(T ChannelSettings::*member) {
  // The auto& on both sides lets one accessor read from a const record and write to a mutable one.
  return [member](auto& keys) -> auto& { return keys.*member; };
}
}  // namespace

const SettingsTable<ChannelKeys>& ChannelKeyTable() {
  using S = ChannelSettings;
  // Built on the first call and shared afterwards; moving a row moves its key in the saved
  // section.
  static const SettingsTable<ChannelKeys> table =
      SettingsTable<ChannelKeys>()
          .AddAt("ActiveTraceIndex", SettingOf(&S::ActiveTraceIndex))
          .AddAt("MarkersCoupled", SettingOf(&S::MarkersCoupled))
          .AddAt("MarkersSearchRangeCoupled", SettingOf(&S::MarkersSearchRangeCoupled))
          .AddAt("MarkerActiveOnly", SettingOf(&S::MarkerActiveOnly))
          .AddAt("MarkerAlign", SettingOf(&S::MarkerAlign))
          .AddAt("FunctionDomainCouple", SettingOf(&S::FunctionDomainCouple))
          .AddAt("VelocityFactor", SettingOf(&S::VelocityFactor))
          .AddAt("CoaxLoss", SettingOf(&S::CoaxLoss))
          .AddAt("LossFrequency", SettingOf(&S::LossFrequency))
          .AddAt("CableCorrection", SettingOf(&S::CableCorrection))
          .AddAt("SelectedCable", SettingOf(&S::SelectedCable))
          .Add("TraceCount", &ChannelKeys::TraceCount)
          .AddAt("BalProperty", SettingOf(&S::BalProperty));
  return table;
}

}  // namespace orbel
