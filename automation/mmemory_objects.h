#pragma once
// MMEMory (`TSCPI_MMEMoryImpl`: the plain files and folders of the data root;
// `TSCPI_MMEMory_LOAD_CHANnelImpl`, `TSCPI_MMEMory_STORe_CHANnelImpl`: the channel registers),
// each the operation its SCPI command calls (foundation/files/remote_files.h,
// app/remote_file_operations.h), with the same rules.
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

// A register name other than "A".."D" changes nothing, without an error.
class TSCPI_MMEMory_LOAD_CHANnelImpl final : public TSCPI_MMEMory_LOAD_CHANnelImplBase {
public:
  com::HRESULT put_STATe(const com::Bstr& value) override;
};

class TSCPI_MMEMory_STORe_CHANnelImpl final : public TSCPI_MMEMory_STORe_CHANnelImplBase {
public:
  com::HRESULT put_STATe(const com::Bstr& value) override;
  com::HRESULT CLEar() override;
};

}  // namespace orbel::automation
