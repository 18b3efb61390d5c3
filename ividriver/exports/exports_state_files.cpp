// The state, file and system functions: states and channel registers saved and recalled, trace
// data, Touchstone type and files, the image and printout, the preset, beeps, show and hide.
// File names go between double quotes by the quoted-text rule; the analyzer keeps them inside
// its data folders.
#include "ividriver/zelna.h"

#include "ividriver/frame/instrument_frame.h"
#include "ividriver/session/locking_frame.h"

#include <optional>
#include <string>
#include <string_view>

namespace zelna = orbel::zelna;
using zelna::InstrumentCall;
using zelna::Requires;
using zelna::RunInstrumentCall;
using zelna::Status;

namespace {

ViStatus Command(ViSession vi, const char* text) {
  return RunInstrumentCall(vi, nullptr, Requires::Nothing, [&](InstrumentCall& c) { return c.Send("%s", text); });
}

// Registers 0 to 3 are the letters A to D.
ViStatus RegisterCommand(ViSession vi, const char* format, ViInt32 reg) {
  return RunInstrumentCall(vi, nullptr, Requires::Nothing, [&](InstrumentCall& c) -> Status {
    if (reg < 0 || reg > 3) return c.Fail(zelna::kNotSupportedValue);
    return c.Send(format, static_cast<char>('A' + reg));
  });
}

// Shown or hidden once the write went out and the status check (when on) was answered.
ViStatus Visibility(ViSession vi, const char* text, bool visible) {
  return RunInstrumentCall(vi, nullptr, Requires::Nothing, std::nullopt, zelna::StatusCheck::Never,
                           [&](InstrumentCall& c) -> Status {
    if (const Status st = c.Send("%s", text); st < 0) return st;
    const Status st = c.CheckStatusNow();
    if (!zelna::IsVisaFailure(st)) c.Session().options.visible = visible;
    return st;
  });
}

}  // namespace

