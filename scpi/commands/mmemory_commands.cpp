// MMEMory: states, channel registers and calibrations, kits, limit, ripple, segment and loss
// tables, Touchstone and CSV files with their options, raw receiver data and screen images,
// and the plain file commands (COPY, DELete, MDIRectory, CATalog?, TRANsfer?). Every name
// resolves inside the data root: loaders and savers in their folder with their extension, the
// plain file commands against the root itself. A refused name is "File not found" (256) to a
// command that reads and "Execution error" (200) to one that writes.
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/export/csv_option_text.h"
#include "app/main_window_services.h"
#include "app/remote_file_operations.h"
#include "app/save_type_text.h"
#include "foundation/files/data_folders.h"
#include "foundation/files/remote_files.h"
#include "foundation/errors.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "instrument/service_access.h"
#include "instrument/state_keys.h"
#include "model/channel/channel_accessors.h"
#include "model/channel/channel_store.h"
#include "model/scan_range.h"
#include "platform/unique_fd.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/commands/handler_bindings.h"
#include "scpi/parser/scpi_parser.h"
#include "scpi/commands/session_analyzer.h"
#include "scpi/commands/session_service.h"

namespace orbel {

// Named after the file: the unity batches join the files of the folder.
namespace mmemory_commands {

using Id = CommandId;

// ---- names

// The shared name rule (foundation/files/remote_files.h) over a parameter's text.
std::string ReadPath(const ParsedParameter& p, TDataFolderKind kind, std::string_view extension) {
  // Kept apart from WritePath because the direction decides which error a refused name gives. A
  // loader that used the other helper would resolve its name under the wrong rule.
  return RemoteReadPath(ReadUnquotedString(p), kind, extension);
}

// The folder kind and extension must be the ones the matching loader passes to ReadPath, or a file
// stored under a name would not be found again by that name.
std::string WritePath(const ParsedParameter& p, TDataFolderKind kind, std::string_view extension) {
  return RemoteWritePath(ReadUnquotedString(p), kind, extension);
}

// ---- states, registers, calibrations

// The connection's channel registers: its session's.
TChannelStore& SessionChannelStore(const CScpiParser& parser) { return SessionChannelStore(parser.Context()); }

int CheckedChannelIndexOf(const CScpiParser& parser, const HeaderSuffixes& s) {
  // The suffix counts from 1 and channels from 0, so suffix 2 gives index 1. The cast comes before
  // the subtraction, which keeps a suffix of 0 at -1 for the check instead of wrapping round in an
  // unsigned type.
  return CheckChannelIndex(ChannelsOf(parser), static_cast<int>(s[0]) - 1);
}

void RegisterStates(CommandHandlerTable& table) {
  table.Set(Id::MmemoryLoadState, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    // The name goes on as sent, with no ReadPath here; the shared state functions take the
    // session's context and the bare name.
    LoadRemoteState(parser.Context(), ReadUnquotedString(p[0]));
  });
  table.Set(Id::MmemoryStoreState, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    StoreRemoteState(parser.Context(), ReadUnquotedString(p[0]));
  });
  table.Set(Id::MmemoryStoreStype, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    // Reads the word itself and not its position in the list of choices, unlike the register
    // commands below, which need an index.
    SetRemoteSaveType(parser.Context(), ReadCharData(p[0]));
  });
  table.Set(Id::MmemoryStoreStypeQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteText(SaveTypeText(SessionStateKeys(parser).SaveTypeSelect));
  });
  table.Set(Id::MmemoryLoadChannelState, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    // ReadCharIndex turns the register's word into its position among the choices, which is the
    // index into the session's store. Storing uses the same conversion, so one word means one
    // register in both directions.
    RecallChannelRegister(ChannelsOf(parser), SessionChannelStore(parser), ReadCharIndex(p[0]));
  });
  table.Set(Id::MmemoryStoreChannelState, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    // The session's save type goes along, so the choice made with the save type command also
    // governs what is stored in a register. Recall takes no type.
    StoreChannelRegister(ChannelsOf(parser), SessionChannelStore(parser), ReadCharIndex(p[0]),
                         SessionStateKeys(parser).SaveTypeSelect);
  });
  table.Set(Id::MmemoryStoreChannelClear, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    // Empties the whole store of the session at once; no single register can be named.
    SessionChannelStore(parser).ClearAll();
  });
  table.Set(Id::MmemoryLoadChannelCalibration, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
    // The name is resolved before the channel is checked, so when both are bad the error reported
    // is the one for the name.
    const std::string path = ReadPath(p[0], DataFolder::State, ".cal");
    const int channel = CheckedChannelIndexOf(parser, s);
    // Carries the result out of the lambda, whose return value is not used. It starts as false, so
    // only a recall that reports success gets past the test below.
    bool loaded = false;
    ReadNamedFile([&] { loaded = RequiredSessionAnalyzer(parser).RecallChannelCal(path, channel); });
    // Covers a recall that returns false without throwing; an exception thrown inside the lambda
    // passes through ReadNamedFile instead.
    if (!loaded) throw FileNotFound();
  });
  table.Set(Id::MmemoryStoreChannelCalibration, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
    const std::string path = WritePath(p[0], DataFolder::State, ".cal");
    // Checked ahead of the write, so a channel that is refused leaves no file behind.
    const int channel = CheckedChannelIndexOf(parser, s);
    WriteNamedFile([&] { RequiredSessionAnalyzer(parser).SaveChannelCal(path, channel, false); });
  });
}

