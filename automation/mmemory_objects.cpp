#include "automation/mmemory_objects.h"

#include "automation/member_bodies.h"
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

}  // namespace orbel::automation
