// The kit file: section "CalKit" with the kit's properties, "CLSs" with the class entries (or
// the earlier form's keys in "CalKit"), and one section per standard.
#include "calkit/kits/cal_kit.h"

#include "foundation/files/data_folders.h"
#include "foundation/errors.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/write_ini.h"
#include "foundation/text/text_format.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

namespace orbel {

namespace {

constexpr const char* kKitSection = "CalKit";
constexpr const char* kClassSection = "CLSs";

// STD01 .. STD09, STD010, STD11 .. STD30: the tenth keeps its leading zero, as the built-in
// kits have it.
std::string StdSection(int i) { return std::string("STD") + (i < 10 ? "0" : "") + std::to_string(i + 1); }

// The port or pair index comes first, then the subclass. Loading and saving both build their keys
// here, so a change to the order would leave saved entries unread.
std::string ClassKey(const char* name, int portOrPair, int subclass) {
  return IndexedKey(IndexedKey(name, portOrPair), subclass);
}

// A stored value v names entry v - 1; 0 and below mean unassigned (-1 reads as -2).
std::int32_t EntryOf(std::int32_t stored) {
  // Computed in 64 bits because the smallest 32-bit value minus one would overflow; the result is
  // held at that minimum. A stored 3 gives entry 2.
  return static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{stored} - 1, std::numeric_limits<std::int32_t>::min()));
}
// Widened as well, since the largest entry plus one does not fit 32 bits; the writer tests for
// that.
std::int64_t StoredOf(std::int32_t entry) { return std::int64_t{entry} + 1; }

}  // namespace

bool TCalKit::IsKitStore(const TFastIni& store) {
  // One known section is enough: a file with only a standard's section still counts as a kit.
  if (store.SectionExists(kKitSection) || store.SectionExists(kClassSection)) return true;
  for (int i = 0; i < kMaxKitStds; ++i)
    if (store.SectionExists(StdSection(i))) return true;
  return false;
}

// Modified, SameStdsOnAllPorts, the Predefined flags and OnChange keep their values.
void TCalKit::Reset() {
  Clear();
  ClearClasses(false);
  Label.clear();
  Description.clear();
  OffsetUnit = kOffsetSeconds;
  OffsetEpsilon = kDefaultOffsetEpsilon;
}

void TCalKit::LoadFromStore(const TFastIni& store) {
  Reset();
  Label = store.ReadString(kKitSection, "Label", "");
  Description = store.ReadString(kKitSection, "Description", "");
  OffsetUnit = store.ReadInteger(kKitSection, "OffsetUnit", kOffsetSeconds);
  // A permittivity of 0 or below would give NaN lengths: take it within the setter's range.
  const double epsilon = store.ReadFloat(kKitSection, "OffsetEpsilon", kDefaultOffsetEpsilon);
  // The finite test comes first because clamp would pass NaN through. A stored 0 becomes 1.0,
  // while infinity gives the default and not the upper limit.
  OffsetEpsilon = std::isfinite(epsilon) ? std::clamp(epsilon, 1.0, 1e6) : kDefaultOffsetEpsilon;

  // A missing key reads as 0 and so becomes -1, unassigned.
  auto read = [&store](const char* section, const std::string& key) { return EntryOf(store.ReadInteger(section, key, 0)); };
  // Once this section exists, the class keys of the earlier form are not read at all.
  if (store.SectionExists(kClassSection)) {
    for (int s = 0; s < kKitSubclasses; ++s) {
      for (int p = 0; p < kKitPorts; ++p) {
        Open[p][s] = read(kClassSection, ClassKey("Open", p, s));
        Short[p][s] = read(kClassSection, ClassKey("Short", p, s));
        Load[p][s] = read(kClassSection, ClassKey("Load", p, s));
        TRLRefl[p][s] = read(kClassSection, ClassKey("TRLRefl", p, s));
      }
      Thru[0][s] = read(kClassSection, ClassKey("Thru", 0, s));
      TRLLine[0][s] = read(kClassSection, ClassKey("TRLLine", 0, s));
      TRLThru[0][s] = read(kClassSection, ClassKey("TRLThru", 0, s));
    }
  } else {
    // The earlier form fills subclass 0 only and has no TRL classes; the other entries keep the -1
    // that Reset gave them.
    for (int p = 0; p < kKitPorts; ++p) {
      Open[p][0] = read(kKitSection, IndexedKey("Open", p));
      Short[p][0] = read(kKitSection, IndexedKey("Short", p));
      Load[p][0] = read(kKitSection, IndexedKey("Load", p));
    }
    Thru[0][0] = read(kKitSection, "Thru");
  }

  for (int i = 0; i < kMaxKitStds; ++i) {
    const std::string section = StdSection(i);
    // CreateStd and not AddStd: on an unmodified kit AddStd would replace the label just read by
    // "User" at the first standard.
    if (store.SectionExists(section)) CreateStd().Load(store, section);
  }
  Changed();
}