// ---- kits and the tables of the active channel

// A loader or saver of app/remote_file_operations.h; the header suffix numbers a kit or a port.
template <RemoteTable Table>
void LoadTableFile(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  // The suffix is passed as sent, with no 1 subtracted here, because its meaning depends on the
  // table: the shared function has to read it as a kit, a port or not at all.
  LoadRemoteTable(ChannelsOf(parser), Table, ReadUnquotedString(p[0]), s[0]);
}

template <RemoteTable Table>
void StoreTableFile(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  // Mirrors the loader argument for argument, so a table stored with a given name and suffix can
  // be loaded with the same two.
  StoreRemoteTable(ChannelsOf(parser), Table, ReadUnquotedString(p[0]), s[0]);
}

// Each table appears as a load and store pair with the same enumerator. A new table needs both
// lines, and a mismatch within a pair would send one direction to another kind of file.
void RegisterTables(CommandHandlerTable& table) {
  table.Set(Id::MmemoryLoadCkit, LoadTableFile<RemoteTable::Kit>);
  table.Set(Id::MmemoryStoreCkit, StoreTableFile<RemoteTable::Kit>);
  table.Set(Id::MmemoryLoadLimit, LoadTableFile<RemoteTable::Limit>);
  table.Set(Id::MmemoryStoreLimit, StoreTableFile<RemoteTable::Limit>);
  table.Set(Id::MmemoryLoadRlimit, LoadTableFile<RemoteTable::Ripple>);
  table.Set(Id::MmemoryStoreRlimit, StoreTableFile<RemoteTable::Ripple>);
  table.Set(Id::MmemoryLoadSegment, LoadTableFile<RemoteTable::Segment>);
  table.Set(Id::MmemoryStoreSegment, StoreTableFile<RemoteTable::Segment>);
  table.Set(Id::MmemoryLoadPloss, LoadTableFile<RemoteTable::Loss>);
  table.Set(Id::MmemoryStorePloss, StoreTableFile<RemoteTable::Loss>);
}

// ---- Touchstone and CSV files, raw data, images

constexpr std::string_view kTouchstoneFormats[] = {"RI", "MA", "DB"};
// Indexed by the stored separator: 0 replies TAB and 1 SPAC. The order has to follow the index
// that the set command stores, and the bounds in the query's clamp have to follow the number of
// entries.
constexpr std::string_view kTouchstoneSeparators[] = {"TAB", "SPAC"};

// A list of ports 1..2 that must hold exactly `count` numbers.
std::vector<int> ReadPorts(const ParsedParameter& p, std::size_t count) {
  const std::vector<double> list = ReadRealList(p);
  // The length is tested before any value, so 1,2,1 with a count of 2 is a parameter error and not
  // a port error.
  if (list.size() != count) throw ParameterError();
  std::vector<int> ports;
  for (double v : list) {
    // Written as a negated match so that NaN, which equals nothing, is refused too. 1.5 also
    // fails, so the cast below never drops a fraction.
    if (!(v == 1 || v == 2)) throw InvalidPortIndex();
    ports.push_back(static_cast<int>(v));
  }
  return ports;
}

