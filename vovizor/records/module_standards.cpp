/*
 * Reads characterization blocks and turns them into data-based standards at the end of a kit, then
 * assigns each new standard's index to a class at an analyzer port. One-port standards go kind by
 * kind through a block reader, so module memory and other stores share one loop; a thru gathers
 * four blocks before anything is added. Both kinds of standard are created by one helper that
 * fills the table silently and raises a single change event.
 */
#include "vovizor/records/module_standards.h"

#include <array>

#include "calkit/kits/cal_kit.h"
#include "vovizor/modules/module_collection.h"
#include "vovizor/modules/module_types.h"

namespace orbel {
namespace {

// Indexed by the kind's number, so the order must follow kKindShort to kKindOpen2.
constexpr std::array<const char*, 5> kKindNames{"Short", "Open", "Load", "Load2", "Open2"};
// Indexed by PairIndexOfMask, so the order must follow that function's numbering.
constexpr std::array<const char*, 6> kPairNames{"AB", "AC", "AD", "BC", "BD", "CD"};

// A new data-based standard at the kit's end, its rows filled by `fill` with its change event
// detached (one event for the whole table, not one per row).
template <class Fill>
int AddDataStandard(TCalKit& kit, const std::string& label, double impedance, Fill fill) {
  TCalStd* s = kit.AddStd(kit.StdCount());
  if (!s) return -1;
  s->SetStdType(kStdDataBased);
  s->SetLabel(label);
  s->SetArbImpedance(impedance);
  s->SetOffsetZ0(impedance);
  // Cleared explicitly after the move, because a moved-from std::function is not guaranteed to be
  // empty. The handler is put back before it is called, so it sees the standard complete and
  // listening again.
  auto onChange = std::move(s->OnChange);
  s->OnChange = nullptr;
  fill(*s);
  s->OnChange = std::move(onChange);
  if (s->OnChange) s->OnChange(*s);
  // The standard was added at the end, so its index is the new count less one.
  return kit.StdCount() - 1;
}

// Second standards share the class of the first at position 1: Load2 goes into the load class
// beside Load, and Open2 into the open class beside Open.
void AssignOnePort(TCalKit& kit, int kind, int port, int index) {
  switch (kind) {
    case kKindShort: kit.SetShortStd(port, 0, index); break;
    case kKindOpen: kit.SetOpenStd(port, 0, index); break;
    case kKindLoad: kit.SetLoadStd(port, 0, index); break;
    case kKindLoad2: kit.SetLoadStd(port, 1, index); break;
    case kKindOpen2: kit.SetOpenStd(port, 1, index); break;
    default: break;
  }
}

}  // namespace

double ModuleImpedance(int type) { return type == 2 || type == 19 ? 75.0 : 50.0; }

int AddOnePortDataStandard(TCalKit& kit, const std::string& label, double impedance,
                           const std::vector<double>& frequencies, const std::vector<Complex>& values) {
  return AddDataStandard(kit, label, impedance, [&](TCalStd& s) {
    // Lists of unequal length are cut to the shortest, so no row is filled from past the end of
    // one.
    const int n = static_cast<int>(std::min(frequencies.size(), values.size()));
    s.SetOnePortPointCount(n);
    for (int i = 0; i < n; ++i) {
      s.SetFrequency(i, frequencies[static_cast<std::size_t>(i)]);
      s.SetS11(i, values[static_cast<std::size_t>(i)]);
    }
  });
}

int AddThruDataStandard(TCalKit& kit, const std::string& label, double impedance,
                        const std::vector<double>& frequencies, const std::vector<Complex>& sii,
                        const std::vector<Complex>& sji, const std::vector<Complex>& sij,
                        const std::vector<Complex>& sjj, bool reversePorts) {
  return AddDataStandard(kit, label, impedance, [&](TCalStd& s) {
    const int n = static_cast<int>(
        std::min({frequencies.size(), sii.size(), sji.size(), sij.size(), sjj.size()}));
    s.SetTwoPortPointCount(n);
    for (int i = 0; i < n; ++i) {
      const auto k = static_cast<std::size_t>(i);
      s.SetFrequency(i, frequencies[k]);
      s.SetS11(i, sii[k]);
      s.SetS21(i, sji[k]);
      s.SetS12(i, sij[k]);
      s.SetS22(i, sjj[k]);
    }
    s.SetReversePorts(reversePorts);
  });
}

int BuildOnePortStandards(const ModuleRecords& at, const StandardsRead& read, TCalKit& kit, int analyzerPort,
                          int portMask, const std::vector<double>& frequencies) {
  // The reader captures the frequencies by reference, which is sound because it is used only
  // during this call.
  return BuildOnePortStandards(
      at.modules.GetModuleType(at.slot),
      [&](int block, std::vector<Complex>& values) {
        return ReadCharacterizationBlock(at, read.characterization, block, read.compensate, read.tNow, read.tChar,
                                         values, frequencies);
      },
      kit, analyzerPort, portMask, frequencies);
}

int BuildOnePortStandards(int type, const StandardBlockReader& read, TCalKit& kit, int analyzerPort, int portMask,
                          const std::vector<double>& frequencies) {
  if (analyzerPort < 0) return kReadFailed;
  const double z = ModuleImpedance(type);
  // Stays the answer when the type has none of the kinds.
  int result = kReadFailed;
  std::vector<Complex> values;
  for (int kind = kKindShort; kind <= kKindOpen2; ++kind) {
    if (!HasStandardKind(type, kind)) continue;
    const int block = OnePortBlock(type, portMask, kind);
    if (block < 0) return kReadFailed;
    result = read(block, values);
    if (result == kReadFailed) return kReadFailed;
    // Kind 3 on the port numbered 1 gives "Load2 B".
    const std::string label = std::string(kKindNames[static_cast<std::size_t>(kind)]) + " " +
                              static_cast<char>('A' + PortOfMask(portMask));
    const int index = AddOnePortDataStandard(kit, label, z, frequencies, values);
    if (index < 0) return kReadFailed;
    AssignOnePort(kit, kind, analyzerPort, index);
  }
  return result;
}

int BuildThruStandard(const ModuleRecords& at, const StandardsRead& read, TCalKit& kit, bool forceUnknown,
                      int analyzerPortI, int analyzerPortJ, int pairMask, const std::vector<double>& frequencies) {
  if (analyzerPortI < 0 || analyzerPortJ < 0) return kReadFailed;
  const std::string pair = kPairNames[static_cast<std::size_t>(PairIndexOfMask(pairMask))];
  if (forceUnknown) {
    TCalStd* s = kit.AddStd(kit.StdCount());
    if (!s) return kReadFailed;
    s->SetStdType(kStdUnknownThru);
    s->SetLabel("Unk Thru " + pair);
    // The unknown thru takes position 1 of the pair's thru class, while a data-based thru takes
    // position 0, so neither assignment replaces the other.
    kit.SetThruStd(analyzerPortI, analyzerPortJ, 1, kit.StdCount() - 1);
    return kReadCompensated;
  }
  const int type = at.modules.GetModuleType(at.slot);
  const int block = ThruBlock(type, pairMask);
  if (block < 0) return kReadFailed;
  std::array<std::vector<Complex>, 4> s;  // S_ii, S_ji, S_ij, S_jj
  int result = kReadCompensated;
  for (int i = 0; i < 4; ++i) {
    // The OR keeps the worst outcome: one uncompensated block among compensated ones gives 1. A
    // failure after an uncompensated block gives 1 | 2 = 3, which is why the test below is for 2
    // or more and not for equality.
    result |= ReadCharacterizationBlock(at, read.characterization, block + i, read.compensate, read.tNow, read.tChar,
                                        s[static_cast<std::size_t>(i)], frequencies);
    if (result >= kReadFailed) return result;
  }
  const int index = AddThruDataStandard(kit, "Thru " + pair, ModuleImpedance(type), frequencies, s[0], s[1], s[2],
                                        s[3], analyzerPortJ < analyzerPortI);
  if (index < 0) return kReadFailed;
  kit.SetThruStd(analyzerPortI, analyzerPortJ, 0, index);
  return result;
}

}  // namespace orbel
