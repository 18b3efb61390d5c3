#pragma once
// The VCO calibration mode of the emulated module (0xFFEE): while it is on, a point record
// carries in its first word, in place of the waves, the tune code of the VCO band its RF word
// (the RF block) or LO word (the LO block) forces. The code runs down from 150 at the band's
// lower edge to 0 at its upper edge, so a host aligning the bands finds each band's end where
// the bench put it.
#include <array>
#include <cstdint>

namespace orbel::platform::fpga::emu {

class VcoBench {
public:
  static constexpr int kBands = 7;
  static constexpr double kTopCode = 150;
  enum class Block { Rf = 0, Lo = 1 };
  using Edges = std::array<double, kBands + 1>;

  // Off, or the block whose word the codes come from.
  void SetMode(bool on, Block block) {
    on_ = on;
    block_ = block;
  }
  bool On() const { return on_; }
  Block Measured() const { return block_; }
  // Eight ascending finite edges (Hz) of the seven bands; anything else keeps the old ones.
  bool SetEdges(Block block, const Edges& edges);
  const Edges& EdgesOf(Block block) const { return edges_[static_cast<std::size_t>(block)]; }
  // The code of band 1..7 at the VCO frequency vco (Hz); another band number takes the band
  // whose edges hold vco. Held at 0 above the band and at most 255 below it.
  std::uint16_t Code(Block block, int band, double vco) const;

private:
  static constexpr Edges kDefaultEdges{3.5e9, 4.0e9, 4.5e9, 5.0e9, 5.5e9, 6.0e9, 6.5e9, 7.0e9};
  bool on_ = false;
  Block block_ = Block::Rf;
  std::array<Edges, 2> edges_{kDefaultEdges, kDefaultEdges};
};

}  // namespace orbel::platform::fpga::emu