void RegisterTouchstone(CommandHandlerTable& table) {
  table.Set(Id::MmemoryStoreSnpData, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    StoreRemoteTouchstone(parser.Context(), ReadUnquotedString(p[0]));
  });
  table.Set(Id::MmemoryStoreSnpTypeQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteText(TouchstoneTypeText(SessionStateKeys(parser).TouchType));
  });
  table.Set(Id::MmemoryStoreSnpTypeS1p, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    // The port goes on as sent. InvalidPortIndex is passed as a function and not called, which
    // lets the shared code raise this error for a port it refuses.
    SelectOnePortTouchstone(parser.Context(), ReadInteger(p[0]), InvalidPortIndex);
  });
  table.Set(Id::MmemoryStoreSnpTypeS1pQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    // The port is kept counting from 0, so a stored 0 is reported as 1.
    parser.WriteInt(SessionStateKeys(parser).S1PPort + 1);
  });
  table.Set(Id::MmemoryStoreSnpTypeS2p, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    const std::vector<int> ports = ReadPorts(p[0], 2);
    // ReadPorts checks each number by itself, so 1,1 gets through it and is stopped here, before
    // the session is changed.
    if (ports[0] == ports[1]) throw InvalidPortIndex();
    // The ports were read only to be checked: 1,2 and 2,1 both select type 1, and their order is
    // not kept.
    ChangeSession(parser, [](TAnalyzer& analyzer) { analyzer.SetTouchstoneType(1); });
  });
  table.Set(Id::MmemoryStoreSnpTypeS2pQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    // A fixed text, since the set command keeps no port order that could be reported.
    parser.WriteText("1,2");
  });
  // Files of three and four ports are types 2 and 3, which the analyzer's setter refuses on a
  // two-port analyzer; their queries write no reply.
  table.Set(Id::MmemoryStoreSnpTypeS3p, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    ChangeSession(parser, [](TAnalyzer& analyzer) { analyzer.SetTouchstoneType(2); });
  });
  table.Set(Id::MmemoryStoreSnpTypeS3pQuery, [](CScpiParser&, const ParsedParameters&, const HeaderSuffixes&) {});
  table.Set(Id::MmemoryStoreSnpTypeS4p, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    ChangeSession(parser, [](TAnalyzer& analyzer) { analyzer.SetTouchstoneType(3); });
  });
  table.Set(Id::MmemoryStoreSnpTypeS4pQuery, [](CScpiParser&, const ParsedParameters&, const HeaderSuffixes&) {});
  table.Set(Id::MmemoryStoreSnpFormat, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    // The position of the word among the choices becomes the stored format, so the command's
    // choices must be in the order of kTouchstoneFormats for the query to return the word that was
    // set.
    const int format = static_cast<int>(ReadCharIndex(p[0]));
    ChangeSession(parser, [format](TAnalyzer& analyzer) { analyzer.SetTouchstoneFormat(format); });
  });
  table.Set(Id::MmemoryStoreSnpFormatQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    // The clamp keeps the index inside the three entries whatever number the session's state
    // holds: 7 would reply DB and -1 would reply RI.
    parser.WriteText(kTouchstoneFormats[std::clamp(SessionStateKeys(parser).TouchFormat, 0, 2)]);
  });
  table.Set(Id::MmemoryStoreSnpSeparator, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    const int separator = static_cast<int>(ReadCharIndex(p[0]));
    ChangeSession(parser, [separator](TAnalyzer& analyzer) { analyzer.SetTouchstoneSeparator(separator); });
  });
  table.Set(Id::MmemoryStoreSnpSeparatorQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    // Two entries, so the upper bound is 1 here: a stored 2 would reply SPAC instead of reading
    // past the array.
    parser.WriteText(kTouchstoneSeparators[std::clamp(SessionStateKeys(parser).TouchSeparator, 0, 1)]);
  });
  table.Set(Id::MmemoryStoreSnpTraceTransformState, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    const bool on = ReadBool(p[0]);
    // The switch is read before this call and captured by value, so a parameter that throws never
    // gets as far as the session. The other option setters keep the same order.
    ChangeSession(parser, [on](TAnalyzer& analyzer) { analyzer.SetTouchIncludeTrace(on); });
  });
  table.Set(Id::MmemoryStoreSnpTraceTransformStateQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteBool(SessionStateKeys(parser).TouchIncludeTrace);
  });
  table.Set(Id::MmemoryLoadSnpData, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    LoadRemoteTouchstone(parser.Context(), ReadUnquotedString(p[0]));
  });
  table.Set(Id::MmemoryLoadSnpTraceMemory, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
    // The suffix names a trace counting from 1: 3 is passed as index 2. The cast precedes the
    // subtraction, so the arithmetic is signed.
    LoadRemoteTouchstoneMemory(parser.Context(), static_cast<int>(s[0]) - 1, ReadUnquotedString(p[0]));
  });
  table.Set(Id::MmemoryLoadSnpFrequencyState, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    const bool on = ReadBool(p[0]);
    ChangeSession(parser, [on](TAnalyzer& analyzer) { analyzer.SetTouchLoadFrequency(on); });
  });
  table.Set(Id::MmemoryLoadSnpFrequencyStateQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    // This option is read through a helper of its own and not from the session's state keys, as
    // the other Touchstone queries do.
    parser.WriteBool(SessionTouchLoadFrequency(parser));
  });
}