void TCalKit::CopyFrom(const TCalKit& source) {
  // Without this test Reset would empty the source before it is copied.
  if (&source == this) return;
  Reset();
  Label = source.Label;
  Description = source.Description;
  OffsetUnit = source.OffsetUnit;
  OffsetEpsilon = source.OffsetEpsilon;
  // The entries are copied raw, including ones that name no standard.
  Open = source.Open;
  Short = source.Short;
  Load = source.Load;
  TRLRefl = source.TRLRefl;
  Thru = source.Thru;
  TRLLine = source.TRLLine;
  TRLThru = source.TRLThru;
  for (int i = 0; i < source.StdCount(); ++i) CreateStd().Assign(source.GetStd(i));
  Changed();
}

void TCalKit::SaveToStore(TFastIni& store) const {
  WriteIniString(store, kKitSection, "Label", "", Label);
  WriteIniString(store, kKitSection, "Description", "", Description);
  WriteIniInteger(store, kKitSection, "OffsetUnit", std::int32_t{kOffsetSeconds}, OffsetUnit);
  WriteIniDouble(store, kKitSection, "OffsetEpsilon", kDefaultOffsetEpsilon, OffsetEpsilon);

  auto write = [&store](const char* name, int portOrPair, int s, std::int32_t entry) {
    const std::int64_t stored = StoredOf(entry);
    // Entry 2 is written as 3. Entry -1 gives 0 and is left out, since a missing key reads back
    // the same way; a value beyond 32 bits is left out too.
    if (stored != 0 && stored <= std::numeric_limits<std::int32_t>::max())
      store.WriteInteger(kClassSection, ClassKey(name, portOrPair, s), static_cast<std::int32_t>(stored));
  };
  for (int s = 0; s < kKitSubclasses; ++s) {
    for (int p = 0; p < kKitPorts; ++p) {
      write("Open", p, s, Open[p][s]);
      write("Short", p, s, Short[p][s]);
      write("Load", p, s, Load[p][s]);
      write("TRLRefl", p, s, TRLRefl[p][s]);
    }
    write("Thru", 0, s, Thru[0][s]);
    write("TRLLine", 0, s, TRLLine[0][s]);
    write("TRLThru", 0, s, TRLThru[0][s]);
  }
  // Sections follow the order of the standards, so the saved indexes match when the kit is read
  // back.
  for (int i = 0; i < StdCount(); ++i) GetStd(i).Save(store, StdSection(i));
}

void TCalKit::LoadFromFile(const std::string& fileName) {
  const std::string path = GetDataFilePath(DataFolder::CalKit, fileName, ".ckd", false);
  std::error_code ec;
  // With the error code, a path that cannot be queried gives false instead of a filesystem
  // exception and is reported as not found.
  if (!std::filesystem::is_regular_file(path, ec)) throw FileNotFound.Named(path);
  const TFastIni store(path);
  // Tested before LoadFromStore, whose first step empties the kit.
  if (!IsKitStore(store)) throw ExecutionError("Not a kit file: " + path);
  LoadFromStore(store);
}

void TCalKit::SaveToFile(const std::string& fileName) const {
  const std::string path = GetDataFilePath(DataFolder::CalKit, fileName, ".ckd", true);
  TFastIni store(path);
  // SaveToStore skips unassigned entries and removes nothing, so without this a longer former kit
  // would leave standards and class entries behind.
  store.Clear();  // the file holds this kit alone
  SaveToStore(store);
  store.Save();
}

}  // namespace orbel
