#pragma once
// The measured standards of a channel's calibration data, and the vectors filed beside them
// (isolation, thru addition, mixer readings and terms, user coefficients): one block per
// class or kind, receiver, source and frequency set, reached by a key. A port's class keeps
// one block per port (the key's receiver); a pair's class one per ordered pair
// [receiver][source]; the mixer classes one per frequency set as well.
#include "calkit/data/class_data.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace orbel {

// The classes of measured standards.
enum class StdClass : std::uint8_t {
  Open, Short, Load, TRLRefl,  // per port
  ThruTrans, ThruMatch, ThruTransCorrected, ThruMatchCorrected,  // per pair
  TRLThruTrans, TRLThruMatch, TRLThruSwitch, TRLThruRawTrans, TRLThruRawMatch,
  TRLLineTrans, TRLLineMatch, TRLLineSwitch,
  MixerLoad, MixerOpen, MixerShort,  // per port and set
  MixerThruTrans, MixerThruMatch, MixerThruTransCorrected, MixerThruMatchCorrected,  // per pair and set
};

// The plain vectors filed beside the standards.
enum class CalVector : std::uint8_t {
  Isolation, AdditionThruTrans, AdditionThruMatch, AdditionThruTransCorrected, AdditionThruMatchCorrected,  // pair
  MixerReceiverReadings, MixerED, MixerER, MixerES,  // per port and set
  MixerET, MixerEL,  // per pair and set
  CoefES, CoefER, CoefED,  // per port
  CoefET, CoefEL, CoefEX,  // per pair
};

// The scalar-mixer power readings per port and set.
enum class MixerPower : std::uint8_t { Readings, Offsets };

// Where a class keeps its blocks: per port or per pair, and how many frequency sets.
struct BlockShape {
  bool pair = false;
  int sets = 1;
};

constexpr BlockShape ShapeOf(StdClass c) {
  if (c <= StdClass::TRLRefl) return {false, 1};
  if (c <= StdClass::TRLLineSwitch) return {true, 1};
  if (c <= StdClass::MixerShort) return {false, 2};
  return {true, 2};
}

constexpr BlockShape ShapeOf(CalVector v) {
  if (v <= CalVector::AdditionThruMatchCorrected) return {true, 1};
  if (v <= CalVector::MixerES) return {false, 2};
  if (v <= CalVector::MixerEL) return {true, 2};
  if (v <= CalVector::CoefED) return {false, 1};
  return {true, 1};
}

constexpr BlockShape ShapeOf(MixerPower) { return {false, 2}; }

// A key; a port's class reads the port from `receiver`.
template <class Kind>
struct BlockKey {
  Kind kind{};
  int receiver = 0;
  int source = 0;
  int set = 0;
  // With a subclass (0..7) a key names one subclass of the block; kWholeClass the block.
  int subclass = -1;
};
inline constexpr int kWholeClass = -1;

using StdKey = BlockKey<StdClass>;
using VectorKey = BlockKey<CalVector>;

// Keys of a port's and of a pair's block.
template <class Kind>
constexpr BlockKey<Kind> PortKey(Kind kind, int port, int set = 0) {
  return {kind, port, port, set, kWholeClass};
}
template <class Kind>
constexpr BlockKey<Kind> PairKey(Kind kind, int receiver, int source, int set = 0) {
  return {kind, receiver, source, set, kWholeClass};
}
// The key of one subclass of a block.
template <class Kind>
constexpr BlockKey<Kind> SubclassKey(BlockKey<Kind> key, int subclass) {
  key.subclass = subclass;
  return key;
}

// The blocks of a shape; every kind's first block in layout order, and the total after the last.
constexpr std::size_t BlockCount(BlockShape s) { return static_cast<std::size_t>((s.pair ? 4 : 2) * s.sets); }
template <class Kind, std::size_t Kinds>
constexpr std::array<std::size_t, Kinds + 1> BlockOffsets() {
  std::array<std::size_t, Kinds + 1> at{};
  for (std::size_t i = 0; i < Kinds; ++i) at[i + 1] = at[i] + BlockCount(ShapeOf(static_cast<Kind>(i)));
  return at;
}

