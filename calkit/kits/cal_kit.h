#pragma once
// One calibration kit: label, description, offset entry form, up to 30 standards (its
// children, in order) and the class tables that name which standard plays which role at which
// port or port pair and subclass. The library owns 64 of them and stores each in a kit file.
//
// Standards and class tables: cal_kit.cpp; the kit file: cal_kit_file.cpp; the response
// evaluation for the solvers: cal_kit_models.cpp.
#include "calkit/kits/cal_std.h"
#include "foundation/fobject.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace orbel {

class TFastIni;

inline constexpr int kMaxKitStds = 30;
inline constexpr int kKitPorts = 2;
inline constexpr int kKitSubclasses = 8;
inline constexpr int kKitPortPairs = 1;
inline constexpr double kDefaultOffsetEpsilon = 1.000649;

// The eleven rows of class entries, for generic access and the class editor.
enum ClassRow : int {
  kRowOpen0 = 0,
  kRowOpen1 = 1,
  kRowShort0 = 2,
  kRowShort1 = 3,
  kRowLoad0 = 4,
  kRowLoad1 = 5,
  kRowThru = 6,
  kRowTRLThru = 7,
  kRowTRLRefl0 = 8,
  kRowTRLRefl1 = 9,
  kRowTRLLine = 10,
  kClassRowCount = 11,
};

// How offsets are shown and entered (the stored OffsetUnit codes).
enum OffsetUnitCode : std::int32_t {
  kOffsetSeconds = 0,
  kOffsetMeters = 1,
};

using PortClassTable = std::array<std::array<std::int32_t, kKitSubclasses>, kKitPorts>;
using PairClassTable = std::array<std::array<std::int32_t, kKitSubclasses>, kKitPortPairs>;

class TCalKit : public TFContainer {
public:
  explicit TCalKit(TObject* owner);

  // ---- standards
  int StdCount() const { return static_cast<int>(Count()); }
  // EAbort "Invalid standard index" (200) outside 0..count-1.
  TCalStd& GetStd(int index) const;
  // Appends standards up to the index; EAbort (200) for a negative index or one beyond 30.
  TCalStd& GetOrAddStd(int index);
  // A new standard at the position (clamped), numbered with the smallest free No; null when
  // the kit is full.
  TCalStd* AddStd(int position);
  TCalStd* InsertStdCopy(const TCalStd& source, int position);
  void DeleteStd(int index);
  void ClearStds(bool notify);
  void ExchangeStds(int a, int b);
  void MoveStdUp(int index);
  void MoveStdDown(int index);
  bool IsWaveguideKit() const;

  // ---- kit properties
  void SetLabel(const std::string& value);
  void SetDescription(const std::string& value);
  void SetOffsetUnit(std::int32_t value);
  void SetOffsetEpsilon(double value);  // clamped to 1..1e6
  void SetSameStdsOnAllPorts(bool value);

  // ---- class assignments (EAbort 221 for a bad port, 222 for a bad subclass)
  int GetOpenStd(int port, int subclass) const;
  int GetShortStd(int port, int subclass) const;
  int GetLoadStd(int port, int subclass) const;
  int GetTRLReflStd(int port, int subclass) const;
  int GetThruStd(int port1, int port2, int subclass) const;
  int GetTRLThruStd(int port1, int port2, int subclass) const;
  int GetTRLLineStd(int port1, int port2, int subclass) const;
  void SetOpenStd(int port, int subclass, int index);
  void SetShortStd(int port, int subclass, int index);
  void SetLoadStd(int port, int subclass, int index);
  void SetTRLReflStd(int port, int subclass, int index);
  void SetThruStd(int port1, int port2, int subclass, int index);
  void SetTRLThruStd(int port1, int port2, int subclass, int index);
  void SetTRLLineStd(int port1, int port2, int subclass, int index);
  void ClearClasses(bool notify);
  int GetClassRowStd(int row, int subclass) const;
  void SetClassRowStd(int row, int subclass, int index);

  // ---- counts of assigned subclasses
  int GetOpenCount(int port) const;
  int GetShortCount(int port) const;
  int GetLoadCount(int port) const;
  int GetTRLReflCount(int port) const;
  int GetThruCount(int port1, int port2) const;
  int GetTRLThruCount(int port1, int port2) const;
  int GetKnownThruCount(int port1, int port2) const;
  int GetTRLLineCount(int port1, int port2) const;

  // ---- responses for the calibration solvers (EAbort "Execution Error" (200) for a bad index)
  Complex CalcOnePortStdGamma(int port, int index, double frequency) const;
  // The model CalcOnePortStdGamma evaluates for the standard at the port (the same errors),
  // for a caller that evaluates it at many frequencies; nothing for a data-based standard.
  std::optional<TOnePortModel> OnePortStdModel(int port, int index) const;
  TStdSParams CalcTwoPortStdSParams(int port1, int port2, double frequency, int index) const;
  // The line CalcTwoPortStdSParams evaluates for a thru standard (the same errors); nothing
  // for a standard of another kind.
  std::optional<TThruLineModel> ThruStdModel(int port1, int port2, int index) const;

  // ---- kit files (CalKit folder, ".ckd")
  // Replaces the kit by the file. A missing file, one that cannot be read or decoded, or one
  // that holds no kit section raises EAbort and leaves the kit as it was.
  void LoadFromFile(const std::string& fileName);
  // Writes the kit; a failure raises EAbort and leaves the old file whole. A kit with nothing
  // to write leaves no file.
  void SaveToFile(const std::string& fileName) const;
  // True when the store holds a section of a kit file.
  static bool IsKitStore(const TFastIni& store);
  // Replaces the kit by the store's content (missing keys give defaults); Modified, OnChange.
  void LoadFromStore(const TFastIni& store);
  void SaveToStore(TFastIni& store) const;
  // Replaces the kit by a copy of the other's content, as LoadFromStore of the store the other
  // was loaded from would; Modified, OnChange.
  void CopyFrom(const TCalKit& source);
  // Empty: no label, standards or class entries, default offsets. Fires nothing.
  void Reset();

  std::string Label;
  std::string Description;
  PortClassTable Open{}, Short{}, Load{}, TRLRefl{};
  PairClassTable Thru{}, TRLLine{}, TRLThru{};
  std::function<void(TCalKit&)> OnChange;
  bool Modified = false;
  bool Predefined = false;
  bool PredefinedIsTRL = false;
  bool SameStdsOnAllPorts = false;
  std::int32_t OffsetUnit = kOffsetSeconds;
  double OffsetEpsilon = kDefaultOffsetEpsilon;

private:
  void Changed();
  void StdChanged(TCalStd& std);
  TCalStd& CreateStd();
  int ValidOrNone(std::int32_t entry) const;
  std::int32_t* ClassRowEntry(int row, int subclass);
  int PortEntry(const PortClassTable& table, int port, int subclass) const;
  void SetPortEntry(PortClassTable& table, int port, int subclass, int index);
  void SetPairEntry(PairClassTable& table, int port1, int port2, int subclass, int index);
  int CountPort(const PortClassTable& table, int port) const;
  int CountPair(const PairClassTable& table) const;
};

}  // namespace orbel
