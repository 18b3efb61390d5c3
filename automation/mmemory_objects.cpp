/*
 * Turns file, state, table, Touchstone and channel register members into the remote file
 * operations and session changes that do the work. Texts are converted to UTF-8 inside the guarded
 * body, and the session is taken from the node's Context() at the time of the call. Many of the
 * members are property puts that act as commands: assigning a file name does the load or store
 * before the put returns. The save type and the Touchstone options live in the session's state
 * keys, so a value set through one node affects later stores made through another.
 */
#include "automation/mmemory_objects.h"

#include <iterator>
#include <string>
#include <string_view>

#include "app/remote_file_operations.h"
#include "app/save_type_text.h"
#include "automation/data_conversions.h"
#include "automation/member_bodies.h"
#include "foundation/errors.h"
#include "foundation/files/remote_files.h"
#include "foundation/text/ascii_case.h"
#include "instrument/analyzer.h"
#include "instrument/session_operations.h"
#include "instrument/state_keys.h"
#include "model/channel/channel_store.h"
#include "scpi/parser/response_buffer.h"

namespace orbel::automation {

namespace {

// The Touchstone options by their whole names, in the order of their stored values.
constexpr std::string_view kTouchstoneFormats[] = {"RI", "MA", "DB"};
// An entry's position is the number kept in the session, so reordering or inserting names would
// change the meaning of stored values. The spelling here is also what the get returns, as in
// "SPACe".
constexpr std::string_view kTouchstoneSeparators[] = {"TAB", "SPACe"};

// The index of the name equal to the text (any case); -1 for none.
template <std::size_t N>
int WholeNameIndex(const std::string_view (&names)[N], std::string_view text) {
  // Only whole names match: "space" gives 1 in the separator list, while the short form "SPAC"
  // gives -1.
  for (std::size_t i = 0; i < N; ++i) {
    if (SameTextAscii(names[i], text)) return static_cast<int>(i);
  }
  return -1;
}

// The reverse of WholeNameIndex: with the three formats, 1 gives "MA", while 3 or -1 gives an
// empty text. The range test comes before the array access because the stored number is not
// assumed to be valid.
template <std::size_t N>
std::string StoredName(const std::string_view (&names)[N], int value) {
  return value >= 0 && static_cast<std::size_t>(value) < N ? std::string(names[value]) : std::string();
}

// Shared by the table loads; call it inside a guarded body, since a refused number or a file error
// is raised from here. The number is passed on 1-based, as the client gave it. Limit, ripple and
// segment tables have no number of their own and use the default 1.
template <class Node>
void LoadTable(const Node& node, RemoteTable table, const com::Bstr& name, std::int64_t number = 1) {
  LoadRemoteTable(SessionChannels(node.Context()), table, BstrToUtf8(name), number);
}

// The storing counterpart of LoadTable, with the same arguments and the same 1-based number, so a
// kit stored as 3 is loaded again as 3.
template <class Node>
void StoreTable(const Node& node, RemoteTable table, const com::Bstr& name, std::int64_t number = 1) {
  StoreRemoteTable(SessionChannels(node.Context()), table, BstrToUtf8(name), number);
}

}  // namespace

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
  // The bound is the SCPI response buffer's own constant, so changing that capacity also moves the
  // point where this answer is cut.
  return GetText(*this, value, [&] { return CatalogOfName(BstrToUtf8(path), ScpiResponseBuffer::kCapacity); });
}

com::HRESULT TSCPI_MMEMory_LOADImpl::put_STATe(const com::Bstr& value) {
  return RunMember(*this, [&] { LoadRemoteState(Context(), BstrToUtf8(value)); });
}
com::HRESULT TSCPI_MMEMory_LOADImpl::put_LIMit(const com::Bstr& value) {
  return RunMember(*this, [&] { LoadTable(*this, RemoteTable::Limit, value); });
}
com::HRESULT TSCPI_MMEMory_LOADImpl::put_PLOSs(std::int32_t Pt, const com::Bstr& value) {
  // The member takes the port before the name, the helper takes it after. The port is not reduced
  // by 1 here, unlike the indices kept in a node.
  return RunMember(*this, [&] { LoadTable(*this, RemoteTable::Loss, value, Pt); });
}
com::HRESULT TSCPI_MMEMory_LOADImpl::put_RLIMit(const com::Bstr& value) {
  return RunMember(*this, [&] { LoadTable(*this, RemoteTable::Ripple, value); });
}
com::HRESULT TSCPI_MMEMory_LOADImpl::put_SEGMent(const com::Bstr& value) {
  return RunMember(*this, [&] { LoadTable(*this, RemoteTable::Segment, value); });
}
com::HRESULT TSCPI_MMEMory_LOADImpl::put_CKIT(std::int32_t Ck, const com::Bstr& value) {
  return RunMember(*this, [&] { LoadTable(*this, RemoteTable::Kit, value, Ck); });
}

