// The analyzer's replies as the driver library takes them apart: the input's bytes as the reals
// of a block (the counted tables of every layout, kit data, the segment table) and as a reply
// text (quoted, identity and date replies, word matching), the caller's capacity taken from the
// first byte. Each decoder keeps only whole entries within the capacity and what arrived; each
// text reader copies into a buffer of exactly its size, always terminated inside it.
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "ividriver/frame/counted_list.h"
#include "ividriver/frame/kit_data.h"
#include "ividriver/frame/reply_text.h"
#include "ividriver/frame/segment_list.h"

namespace zelna_replies_fuzzer {

using namespace orbel;

// The words of a few attribute rows, in their compare order.
constexpr zelna::AttributeWord kWords[] = {{0, "NONE"}, {1, "COR"}, {2, "RC?"}, {3, "RC!"}, {1, "RC"}, {2, "C?"}};

void CountedLists(const std::vector<double>& reals, std::int32_t capacity) {
  struct Layout {
    std::size_t stride;
    std::int64_t maxCount;
  };
  for (const Layout layout : {Layout{3, 16}, Layout{2, 2147483647}, Layout{5, 2147483647}, Layout{4, 12}, Layout{3, 12}}) {
    const auto list = zelna::ReadCountedList(reals, layout.stride, layout.maxCount, capacity);
    if (!list) continue;
    fuzz::Check(list->count >= 0 && list->count <= layout.maxCount, "the count lies in its range");
    fuzz::Check(list->entries <= static_cast<std::size_t>(capacity), "no more entries than the caller holds");
    fuzz::Check(list->entries <= static_cast<std::size_t>(list->count), "no more entries than announced");
    fuzz::Check(1 + list->entries * layout.stride <= reals.size(), "only whole entries that arrived");
    // What a caller's arrays of exactly that capacity take.
    std::vector<double> copy(static_cast<std::size_t>(capacity));
    for (std::size_t i = 0; i < list->entries; ++i) copy.at(i) = list->first[layout.stride * i + layout.stride - 1];
  }
  if (const auto kit = zelna::ReadKitData(reals, capacity)) {
    fuzz::Check(kit->ports == 1 || kit->ports == 2, "one- or two-port data");
    fuzz::Check(kit->entries <= static_cast<std::size_t>(capacity), "no more points than the caller holds");
    fuzz::Check(1 + kit->entries * kit->stride <= reals.size(), "only whole points");
  }
  if (const auto table = zelna::ReadSegmentList(reals.data(), reals.size(), capacity))
    fuzz::Check(table->segments.size() <= static_cast<std::size_t>(capacity), "no more segments than the caller holds");
}

void Texts(std::string_view reply, std::size_t size) {
  std::vector<char> out(size);
  const auto copy = [&](const std::string& text) {
    zelna::CopyText(text, out.data(), out.size());
    fuzz::Check(std::memchr(out.data(), 0, out.size()) != nullptr, "the copy ends inside the buffer");
  };
  if (const auto quoted = zelna::ReadQuotedReply(reply, 256)) {
    fuzz::Check(quoted->size() <= 256, "a quoted text of at most 256 characters");
    copy(*quoted);
  }
  for (int field = 1; field <= 4; ++field)
    if (const auto f = zelna::ReadIdentityField(reply, field)) {
      fuzz::Check(f->size() <= 16, "an identity field of at most 16 characters");
      copy(*f);
    }
  if (const auto date = zelna::ReadDateReply(reply)) copy(*date);
  if (const auto value = zelna::MatchWord(kWords, reply)) fuzz::Check(*value >= 0 && *value <= 3, "a listed value");
}

}  // namespace zelna_replies_fuzzer

ORBEL_FUZZ_TARGET(zelna_replies, data, size) {
  using namespace orbel;
  if (size == 0) return;
  const std::int32_t capacity = data[0] % 20;
  std::vector<double> reals((size - 1) / 8);
  if (!reals.empty()) std::memcpy(reals.data(), data + 1, reals.size() * 8);
  zelna_replies_fuzzer::CountedLists(reals, capacity);
  zelna_replies_fuzzer::Texts(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1),
                              static_cast<std::size_t>(capacity) + 1);
}
