#include "automation/mmemory_objects.h"

#include "app/remote_file_operations.h"
#include "automation/member_bodies.h"
#include "instrument/session_operations.h"
#include "instrument/state_keys.h"
#include "model/channel/channel_store.h"
#include "foundation/files/remote_files.h"
#include "scpi/parser/response_buffer.h"

namespace orbel::automation {

com::HRESULT TSCPI_MMEMoryImpl::COPY(const com::Bstr& source, const com::Bstr& destination) {
  return RunMember(*this, [&] { CopyRootFile(BstrToUtf8(source), BstrToUtf8(destination)); });
}
com::HRESULT TSCPI_MMEMoryImpl::DELete(const com::Bstr& name) {
  return RunMember(*this, [&] { DeleteRootFile(BstrToUtf8(name)); });
}
com::HRESULT TSCPI_MMEMoryImpl::put_MDIRectory(const com::Bstr& value) {
  return RunMember(*this, [&] { MakeRootFolder(BstrToUtf8(value)); });
}
com::HRESULT TSCPI_MMEMoryImpl::get_CATalog(const com::Bstr& path, com::Bstr* value) {
  return GetText(*this, value, [&] { return CatalogOfName(BstrToUtf8(path), ScpiResponseBuffer::kCapacity); });
}

com::HRESULT TSCPI_MMEMory_LOAD_CHANnelImpl::put_STATe(const com::Bstr& value) {
  return RunMember(*this, [&] {
    const int index = ChannelRegisterIndex(BstrToUtf8(value));
    if (index >= 0) RecallChannelRegister(SessionChannels(Context()), SessionChannelStore(Context()), index);
  });
}

com::HRESULT TSCPI_MMEMory_STORe_CHANnelImpl::put_STATe(const com::Bstr& value) {
  return RunMember(*this, [&] {
    const int index = ChannelRegisterIndex(BstrToUtf8(value));
    if (index >= 0)
      StoreChannelRegister(SessionChannels(Context()), SessionChannelStore(Context()), index,
                           SessionStateKeys(Context()).SaveTypeSelect);
  });
}
com::HRESULT TSCPI_MMEMory_STORe_CHANnelImpl::CLEar() {
  return RunMember(*this, [this] { SessionChannelStore(Context()).ClearAll(); });
}

}  // namespace orbel::automation
