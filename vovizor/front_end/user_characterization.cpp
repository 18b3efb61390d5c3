/*
 * Turns a sweep and a mask of measured ports and pairs into the memory blocks of a module's
 * characterization. A plan is first fitted into a header, which can be compared with a stored one,
 * and the mask then decides which blocks are written, zeroed or counted as progress. Mask bits 1
 * to 8 stand for the ports and 16 to 512 for the port pairs; the block set and the write walk them
 * in the same way, so a change to one must be made in the other.
 */
#include "vovizor/front_end/user_characterization.h"

#include <vector>

#include "model/stimulus_range.h"
#include "vovizor/modules/module_collection.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/records/block_codec.h"

namespace orbel {
namespace {

// The state in which the switch table gives CHK at all ports.
constexpr int kCheckState = 6;

// Module ports i < j of pair index 0..5 (AB, AC, AD, BC, BD, CD).
std::pair<int, int> PairPorts(int pairIndex) {
  static constexpr std::pair<int, int> kPairs[] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
  return kPairs[pairIndex];
}

bool ZeroMemory(const ModuleRecords& at, std::uint32_t address, std::size_t length) {
  // Address 0 counts as no place to write, so the call fails instead of zeroing the start of the
  // memory.
  if (address == 0) return false;
  const std::vector<std::uint8_t> zeros(length, 0);
  return at.modules.WriteMemory(at.slot, address, zeros.data(), static_cast<std::uint32_t>(length));
}

}  // namespace

// The header is changed before the sweep kind is checked, so after a false return its plan fields
// must not be used.
bool CharacterizationPlanOf(const TStimulusRange& plan, int maxPoints, CharacterizationHeader& header) {
  const int points = plan.GetPointCount();
  if (points < 1 || points > maxPoints || plan.GetLastFrequency() == plan.GetFirstFrequency()) return false;
  header.points = points;
  header.segments = {};
  if (plan.SweepType == kSweepLin) {
    header.sweepKind = kSweepLinear;
    header.segmentCount = 0;
    header.startFrequency = plan.GetFirstFrequency();
    header.stopFrequency = plan.GetLastFrequency();
    return true;
  }
  const int count = plan.GetSegmentCount();
  if (plan.SweepType != kSweepSegm || count < 1 || count > kHeaderSegmentCount) return false;
  header.sweepKind = kSweepSegments;
  header.segmentCount = static_cast<std::int16_t>(count);
  // A segment plan leaves the overall limits at 0, since each segment carries its own start and
  // stop.
  header.startFrequency = header.stopFrequency = 0;
  for (int s = 0; s < count; ++s)
    header.segments[static_cast<std::size_t>(s)] = {static_cast<std::int16_t>(plan.GetSegmentPoints(s)),
                                                    plan.GetSegmentStart(s), plan.GetSegmentStop(s)};
  return true;
}

bool SameCharacterizationPlan(const CharacterizationHeader& a, const CharacterizationHeader& b) {
  if (a.sweepKind != b.sweepKind || a.points != b.points) return false;
  if (a.sweepKind == kSweepLinear) return a.startFrequency == b.startFrequency && a.stopFrequency == b.stopFrequency;
  if (a.sweepKind != kSweepSegments || a.segmentCount != b.segmentCount) return false;
  // The second bound keeps a segment count read from a stored header from running past the array.
  for (int s = 0; s < a.segmentCount && s < kHeaderSegmentCount; ++s) {
    const auto& x = a.segments[static_cast<std::size_t>(s)];
    const auto& y = b.segments[static_cast<std::size_t>(s)];
    if (x.points != y.points || x.start != y.start || x.stop != y.stop) return false;
  }
  return true;
}

// 19 is 1 + 2 + 16: ports A and B and the pair AB. 1023 is 15 + 1008: all four ports and all six
// pairs.
bool IsCompleteCharacterizationMask(int type, int mask) {
  return ModulePortCount(type) == 2 ? mask == 19 : mask == 1023;
}

// A negative block number means that the type has no such block, so it is left out of the set. The
// set also absorbs a block reached twice.
std::set<int> CharacterizationMaskBlocks(int type, int mask) {
  std::set<int> blocks;
  for (int p = 0; p < 4; ++p) {
    if (!(mask & PortMask(p))) continue;
    for (int kind = kKindShort; kind <= kKindOpen2; ++kind)
      if (HasStandardKind(type, kind) && OnePortBlock(type, PortMask(p), kind) >= 0)
        blocks.insert(OnePortBlock(type, PortMask(p), kind));
  }
  for (int pair = 0; pair < 6; ++pair) {
    if (!(mask & PairMask(pair))) continue;
    // A thru fills four blocks in a row, from the number returned: two reflections and two
    // transmissions.
    if (const int thru = ThruBlock(type, PairMask(pair)); thru >= 0)
      for (int k = 0; k < 4; ++k) blocks.insert(thru + k);
    if (!IsSwitchStateValid(type, kCheckState)) continue;
    const auto [i, j] = PairPorts(pair);
    // Each pair has its two transmission blocks of the check state, but a port's reflection is
    // stored once. AB and CD together name every port exactly once, so only they carry the
    // reflections: 6 x 2 + 4 = 16 blocks on four ports.
    const bool diagonal = pair == 0 || pair == 5;
    for (const auto& [r, c] : {std::pair{j, i}, std::pair{i, j}})
      if (CheckStateBlock(type, r, c) >= 0) blocks.insert(CheckStateBlock(type, r, c));
    if (diagonal)
      for (int p : {i, j})
        if (CheckStateBlock(type, p, p) >= 0) blocks.insert(CheckStateBlock(type, p, p));
  }
  return blocks;
}

// With k one-port kinds, a complete two-port mask gives 2k + 8. A complete four-port mask gives 4k
// + 24 for the thrus + 8 for the checks of AB and CD + 8 for the other four pairs, that is 4k +
// 40.
int UserCharacterizationProgressMaximum(int type, int mask) {
  const auto bits = [mask](std::initializer_list<int> list) {
    int n = 0;
    for (int b : list) n += (mask & b) ? 1 : 0;
    return n;
  };
  const int k = OnePortKindCount(type);
  if (ModulePortCount(type) == 2) return k * bits({1, 2}) + 8 * bits({16});
  return k * bits({1, 2, 4, 8}) + 4 * bits({16, 32, 64, 128, 256, 512}) + 4 * bits({16, 512}) +
         2 * bits({32, 64, 128, 256});
}

bool ClearCharacterizationHeaderRecord(const ModuleRecords& at, int n) {
  return ZeroMemory(at, CharacterizationAddress(at.modules.GetModuleType(at.slot), n), kHeaderRecordSize);
}

bool WriteCharacterizationData(const ModuleRecords& at, int n, const CharacterizationHeader& header, int mask,
                               const CharacterizationStore& store, bool clearOthers) {
  const int type = at.modules.GetModuleType(at.slot);
  const auto points = static_cast<std::size_t>(header.points);
  // The plan is checked before the header record is zeroed, so a refused plan leaves the stored
  // characterization as it was. From here on, every failure leaves it without a header.
  if (CheckedHeaderPoints(header, type, n) == 0 || !ClearCharacterizationHeaderRecord(at, n)) return false;
  if (clearOthers) {
    const std::set<int> written = CharacterizationMaskBlocks(type, mask);
    for (int block = 0; block < CharacterizationBlockCount(type); ++block)
      if (!written.contains(block) &&
          !ZeroMemory(at, CharacterizationBlockAddress(type, n, points, block), CharacterizationBlockSize(points) + 4))
        return false;
  }
  using S = CharacterizationStore;
  // Every list at the header's N: a block of another length would sit at other offsets.
  const auto sized = [points](std::initializer_list<const std::vector<Complex>*> lists) {
    for (const auto* list : lists)
      if (list->size() != points) return false;
    return true;
  };
  for (int p = 0; p < 4; ++p) {
    if (!(mask & PortMask(p))) continue;
    for (int kind = kKindShort; kind <= kKindOpen2; ++kind) {
      const std::vector<Complex>& list = store.List(S::OnePort(kind, p));
      // The length is checked only for kinds the type has, but the write is called for every kind,
      // so its answer for a missing kind also decides whether the whole write goes on.
      if (HasStandardKind(type, kind) && !sized({&list})) return false;
      if (!WriteOnePortBlock(at, n, PortMask(p), list, kind)) return false;
    }
  }
  for (int pair = 0; pair < 6; ++pair) {
    if (!(mask & PairMask(pair))) continue;
    const auto [i, j] = PairPorts(pair);
    // The lengths are tested first and the `||` stops there, so no thru block is written from a
    // list of the wrong size. The arguments run from port i's side to port j's; for AB they are
    // (1,0), (1,0), (0,1), (0,1).
    if (!sized({&store.List(S::ThruReflection(j, i)), &store.List(S::ThruTransmission(j, i)),
                &store.List(S::ThruTransmission(i, j)), &store.List(S::ThruReflection(i, j))}) ||
        !WriteThruBlocks(at, n, PairMask(pair), store.List(S::ThruReflection(j, i)), store.List(S::ThruTransmission(j, i)),
                         store.List(S::ThruTransmission(i, j)), store.List(S::ThruReflection(i, j))))
      return false;
  }
  if (IsSwitchStateValid(type, kCheckState))
    for (int pair = 0; pair < 6; ++pair) {
      if (!(mask & PairMask(pair))) continue;
      const auto [i, j] = PairPorts(pair);
      const bool diagonal = pair == 0 || pair == 5;
      // The reflection lists must have the right length only for AB and CD. For the other pairs
      // they are passed on unchecked, with `diagonal` false.
      if (!sized({&store.List(S::Check(j, i)), &store.List(S::Check(i, j))}) ||
          (diagonal && !sized({&store.List(S::Check(i, i)), &store.List(S::Check(j, j))})))
        return false;
      if (!WriteCheckBlocks(at, n, i, j, store.List(S::Check(i, i)), store.List(S::Check(j, i)),
                            store.List(S::Check(i, j)), store.List(S::Check(j, j)), diagonal))
        return false;
    }
  return WriteCharacterizationHeader(at, n, header);
}

}  // namespace orbel