// A CSV option of remote control: the text read and checked (220), then kept by the session.
template <auto OfText, auto Setter>
void SetCsvOption(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
  // OfText turns the words into the option's value and is the step that refuses a bad text. It
  // runs before ChangeSession, so after a refusal the old option still stands.
  const auto value = OfText(ReadUnquotedString(p[0]));
  // Setter is a pointer to a member function fixed at compile time, hence the call through the
  // analyzer. Its parameter type has to accept what OfText returns, and a wrong pairing may fail
  // only when the template is instantiated.
  ChangeSession(parser, [value](TAnalyzer& analyzer) { (analyzer.*Setter)(value); });
}

template <auto Setter>
void SetCsvSwitch(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
  // The on and off counterpart of SetCsvOption: with no text to convert, only the setter is a
  // template argument.
  const bool on = ReadBool(p[0]);
  ChangeSession(parser, [on](TAnalyzer& analyzer) { (analyzer.*Setter)(on); });
}

// Shared by the raw data store and load commands, so the same name leads both to the same file.
constexpr char kRawExtension[] = ".raw";

void RegisterCsvRawImage(CommandHandlerTable& table) {
  table.Set(Id::MmemoryStoreFdata, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    // Session selects the options kept by the commands below, so they have to be sent before this
    // one to affect the file.
    StoreRemoteTraceCsv(parser.Context(), ReadUnquotedString(p[0]), CsvChoices::Session);
  });
  table.Set(Id::MmemoryStoreFdataScope, SetCsvOption<CsvScopeOfText, &TAnalyzer::SetCsvSource>);
  table.Set(Id::MmemoryStoreFdataScopeQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteText(CsvScopeText(SessionStateKeys(parser).SourceCSV));
  });
  table.Set(Id::MmemoryStoreFdataFormat, SetCsvOption<CsvFormatOfText, &TAnalyzer::SetCsvFormat>);
  table.Set(Id::MmemoryStoreFdataFormatQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteText(CsvFormatText(SessionStateKeys(parser).FormatCSV));
  });
  // Sets the local separator, which is the field the query below reads (LocalSepCSV). The two must
  // stay on the same field for a reply to match what was set.
  table.Set(Id::MmemoryStoreFdataSeparator, SetCsvOption<CsvLocalSeparatorOfText, &TAnalyzer::SetCsvLocalSeparator>);
  table.Set(Id::MmemoryStoreFdataSeparatorQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteText(CsvSeparatorText(SessionStateKeys(parser).LocalSepCSV));
  });
  table.Set(Id::MmemoryStoreFdataCommentState, SetCsvSwitch<&TAnalyzer::SetCsvHeader>);
  table.Set(Id::MmemoryStoreFdataCommentStateQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteBool(SessionStateKeys(parser).HeaderCSV);
  });
  table.Set(Id::MmemoryStoreFdataStimulusState, SetCsvSwitch<&TAnalyzer::SetCsvStimulus>);
  table.Set(Id::MmemoryStoreFdataStimulusStateQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteBool(SessionStateKeys(parser).StimulusCSV);
  });

  // The path is an argument of the start call and so is resolved first: a refused name starts no
  // sweep. The save object is shared because the handler returns while the wait still needs it.
  table.Set(Id::MmemoryStoreRawData, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    // The connection parks while the sweep runs; a connection that goes leaves the set-up
    // restored and nothing written.
    std::shared_ptr<RawDataSave> save =
        SessionService(parser).StartRawDataFile(WritePath(p[0], DataFolder::RawData, kRawExtension));
    // The condition holds its own copy of the shared pointer, which keeps the save alive for as
    // long as the wait is polled.
    parser.WaitWhile([save] { return !save->Done(); },
                     [save, &parser] {
                       // Exactly one of the two calls is made when the wait ends. Abandon takes
                       // the place of Finish for an aborted connection, so that path must not
                       // write the file.
                       if (parser.Aborted()) save->Abandon();
                       else save->Finish();
                     });
  });
  table.Set(Id::MmemoryLoadRawData, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    // The active scan range is looked up before the name is resolved, so any error in that lookup
    // comes ahead of a file error.
    TRawScanRange& raw = GetActiveScanRange(ChannelsOf(parser)).Raw();
    const std::string path = ReadPath(p[0], DataFolder::RawData, kRawExtension);
    // Loads within the handler with no parking, as no sweep is involved. The lambda captures by
    // reference and therefore has to run before the handler returns.
    ReadNamedFile([&] { raw.LoadRawDataFile(path); });
  });
  table.Set(Id::MmemoryLoadRawDataClear, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    // Goes straight to the scan range: the command carries no name, so there is no path to resolve
    // and no ReadNamedFile around the call.
    GetActiveScanRange(ChannelsOf(parser)).Raw().LoadRawDataFile("");
  });
  table.Set(Id::MmemoryStoreImage, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    StoreRemoteScreenImage(parser.Context(), ReadUnquotedString(p[0]));
  });
}

