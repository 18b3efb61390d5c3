/*
 * Keeps one entry per distinct standard and reference impedance, holding just the last evaluated
 * frequency, so a solve gains by asking for every port at one point before moving on.
 */
#include "calsolve/apply/one_port_model_memo.h"

#include "calkit/kits/cal_kit.h"

#include <bit>
#include <cstdint>
#include <exception>
#include <optional>

namespace orbel {

int OnePortModelMemo::Slot(const TCalKit& kit, int port, int standard) {
  std::optional<TOnePortModel> model;
  try {
    model = kit.OnePortStdModel(port, standard);
  } catch (const std::exception&) {
    return -1;  // raised again, in its place, when the point asks the kit
  }
  if (!model) return -1;
  // Entries are appended and never removed, so a slot handed out earlier stays valid.
  for (std::size_t k = 0; k < entries_.size(); ++k)
    if (entries_[k].standard == standard && entries_[k].model.zr == model->zr) return static_cast<int>(k);
  entries_.push_back({standard, *model, 0, false, {}});
  return static_cast<int>(entries_.size() - 1);
}

Complex OnePortModelMemo::At(int slot, double frequency) {
  Entry& e = entries_[static_cast<std::size_t>(slot)];
  // Bits are compared, so 0.0 and -0.0 count as different frequencies.
  if (!e.evaluated || std::bit_cast<std::uint64_t>(e.frequency) != std::bit_cast<std::uint64_t>(frequency)) {
    e.value = OnePortModelGamma(e.model, frequency);
    e.frequency = frequency;
    e.evaluated = true;
  }
  return e.value;
}

}  // namespace orbel