extern "C" {

ViStatus ZelNA_SaveStateToFile(ViSession vi, ViConstString fileName) {
  return zelna::SendFileCommand(vi, "MMEMory:STORe \"%s\"\n", fileName);
}

ViStatus ZelNA_RecallFromFile(ViSession vi, ViConstString fileName) {
  return zelna::SendFileCommand(vi, "MMEMory:LOAD \"%s\"\n", fileName);
}

ViStatus ZelNA_SaveChannelToRegister(ViSession vi, ViConstString, ViInt32 registerNumber) {
  return RegisterCommand(vi, "MMEMory:STORe:CHANnel %c\n", registerNumber);
}

ViStatus ZelNA_RecallChannelFromRegister(ViSession vi, ViConstString, ViInt32 registerNumber) {
  return RegisterCommand(vi, "MMEMory:LOAD:CHANnel %c\n", registerNumber);
}

ViStatus ZelNA_ClearRegisterStates(ViSession vi, ViConstString) { return Command(vi, "MMEMory:STORe:CHANnel:CLEar\n"); }

ViStatus ZelNA_SaveTraceData(ViSession vi, ViConstString, ViConstString fileName) {
  return zelna::SendFileCommand(vi, "MMEMory:STORe:FDATa \"%s\"\n", fileName);
}

ViStatus ZelNA_SetTouchstoneFileType(ViSession vi, ViConstString, ViInt32 type, const ViInt32 ports[]) {
  return RunInstrumentCall(vi, nullptr, Requires::Nothing, [&](InstrumentCall& c) -> Status {
    if (!ports) return c.Fail(zelna::kInvalidParameter, "Null address for ports");
    if (type == 0) return c.Send("MMEMory:STORe:SNP:TYPE:S1P %d\n", int{ports[0]});
    if (type == 1) return c.Send("MMEMory:STORe:SNP:TYPE:S2P %d,%d\n", int{ports[0]}, int{ports[1]});
    return c.Fail(zelna::kNotSupportedValue);
  });
}

ViStatus ZelNA_GetTouchstoneFileType(ViSession vi, ViConstString, ViInt32* type, ViInt32 bufferSize, ViInt32 ports[]) {
  return RunInstrumentCall(vi, nullptr, Requires::Nothing, [&](InstrumentCall& c) -> Status {
    if (const Status st = c.NeedPointer(type, "type"); st != zelna::kSuccess) return st;
    if (!ports) return c.Fail(zelna::kInvalidParameter, "Null address for ports");
    char reply[4] = {};
    if (const Status st = c.Query("MMEM:STOR:SNP:TYPE?\n", "%3[^\n]", reply); st < 0) return st;
    static constexpr const char* kTypes[] = {"S1P", "S2P", "S3P", "S4P"};
    int code = -1;
    for (int i = 0; i < 4 && code < 0; ++i)
      if (std::string_view(reply) == kTypes[i]) code = i;
    // A reply of no type is the analyzer's, not the caller's old type to act on.
    if (code < 0) return c.Fail(zelna::kUnexpectedResponse);
    *type = code;
    if (code > 1) return c.Fail(zelna::kNotSupportedValue);
    if (bufferSize < code + 1) return c.Fail(zelna::kInvalidParameter, "Invalid bufferSize for ports");
    int a = 0, b = 0;
    if (code == 0) {
      if (const Status st = c.Query("MMEMory:STORe:SNP:TYPE:S1P?\n", "%d", &a); st < 0) return st;
      ports[0] = a;
      return zelna::kSuccess;
    }
    if (const Status st = c.Query("MMEMory:STORe:SNP:TYPE:S2P?\n", "%d,%d", &a, &b); st < 0) return st;
    ports[0] = a;
    ports[1] = b;
    return zelna::kSuccess;
  });
}

ViStatus ZelNA_SaveTouchstoneFile(ViSession vi, ViConstString, ViConstString fileName) {
  return zelna::SendFileCommand(vi, "MMEMory:STORe:SNP \"%s\"\n", fileName);
}

ViStatus ZelNA_LoadTouchstoneFile(ViSession vi, ViConstString selector, ViInt32 target, ViConstString fileName) {
  return RunInstrumentCall(vi, selector, Requires::Nothing, [&](InstrumentCall& c) -> Status {
    if (target == 1) return c.SendQuoted("MMEMory:LOAD:SNP \"%s\"\n", fileName, "fileName");
    if (target != 0) return c.Fail(zelna::kNotSupportedValue);
    const zelna::SelectorPart& trace = c.Selector().trace;
    if (trace.missing) return c.Fail(zelna::kMissingParameter);
    if (trace.outOfRange) return c.Fail(zelna::kInvalidTrace);
    std::string name;
    if (const Status st = c.Quoted(fileName, "fileName", name); st != zelna::kSuccess) return st;
    return c.Send("MMEMory:LOAD:SNP:TRACe%d:MEMory \"%s\"\n", trace.number, name.c_str());
  });
}

// Under the session lock and without the status check.
ViStatus ZelNA_SystemPreset(ViSession vi) {
  return zelna::Guarded([&] {
    return zelna::LockingFrame(vi, [&](zelna::SessionData& s) {
      return zelna::StoreVisa(vi, s.link->Printf("SYSTem:PRESet\n"));
    });
  });
}

ViStatus ZelNA_PrintOut(ViSession vi) { return Command(vi, "HCOPy\n"); }

ViStatus ZelNA_AbortPrint(ViSession vi) { return Command(vi, "HCOPy:ABORt\n"); }

ViStatus ZelNA_SaveImage(ViSession vi, ViConstString fileName) {
  return zelna::SendFileCommand(vi, "MMEMory:STORe:IMAGe \"%s\"\n", fileName);
}

ViStatus ZelNA_TestBeepComplete(ViSession vi) { return Command(vi, "SYSTem:BEEPer:COMPlete:IMMediate\n"); }

ViStatus ZelNA_TestBeepWarning(ViSession vi) { return Command(vi, "SYSTem:BEEPer:WARNing:IMMediate\n"); }

ViStatus ZelNA_SystemShow(ViSession vi) { return Visibility(vi, "SYSTem:SHOW\n", true); }

ViStatus ZelNA_SystemHide(ViSession vi) { return Visibility(vi, "SYSTem:HIDE\n", false); }

}  // extern "C"