// ---- plain files and folders

void RegisterPlainFiles(CommandHandlerTable& table) {
  // The parser is left unnamed because nothing of the session is used: this command and the next
  // two depend only on the names given.
  table.Set(Id::MmemoryCopy, [](CScpiParser&, const ParsedParameters& p, const HeaderSuffixes&) {
    CopyRootFile(ReadUnquotedString(p[0]), ReadUnquotedString(p[1]));
  });
  table.Set(Id::MmemoryDelete, [](CScpiParser&, const ParsedParameters& p, const HeaderSuffixes&) {
    DeleteRootFile(ReadUnquotedString(p[0]));
  });
  table.Set(Id::MmemoryMdirectory, [](CScpiParser&, const ParsedParameters& p, const HeaderSuffixes&) {
    MakeRootFolder(ReadUnquotedString(p[0]));
  });
  table.Set(Id::MmemoryCatalogQuery, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    // The folder name is optional. An omitted parameter gives an empty name and is not read as a
    // string.
    const std::string name = p[0].kind == ParamKind::None ? std::string() : ReadUnquotedString(p[0]);
    // The room left in the response is handed to the catalog, so the listing can be limited to
    // what the reply still holds.
    parser.WriteQuotedString(CatalogOfName(name, parser.Response().Remaining()));
  });
  table.Set(Id::MmemoryTransferQuery, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    const std::string path = ReadRootPath(ReadUnquotedString(p[0]));
    // Filled in by OpenRegularFile below; the size sent to the client is taken from it.
    struct stat info {};
    // The descriptor is owned by this local and closed on every way out of the handler, including
    // an exception while the block is written.
    platform::UniqueFd fd = OpenRegularFile(path, info);
    // The length comes from the information obtained while opening, with no second look at the
    // path. The descriptor is only lent through get(), so it must not be used after this handler
    // returns. The cast turns the signed file size into the unsigned length.
    parser.Response().WriteFileBlock(fd.get(), static_cast<std::uint64_t>(info.st_size));
  });
}

}  // namespace mmemory_commands

// The family is opened first so that the entries which follow fall under it. The five functions
// fill different ids and do not depend on each other's order; a function added to the namespace
// has to be called here, or its commands get no handler.
void RegisterMmemoryCommands(CommandHandlerTable& table) {
  table.BeginFamily(CommandFamily::Mmemory);
  mmemory_commands::RegisterStates(table);
  mmemory_commands::RegisterTables(table);
  mmemory_commands::RegisterTouchstone(table);
  mmemory_commands::RegisterCsvRawImage(table);
  mmemory_commands::RegisterPlainFiles(table);
}

}  // namespace orbel
