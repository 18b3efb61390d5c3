/*
 * Writes the analyzer's keys to a state file's section and reads them back through one table that
 * pairs each key name with a member, so both directions agree. Reading then checks the coded keys
 * against their lists. The save type travels beside the table, with its own argument, default and
 * range check.
 */
#include "instrument/state_keys.h"

#include <string>

#include "foundation/settings/fast_ini.h"
#include "foundation/settings/settings_table.h"
#include "foundation/settings/write_ini.h"

namespace orbel {
namespace {

using K = AnalyzerStateKeys;

// Built on the first call and shared by Save and Load. A new member of AnalyzerStateKeys needs a
// row here, or it is neither written nor read.
const SettingsTable<K>& Table() {
  static const SettingsTable<K> table = SettingsTable<K>()
                                            .Add("SaveTypeSelect", &K::SaveTypeSelect)
                                            .Add("TouchFormat", &K::TouchFormat)
                                            .Add("TouchSeparator", &K::TouchSeparator)
                                            .Add("TouchType", &K::TouchType)
                                            .Add("TouchIncludeTrace", &K::TouchIncludeTrace)
                                            .Add("S1PPort", &K::S1PPort)
                                            .Add("DisplayUpdate", &K::DisplayUpdate)
                                            .Add("SecurityLevel", &K::SecurityLevel)
                                            .Add("ChannelLayout", &K::ChannelLayout)
                                            .Add("ActiveViewIndex", &K::ActiveViewIndex)
                                            .Add("MaximizeChannel", &K::MaximizeChannel)
                                            .Add("SourceCSV", &K::SourceCSV)
                                            .Add("FormatCSV", &K::FormatCSV)
                                            .Add("HeaderCSV", &K::HeaderCSV)
                                            .Add("StimulusCSV", &K::StimulusCSV)
                                            .Add("LocalSepCSV", &K::LocalSepCSV);
  return table;
}

// The coded keys and the last value of their lists (each list starts at 0).
struct CodedKey {
  std::int32_t K::*member;
  // Inclusive. When a list grows this must grow too, or the new value is saved but reads back as
  // the default.
  std::int32_t last;
};
constexpr CodedKey kCodedKeys[] = {{&K::SaveTypeSelect, 4}, {&K::TouchFormat, 2}, {&K::TouchSeparator, 1},
                                   {&K::TouchType, 1},      {&K::S1PPort, 1},     {&K::SecurityLevel, 2},
                                   {&K::SourceCSV, 1},      {&K::FormatCSV, 2}};

// The writer and the reader must use the same default: type 1 is left out of the file, and the
// reader puts it back from here.
constexpr std::int32_t kDefaultSaveType = 1;

}  // namespace

void WriteAnalyzerStateKeys(TFastIni& store, int saveType, const AnalyzerStateKeys& keys) {
  WriteIniInteger(store, kStateSection, "SaveType", kDefaultSaveType, saveType);
  Table().Save(store, kStateSection, keys);
}

AnalyzerStateKeys ReadAnalyzerStateKeys(const TFastIni& store) {
  AnalyzerStateKeys keys = Table().Load(store, kStateSection);
  const AnalyzerStateKeys defaults;
  // A value outside its list becomes the default, not the nearest end: FormatCSV 5 reads as 0, not
  // 2. The bool keys need no check, and the layout and active view are left to their setters.
  for (const CodedKey& c : kCodedKeys)
    if (keys.*c.member < 0 || keys.*c.member > c.last) keys.*c.member = defaults.*c.member;
  return keys;
}

int ReadStateSaveType(const TFastIni& store) {
  const std::int32_t type = store.ReadInteger(kStateSection, "SaveType", kDefaultSaveType);
  // 4 is kept, while 5 or -1 gives 1.
  return type >= 0 && type <= 4 ? type : kDefaultSaveType;
}

// The number is one less than the port count: 1 gives "S2P", and 4 or -1 gives an empty string.
std::string TouchstoneTypeText(int type) {
  return type >= 0 && type <= 3 ? "S" + std::to_string(type + 1) + "P" : std::string();
}

}  // namespace orbel