com::HRESULT TSCPI_MMEMory_LOAD_SNPImpl::put_DATA(const com::Bstr& value) {
  return RunMember(*this, [&] { LoadRemoteTouchstone(Context(), BstrToUtf8(value)); });
}

com::HRESULT TSCPI_MMEMory_LOAD_SNP_TRACeImpl::put_MEMory(const com::Bstr& value) {
  // Index(0) is already 0-based: a node made for trace 3 passes 2 here.
  return RunMember(*this, [&] { LoadRemoteTouchstoneMemory(Context(), Index(0), BstrToUtf8(value)); });
}

com::HRESULT TSCPI_MMEMory_STOReImpl::put_STATe(const com::Bstr& value) {
  return RunMember(*this, [&] { StoreRemoteState(Context(), BstrToUtf8(value)); });
}
com::HRESULT TSCPI_MMEMory_STOReImpl::get_STYPe(com::Bstr* value) {
  // Reads the same SaveTypeSelect key that storing a channel register uses, so the type shown here
  // also governs those registers.
  return GetText(*this, value, [this] { return SaveTypeText(SessionStateKeys(Context()).SaveTypeSelect); });
}
com::HRESULT TSCPI_MMEMory_STOReImpl::put_STYPe(const com::Bstr& value) {
  return RunMember(*this, [&] { SetRemoteSaveType(Context(), BstrToUtf8(value)); });
}
com::HRESULT TSCPI_MMEMory_STOReImpl::put_IMAGe(const com::Bstr& value) {
  return RunMember(*this, [&] { StoreRemoteScreenImage(Context(), BstrToUtf8(value)); });
}
com::HRESULT TSCPI_MMEMory_STOReImpl::put_LIMit(const com::Bstr& value) {
  return RunMember(*this, [&] { StoreTable(*this, RemoteTable::Limit, value); });
}
com::HRESULT TSCPI_MMEMory_STOReImpl::put_RLIMit(const com::Bstr& value) {
  return RunMember(*this, [&] { StoreTable(*this, RemoteTable::Ripple, value); });
}
com::HRESULT TSCPI_MMEMory_STOReImpl::put_SEGMent(const com::Bstr& value) {
  return RunMember(*this, [&] { StoreTable(*this, RemoteTable::Segment, value); });
}
com::HRESULT TSCPI_MMEMory_STOReImpl::put_FDATa(const com::Bstr& value) {
  return RunMember(*this, [&] { StoreRemoteTraceCsv(Context(), BstrToUtf8(value), CsvChoices::Fixed); });
}
com::HRESULT TSCPI_MMEMory_STOReImpl::put_CKIT(std::int32_t Ck, const com::Bstr& value) {
  return RunMember(*this, [&] { StoreTable(*this, RemoteTable::Kit, value, Ck); });
}
com::HRESULT TSCPI_MMEMory_STOReImpl::put_PLOSs(std::int32_t Pt, const com::Bstr& value) {
  return RunMember(*this, [&] { StoreTable(*this, RemoteTable::Loss, value, Pt); });
}