// The blocks of every kind, laid out once: a kind's blocks follow each other, a pair's
// diagonal included, so that every index of the two ports stays addressable.
template <class Kind, class Value, std::size_t Kinds>
class KeyedBlocks {
public:
  // Checked: a port (or set) outside 0..1, or a pair of one port, raises "Invalid port
  // index" (221), port before set. Inlined, as At: the solves read blocks at every point,
  // and a key of a fixed kind then costs its port checks and an index.
  [[gnu::always_inline]] const Value& Get(const BlockKey<Kind>& key) const { return blocks_[Checked(key)]; }
  [[gnu::always_inline]] Value& Get(const BlockKey<Kind>& key) { return blocks_[Checked(key)]; }
  // Unchecked, for the store's own loops over indexes known to be in range.
  [[gnu::always_inline]] const Value& At(const BlockKey<Kind>& key) const { return blocks_[Position(key)]; }
  [[gnu::always_inline]] Value& At(const BlockKey<Kind>& key) { return blocks_[Position(key)]; }

  // Every block of the kind, in layout order.
  template <class F>
  void ForEach(Kind kind, F f) {
    const std::size_t begin = Offset(kind), end = begin + Count(kind);
    for (std::size_t i = begin; i < end; ++i) f(blocks_[i]);
  }

private:
  static constexpr std::size_t Count(Kind k) { return BlockCount(ShapeOf(k)); }
  // Made once: the solves look a block up at every point.
  static constexpr std::array<std::size_t, Kinds + 1> kOffsets = BlockOffsets<Kind, Kinds>();
  static constexpr std::size_t Offset(Kind k) { return kOffsets[static_cast<std::size_t>(k)]; }
  static constexpr std::size_t Total() { return kOffsets[Kinds]; }

  [[gnu::always_inline]] static std::size_t Position(const BlockKey<Kind>& key) {
    const BlockShape s = ShapeOf(key.kind);
    const int place = s.pair ? key.receiver * 2 + key.source : key.receiver;
    return Offset(key.kind) + static_cast<std::size_t>(place * s.sets + (s.sets > 1 ? key.set : 0));
  }
  [[gnu::always_inline]] static std::size_t Checked(const BlockKey<Kind>& key) {
    const BlockShape s = ShapeOf(key.kind);
    if (s.pair) CheckCalPair(key.receiver, key.source);
    else CheckCalPort(key.receiver);
    if (s.sets > 1) CheckCalPort(key.set);
    return Position(key);
  }

  std::array<Value, Total()> blocks_{};
};

// The measured standards: every block a TClassData of eight subclasses.
class MeasuredStandards {
public:
  // The block of the key's class, receiver, source and set (checked as KeyedBlocks::Get).
  [[gnu::always_inline]] const TClassData& Get(const StdKey& key) const { return blocks_.Get(key); }
  [[gnu::always_inline]] TClassData& Get(const StdKey& key) { return blocks_.Get(key); }

  // Files a vector of one value a point as the key's subclass (which must name one), with
  // its kit standard; refusals as TClassData::StoreVector, changing nothing.
  void Put(const StdKey& key, const TScanRange& range, int sliding, const DataVector& data, int stdIndex,
           const TCalKit& kit);

  // A whole-class key: the block is complete (every point has a subclass's value); a
  // subclass key: that subclass took part in the merge.
  bool IsMeasured(const StdKey& key) const;

  // Empties the key's block; true when anything was set.
  bool Clear(const StdKey& key) { return blocks_.Get(key).Clear(); }
  // Empties every block of the classes; true when anything was set.
  bool Clear(std::initializer_list<StdClass> classes);

  // Unchecked, for loops of the store's owner over ports known to be in range.
  [[gnu::always_inline]] TClassData& At(const StdKey& key) { return blocks_.At(key); }

private:
  KeyedBlocks<StdClass, TClassData, static_cast<std::size_t>(StdClass::MixerThruMatchCorrected) + 1> blocks_;
};

// The plain vectors beside the standards.
class CalVectors {
public:
  const DataVector& Get(const VectorKey& key) const { return blocks_.Get(key); }
  DataVector& Get(const VectorKey& key) { return blocks_.Get(key); }
  // Some value is filed under the key.
  bool IsMeasured(const VectorKey& key) const { return !blocks_.Get(key).empty(); }
  bool Clear(const VectorKey& key) { return Empty(blocks_.Get(key)); }
  bool Clear(std::initializer_list<CalVector> kinds);

  DataVector& At(const VectorKey& key) { return blocks_.At(key); }
  const DataVector& At(const VectorKey& key) const { return blocks_.At(key); }

private:
  static bool Empty(DataVector& v) {
    const bool had = !v.empty();
    v.clear();
    return had;
  }
  KeyedBlocks<CalVector, DataVector, static_cast<std::size_t>(CalVector::CoefEX) + 1> blocks_;
};

using MixerPowerBlocks = KeyedBlocks<MixerPower, std::vector<double>, 2>;

}  // namespace orbel
