#include "app/remote_file_operations.h"

#include <iterator>

#include "foundation/errors.h"
#include "model/channel/channel_accessors.h"
#include "model/channel/channel_store.h"

namespace orbel {

namespace {

constexpr std::string_view kRegisterNames[] = {"A", "B", "C", "D"};
constexpr unsigned kRegisterCount = static_cast<unsigned>(std::size(kRegisterNames));
static_assert(kRegisterCount == kChannelRegisterCount);

}  // namespace

void RecallChannelRegister(const ChannelViews& views, const TChannelStore& store, unsigned index) {
  ChannelWindow* view = GetActiveView(views);
  if (!view || index >= kRegisterCount) throw ExecutionError();
  store.RecallByName(kRegisterNames[index], *view);
}

void StoreChannelRegister(const ChannelViews& views, TChannelStore& store, unsigned index, int saveType) {
  const ChannelWindow* view = GetActiveView(views);
  if (!view || index >= kRegisterCount) throw ExecutionError();
  store.StoreByName(kRegisterNames[index], *view, saveType);
}

}  // namespace orbel
