#pragma once
// What the synthesizer models whose RF and LO channels each compute their own words share
// (TSynt7312, TSyntU7312, TSynt7614): the channel's tie to its model, the words of the
// contract from the channels (`RfChannel`, `LoChannel`) and the frequency from the model's
// `WordFrequency`, and the channel of a table block.
#include "foundation/errors.h"
#include "sweep/synth/synth_model.h"

#include <cstdint>

namespace orbel {

// One synthesizer of such a model: whether it is the LO, and the model whose settings its
// word computation reads.
template <class Model>
class TModelChannel {
public:
  TModelChannel(const Model& owner, bool isLo) : IsLo(isLo), owner_(owner) {}

  const bool IsLo;

protected:
  const Model& owner_;
};

template <class Model>
class TChannelSynthModel : public TSynthModel {
public:
  // The RF word for f; the LO word for the point requested at fRequested whose RF word makes
  // fRfActual. Never fail.
  bool ComputeRfWord(TSynthWord& word, double f) const {
    word = Self().RfChannel.ComputeWord(f, f);
    return true;
  }
  bool ComputeLoWord(TSynthWord& word, double fRequested, double fRfActual) const {
    word = Self().LoChannel.ComputeWord(fRequested, fRfActual);
    return true;
  }

  bool CalcSourceWords(TSynthWord& word, double f) override { return ComputeRfWord(word, f); }
  bool CalcLoWords(TSynthWord& word, double f, double fSource) override { return ComputeLoWord(word, f, fSource); }
  double SourceFrequency(const TSynthWord& word) const override { return Self().WordFrequency(word); }

protected:
  // block 0: the LO channel, 1: the RF channel; another block raises "Invalid RF/LO Block
  // adress" (200).
  auto& ChannelOfBlock(std::uint16_t block) {
    Model& self = static_cast<Model&>(*this);
    if (block == 0) return self.LoChannel;
    if (block == 1) return self.RfChannel;
    throw InvalidRfLoBlockAddress();
  }

private:
  const Model& Self() const { return static_cast<const Model&>(*this); }
};

}  // namespace orbel
