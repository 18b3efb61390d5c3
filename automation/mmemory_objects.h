#pragma once
// MMEMory (`TSCPI_MMEMoryImpl`: the plain files and folders of the data root), each the
// operation its SCPI command calls (foundation/files/remote_files.h), with the same name rule.
#include "automation/type_library.h"

namespace orbel::automation {

class TSCPI_MMEMoryImpl final : public TSCPI_MMEMoryImplBase {
public:
  com::HRESULT COPY(const com::Bstr& source, const com::Bstr& destination) override;
  com::HRESULT DELete(const com::Bstr& name) override;
  com::HRESULT put_MDIRectory(const com::Bstr& value) override;
  // Cut past the SCPI response bound, so both front ends answer alike and the answer fits the
  // bridge's frame.
  com::HRESULT get_CATalog(const com::Bstr& path, com::Bstr* value) override;
};

}  // namespace orbel::automation