com::HRESULT TSCPI_MMEMory_STORe_SNPImpl::put_DATA(const com::Bstr& value) {
  return RunMember(*this, [&] { StoreRemoteTouchstone(Context(), BstrToUtf8(value)); });
}
com::HRESULT TSCPI_MMEMory_STORe_SNPImpl::get_FORMat(com::Bstr* value) {
  return GetText(*this, value, [this] { return StoredName(kTouchstoneFormats, SessionStateKeys(Context()).TouchFormat); });
}
com::HRESULT TSCPI_MMEMory_STORe_SNPImpl::put_FORMat(const com::Bstr& value) {
  return RunMember(*this, [&] {
    // The text is resolved before the session is touched: "ma" gives 1 and is applied, while "MAG"
    // gives -1 and skips ChangeSession altogether, so an unknown name causes no session change.
    const int format = WholeNameIndex(kTouchstoneFormats, BstrToUtf8(value));
    if (format >= 0) ChangeSession(Context(), [format](TAnalyzer& analyzer) { analyzer.SetTouchstoneFormat(format); });
  });
}
com::HRESULT TSCPI_MMEMory_STORe_SNPImpl::get_SEParator(com::Bstr* value) {
  // The key is looked up in the separator list, so 0 reads as "TAB" and 1 as "SPACe".
  return GetText(*this, value,
                 [this] { return StoredName(kTouchstoneSeparators, SessionStateKeys(Context()).TouchSeparator); });
}
com::HRESULT TSCPI_MMEMory_STORe_SNPImpl::put_SEParator(const com::Bstr& value) {
  return RunMember(*this, [&] {
    // Follows the same pattern as put_FORMat; the index is captured by value and handed to the
    // analyzer through ChangeSession rather than written into the state keys directly.
    const int separator = WholeNameIndex(kTouchstoneSeparators, BstrToUtf8(value));
    if (separator >= 0)
      ChangeSession(Context(), [separator](TAnalyzer& analyzer) { analyzer.SetTouchstoneSeparator(separator); });
  });
}

com::HRESULT TSCPI_MMEMory_STORe_SNP_TYPEImpl::get_S1P(std::int32_t* value) {
  // The key holds the port 0-based, so a stored 0 is reported as port 1 and a stored 1 as port 2.
  return GetInto(*this, value, [this] { return std::int32_t{SessionStateKeys(Context()).S1PPort} + 1; });
}
com::HRESULT TSCPI_MMEMory_STORe_SNP_TYPEImpl::put_S1P(std::int32_t value) {
  // The client's 1-based port goes on unchanged, without the minus 1 that the get might suggest.
  // Subtracting here as well would shift the selection by one port.
  return RunMember(*this, [&] { SelectOnePortTouchstone(Context(), value, DataOutOfRange); });
}
com::HRESULT TSCPI_MMEMory_STORe_SNP_TYPEImpl::get_S2P(com::Variant* value) {
  return GetInto(*this, value, [] {
    // The answer is constant and reads no session state, so it does not tell whether two-port
    // files are the type currently selected.
    const double ports[] = {1.0, 2.0};
    return DoublesToVariant(ports);
  });
}
com::HRESULT TSCPI_MMEMory_STORe_SNP_TYPEImpl::put_S2P(const com::Variant&) {
  // The assignment itself is the action: whatever the Variant holds, even nothing, the same type
  // is selected.
  return RunMember(*this, [this] { ChangeSession(Context(), [](TAnalyzer& analyzer) { analyzer.SetTouchstoneType(1); }); });
}

com::HRESULT TSCPI_MMEMory_LOAD_CHANnelImpl::put_STATe(const com::Bstr& value) {
  return RunMember(*this, [&] {
    // A negative index marks a name that is no register. It must be filtered out here, before the
    // store is asked for a register.
    const int index = ChannelRegisterIndex(BstrToUtf8(value));
    if (index >= 0) RecallChannelRegister(SessionChannels(Context()), SessionChannelStore(Context()), index);
  });
}

com::HRESULT TSCPI_MMEMory_STORe_CHANnelImpl::put_STATe(const com::Bstr& value) {
  return RunMember(*this, [&] {
    // As in the recall, an unknown name ends the member before anything is stored. The save type
    // is read at the moment of the call, so a client that wants another type has to set STYPe
    // first.
    const int index = ChannelRegisterIndex(BstrToUtf8(value));
    if (index >= 0)
      StoreChannelRegister(SessionChannels(Context()), SessionChannelStore(Context()), index,
                           SessionStateKeys(Context()).SaveTypeSelect);
  });
}
com::HRESULT TSCPI_MMEMory_STORe_CHANnelImpl::CLEar() {
  // Takes no register name and empties the session's whole channel store, not just the register
  // used last.
  return RunMember(*this, [this] { SessionChannelStore(Context()).ClearAll(); });
}

}  // namespace orbel::automation
