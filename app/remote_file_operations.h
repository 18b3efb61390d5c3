#pragma once
// MMEMory's named files of remote control, one operation each for the SCPI commands and the
// automation members: the channel registers "A".."D" on the active channel window (the index
// of a name: `ChannelRegisterIndex`, model/channel/channel_store.h), the state files, the kits
// and the tables of the active channel, the screen image, the trace text and the Touchstone
// files. Every name goes through the remote name rule (foundation/files/remote_files.h): a
// load's refused or missing name is 256, a save's refused name 200.
#include <cstdint>
#include <string_view>

namespace orbel {

class ChannelViews;
class TCalKit;
class TChannelStore;
class TLossCompen;
struct AnalyzerContext;
struct ErrorKind;

// Register `index` recalled into or stored from the active channel window; without an active
// window or with an index past "D": 200.
void RecallChannelRegister(const ChannelViews& views, const TChannelStore& store, unsigned index);
void StoreChannelRegister(const ChannelViews& views, TChannelStore& store, unsigned index, int saveType);

// Kit 1..64 of the kit library; any other number: "Header suffix out of range" (114).
TCalKit& KitOf(std::int64_t number);
// The loss table of port 1..2 of the active channel, reached directly, so the channel's
// power-calibration port stays as it is even when the file fails; any other port: 114.
TLossCompen& LossTableOf(const ChannelViews& views, std::int64_t port);

// The tables loaded and stored by name: a kit (number 1..64), the active trace's limit and
// ripple tables, the active channel's segment table and a loss table (number: its port 1..2).
enum class RemoteTable { Kit, Limit, Ripple, Segment, Loss };
// The table is found (its number checked) before the name is resolved, so a wrong number is its
// own error and no file is touched.
void LoadRemoteTable(const ChannelViews& views, RemoteTable table, std::string_view name, std::int64_t number = 1);
void StoreRemoteTable(const ChannelViews& views, RemoteTable table, std::string_view name, std::int64_t number = 1);

// The session's state: a missing file is 256 with the state unchanged (the name is checked
// before anything is recalled); the save writes the session's save type.
void LoadRemoteState(const AnalyzerContext* context, std::string_view name);
void StoreRemoteState(const AnalyzerContext* context, std::string_view name);
// The save type named by the text's beginning (app/save_type_text.h, 205).
void SetRemoteSaveType(const AnalyzerContext* context, std::string_view text);

// The screen in the Image folder: a bare name gets ".bmp"; a name ending in ".png" (any case)
// is written as PNG. "No main window" (200) without a window.
void StoreRemoteScreenImage(const AnalyzerContext* context, std::string_view name);

// The active channel's traces as text. The SCPI command takes the session's export options; the
// automation member fixed ones: the active trace, displayed values, "," and ".", the stimulus
// column, no header.
enum class CsvChoices { Session, Fixed };
void StoreRemoteTraceCsv(const AnalyzerContext* context, std::string_view name, CsvChoices choices);

// The active trace as a Touchstone file of the session's type (".s1p" or ".s2p" for a bare
// name) and options; "No main window" (200) without an analyzer.
void StoreRemoteTouchstone(const AnalyzerContext* context, std::string_view name);
// A Touchstone file (its kind by its extension) into the active channel, or into the memory of
// its trace 0.. (the trace checked first: 202); an unfit file changes nothing (200).
void LoadRemoteTouchstone(const AnalyzerContext* context, std::string_view name);
void LoadRemoteTouchstoneMemory(const AnalyzerContext* context, int trace, std::string_view name);
// One-port files of port 1..2 from now on (the port first, then the type); another port raises
// `outOfRange` (the front ends name different errors) and changes nothing.
void SelectOnePortTouchstone(const AnalyzerContext* context, std::int64_t port, const ErrorKind& outOfRange);

}  // namespace orbel
