#pragma once
// MMEMory (`TSCPI_MMEMoryImpl`: the plain files and folders of the data root; LOAD and STORe:
// states, kits, tables, the screen image, trace text; their CHANnel nodes: the channel
// registers; their SNP nodes: Touchstone files and their options), each the operation its SCPI
// command calls (foundation/files/remote_files.h, app/remote_file_operations.h), with the same
// rules and error numbers.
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

// Ck numbers a kit 1..64, Pt a port 1..2 (else 114, before any file is touched).
class TSCPI_MMEMory_LOADImpl final : public TSCPI_MMEMory_LOADImplBase {
public:
  com::HRESULT put_STATe(const com::Bstr& value) override;
  com::HRESULT put_LIMit(const com::Bstr& value) override;
  com::HRESULT put_PLOSs(std::int32_t Pt, const com::Bstr& value) override;
  com::HRESULT put_RLIMit(const com::Bstr& value) override;
  com::HRESULT put_SEGMent(const com::Bstr& value) override;
  com::HRESULT put_CKIT(std::int32_t Ck, const com::Bstr& value) override;
};

class TSCPI_MMEMory_LOAD_SNPImpl final : public TSCPI_MMEMory_LOAD_SNPImplBase {
public:
  com::HRESULT put_DATA(const com::Bstr& value) override;
};

// Into the memory of trace Tr of the active channel (202 for a trace it lacks).
class TSCPI_MMEMory_LOAD_SNP_TRACeImpl final : public TSCPI_MMEMory_LOAD_SNP_TRACeImplBase {
public:
  com::HRESULT put_MEMory(const com::Bstr& value) override;
};

class TSCPI_MMEMory_STOReImpl final : public TSCPI_MMEMory_STOReImplBase {
public:
  com::HRESULT put_STATe(const com::Bstr& value) override;
  com::HRESULT get_STYPe(com::Bstr* value) override;
  com::HRESULT put_STYPe(const com::Bstr& value) override;
  com::HRESULT put_IMAGe(const com::Bstr& value) override;
  com::HRESULT put_LIMit(const com::Bstr& value) override;
  com::HRESULT put_RLIMit(const com::Bstr& value) override;
  com::HRESULT put_SEGMent(const com::Bstr& value) override;
  // Fixed choices, unlike the SCPI command's session options (app/remote_file_operations.h).
  com::HRESULT put_FDATa(const com::Bstr& value) override;
  com::HRESULT put_CKIT(std::int32_t Ck, const com::Bstr& value) override;
  com::HRESULT put_PLOSs(std::int32_t Pt, const com::Bstr& value) override;
};

// FORMat ("RI", "MA", "DB") and SEParator ("TAB", "SPACe") take a whole text in any case; any
// other text changes nothing, without an error. Their gets give an empty text for a stored
// value outside the list.
class TSCPI_MMEMory_STORe_SNPImpl final : public TSCPI_MMEMory_STORe_SNPImplBase {
public:
  com::HRESULT put_DATA(const com::Bstr& value) override;
  com::HRESULT get_FORMat(com::Bstr* value) override;
  com::HRESULT put_FORMat(const com::Bstr& value) override;
  com::HRESULT get_SEParator(com::Bstr* value) override;
  com::HRESULT put_SEParator(const com::Bstr& value) override;
};

// S1P: the port of one-port files (1..2, else 222), which it selects; S2P: two-port files,
// always ports [1.0, 2.0], the value put not looked at.
class TSCPI_MMEMory_STORe_SNP_TYPEImpl final : public TSCPI_MMEMory_STORe_SNP_TYPEImplBase {
public:
  com::HRESULT get_S1P(std::int32_t* value) override;
  com::HRESULT put_S1P(std::int32_t value) override;
  com::HRESULT get_S2P(com::Variant* value) override;
  com::HRESULT put_S2P(const com::Variant& value) override;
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
