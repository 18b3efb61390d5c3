/*
 * Carries out remote commands on registers, tables, states, images, CSV and Touchstone files. The
 * file commands turn a name into a path with RemoteReadPath or RemoteWritePath and the folder of
 * their file type, then pass the work to the object that owns the data. That object is looked up
 * at each call from the views or the context, so a command acts on whatever is active at that
 * moment. Refusals leave as exceptions, not as return values.
 */
#include "app/remote_file_operations.h"

#include <iterator>
#include <string>

#include "app/main_window_services.h"
#include "app/save_type_text.h"
#include "app/touchstone_loads.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/data/loss_compen.h"
#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calsolve/apply/calibration_inputs.h"
#include "foundation/errors.h"
#include "foundation/files/data_folders.h"
#include "foundation/files/remote_files.h"
#include "instrument/analyzer.h"
#include "instrument/session_operations.h"
#include "instrument/state_keys.h"
#include "model/channel/channel_accessors.h"
#include "model/channel/channel_store.h"
#include "model/scan_range.h"
#include "trace/export/csv_export.h"
#include "trace/export/trace_csv_export.h"
#include "trace/limits/limit_line.h"
#include "trace/limits/ripple_limit.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"

namespace orbel {

namespace {

constexpr std::string_view kRegisterNames[] = {"A", "B", "C", "D"};
constexpr unsigned kRegisterCount = static_cast<unsigned>(std::size(kRegisterNames));
// Stops the build when the store's register count and the names here no longer match.
static_assert(kRegisterCount == kChannelRegisterCount);

// Where each table's files live, in the order of `RemoteTable`.
struct TableFolder {
  TDataFolderKind kind;
  std::string_view extension;
};
// Limit and ripple tables share a folder and are told apart by the extension alone.
constexpr TableFolder kTableFolders[] = {
    {DataFolder::UserKit, ".ckd"},          // Kit
    {DataFolder::Limit, ".lim"},            // Limit
    {DataFolder::Limit, ".rlm"},            // Ripple
    {DataFolder::Segment, ".seg"},          // Segment
    {DataFolder::LossCompensation, ".lct"}, // Loss
};

// The enum value is the array index, unchecked, so a new RemoteTable value needs its row at the
// same position.
const TableFolder& FolderOf(RemoteTable table) { return kTableFolders[static_cast<int>(table)]; }

// The owner of each table's files, found anew at every call.
template <class Use>
void WithTable(const ChannelViews& views, RemoteTable table, std::int64_t number, Use&& use) {
  // Each case calls `use` with a different type, which is why the callers pass generic lambdas.
  // `number` matters for Kit and Loss and is ignored by the rest. A number out of range throws
  // here, before `use` runs.
  switch (table) {
    case RemoteTable::Kit: return use(KitOf(number));
    case RemoteTable::Limit: return use(GetActiveTraceOfActiveChannel(views).Limits().GetLimitLine());
    case RemoteTable::Ripple: return use(GetActiveTraceOfActiveChannel(views).Limits().GetRippleLimit());
    case RemoteTable::Segment: return use(GetActiveScanRange(views).Plan());
    case RemoteTable::Loss: return use(LossTableOf(views, number));
  }
}

// These overloads give the five owners one name, so the generic lambda in LoadRemoteTable compiles
// for each of them, including the plan, whose method is named differently.
void LoadTable(TCalKit& kit, const std::string& path) { kit.LoadFromFile(path); }
void LoadTable(TLimitLine& limits, const std::string& path) { limits.LoadFromFile(path); }
void LoadTable(TRippleLimit& limits, const std::string& path) { limits.LoadFromFile(path); }
void LoadTable(TStimulusRange& plan, const std::string& path) { plan.LoadSegmentFile(path); }
void LoadTable(TLossCompen& losses, const std::string& path) { losses.LoadFromFile(path); }

void StoreTable(const TCalKit& kit, const std::string& path) { kit.SaveToFile(path); }
void StoreTable(const TLimitLine& limits, const std::string& path) { limits.SaveToFile(path); }
void StoreTable(const TRippleLimit& limits, const std::string& path) { limits.SaveToFile(path); }
void StoreTable(const TStimulusRange& plan, const std::string& path) { plan.SaveSegmentFile(path); }
void StoreTable(const TLossCompen& losses, const std::string& path) { losses.SaveToFile(path); }

}  // namespace

void RecallChannelRegister(const ChannelViews& views, const TChannelStore& store, unsigned index) {
  ChannelWindow* view = GetActiveView(views);
  // The index counts from 0: 2 is register "C", and 4 is refused. A missing active view gives the
  // same error.
  if (!view || index >= kRegisterCount) throw ExecutionError();
  store.RecallByName(kRegisterNames[index], *view);
}

void StoreChannelRegister(const ChannelViews& views, TChannelStore& store, unsigned index, int saveType) {
  const ChannelWindow* view = GetActiveView(views);
  if (!view || index >= kRegisterCount) throw ExecutionError();
  store.StoreByName(kRegisterNames[index], *view, saveType);
}

TCalKit& KitOf(std::int64_t number) {
  // Compared as 64 bits before the cast. 4294967297 would shrink to 1 in a 32-bit int and pick the
  // first kit; here it is refused.
  if (number < 1 || number > kKitSlots) throw HeaderSuffixOutOfRange();
  return CurrentKitLibrary().GetKit(static_cast<int>(number) - 1);
}

// Ports 1 and 2 become table indices 0 and 1. The range is checked first, so a bad port is
// reported before the active channel is looked up.
TLossCompen& LossTableOf(const ChannelViews& views, std::int64_t port) {
  if (port < 1 || port > 2) throw HeaderSuffixOutOfRange();
  return GetTCalData(GetActiveChannel(views)).LossTable(static_cast<int>(port) - 1);
}

void LoadRemoteTable(const ChannelViews& views, RemoteTable table, std::string_view name, std::int64_t number) {
  // The owner is found before the path is built, so a wrong number is reported ahead of a wrong
  // file name. The path is built outside ReadNamedFile, which therefore wraps the load alone.
  WithTable(views, table, number, [&](auto& owner) {
    const std::string path = RemoteReadPath(name, FolderOf(table).kind, FolderOf(table).extension);
    ReadNamedFile([&] { LoadTable(owner, path); });
  });
}

void StoreRemoteTable(const ChannelViews& views, RemoteTable table, std::string_view name, std::int64_t number) {
  WithTable(views, table, number, [&](const auto& owner) {
    const std::string path = RemoteWritePath(name, FolderOf(table).kind, FolderOf(table).extension);
    WriteNamedFile([&] { StoreTable(owner, path); });
  });
}

void LoadRemoteState(const AnalyzerContext* context, std::string_view name) {
  const std::string path = RemoteReadPath(name, DataFolder::State, ".sta");
  // RecallSessionState reports a missing file by returning false. The flag carries that out of the
  // wrapper so that it can be raised as FileNotFound.
  bool existed = false;
  ReadNamedFile([&] { existed = RecallSessionState(context, path); });
  if (!existed) throw FileNotFound();
}

void StoreRemoteState(const AnalyzerContext* context, std::string_view name) {
  const std::string path = RemoteWritePath(name, DataFolder::State, ".sta");
  WriteNamedFile([&] { SaveSessionState(context, path); });
}

void SetRemoteSaveType(const AnalyzerContext* context, std::string_view text) {
  // Converted before ChangeSession starts, so the change itself just stores a number.
  const int type = SaveTypeOfText(text);
  ChangeSession(context, [type](TAnalyzer& analyzer) { analyzer.SetSaveType(type); });
}

void StoreRemoteScreenImage(const AnalyzerContext* context, std::string_view name) {
  MainWindowServices& window = WindowOf(context);
  window.SaveScreenImage(RemoteWritePath(name, DataFolder::Image, ".bmp"));
}

void StoreRemoteTraceCsv(const AnalyzerContext* context, std::string_view name, CsvChoices choices) {
  const std::string path = RemoteWritePath(name, DataFolder::Csv, ".csv");
  const TChannel& channel = GetActiveChannel(SessionChannels(context));
  // Fixed ignores the session's CSV settings: the active trace as displayed, without header, with
  // stimulus values and without local separators. The last three arguments follow the order of the
  // call below.
  if (choices == CsvChoices::Fixed) {
    ExportTracesCsv(channel, path, static_cast<int>(TCsvSource::Active), static_cast<int>(TCsvValueForm::Displayed),
                    false, true, false);
    return;
  }
  const AnalyzerStateKeys& k = SessionStateKeys(context);
  ExportTracesCsv(channel, path, k.SourceCSV, k.FormatCSV, k.HeaderCSV, k.StimulusCSV, k.LocalSepCSV);
}

void StoreRemoteTouchstone(const AnalyzerContext* context, std::string_view name) {
  // By the Touchstone convention the digit in the extension is the port count, so it has to follow
  // the session's type.
  const std::string_view extension = SessionStateKeys(context).TouchType == 0 ? ".s1p" : ".s2p";
  const std::string path = RemoteWritePath(name, DataFolder::Touchstone, extension);
  const TAnalyzer& analyzer = RequiredSessionAnalyzer(context);
  analyzer.SaveTouchstoneFile(GetActiveTraceOfActiveChannel(SessionChannels(context)), path);
}

// Loaded files are named as they are: the extension tells the reader the port count.
void LoadRemoteTouchstone(const AnalyzerContext* context, std::string_view name) {
  const std::string path = RemoteReadPath(name, DataFolder::Touchstone, "");
  LoadTouchstoneIntoChannel(path, SessionChannels(context), RequiredSessionAnalyzer(context));
}

void LoadRemoteTouchstoneMemory(const AnalyzerContext* context, int trace, std::string_view name) {
  const ChannelViews& views = SessionChannels(context);
  // The trace is checked before the file name is resolved, and the checked index is the one used
  // for the load.
  const int checked = CheckTraceIndex(GetActiveChannel(views), trace);
  const std::string path = RemoteReadPath(name, DataFolder::Touchstone, "");
  LoadTouchstoneIntoTraceMemory(path, views, checked, RequiredSessionAnalyzer(context));
}

// The caller chooses the error, so different commands can report a bad port in their own way. It
// is thrown before the session is touched.
void SelectOnePortTouchstone(const AnalyzerContext* context, std::int64_t port, const ErrorKind& outOfRange) {
  if (port != 1 && port != 2) throw outOfRange();
  // Port and type are set within one session change. Port 2 is stored as 1.
  ChangeSession(context, [port](TAnalyzer& analyzer) {
    analyzer.SetS1PPort(static_cast<int>(port) - 1);
    analyzer.SetTouchstoneType(0);
  });
}

}  // namespace orbel
