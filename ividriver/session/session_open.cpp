#include "ividriver/session/session_open.h"

#include "ividriver/session/analyzer_program.h"
#include "ividriver/session/driver_timing.h"
#include "platform/ipc/instance_table.h"
#include "platform/ipc/instance_table_hooks.h"
#include "platform/visa/visa_status.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

namespace orbel::zelna {

namespace ivi = platform::ivi;
namespace visa = platform::visa;
using platform::AnalyzerInstanceTable;

namespace {

// The sessions one thread opened, and its own handle on the instance table. Its destructor is
// the thread clean-up.
struct ThreadSessions;
// The calling thread's record while it lives (trivially destructible, so still readable when
// the library is unloaded after the thread's own clean-up ran).
thread_local ThreadSessions* currentThreadSessions = nullptr;

struct ThreadSessions {
  std::unique_ptr<AnalyzerInstanceTable> table;
  std::vector<ViSession> sessions;
  ThreadSessions() { currentThreadSessions = this; }
  ~ThreadSessions() {
    CloseThreadSessions();
    currentThreadSessions = nullptr;
  }
};

ThreadSessions& threadSessions() {
  thread_local ThreadSessions record;
  return record;
}

AnalyzerInstanceTable& threadTable() {
  ThreadSessions& t = threadSessions();
  if (!t.table) t.table = std::make_unique<AnalyzerInstanceTable>(platform::SystemInstanceTableHooks());
  return *t.table;
}

// A thread with no session left lets go of the table: its next open maps the table of the lock
// folder it then has.
void releaseTableWhenIdle() {
  ThreadSessions& t = threadSessions();
  if (t.sessions.empty()) t.table.reset();
}

void removeThreadSession(ViSession vi) {
  auto& list = threadSessions().sessions;
  list.erase(std::remove(list.begin(), list.end(), vi), list.end());
  releaseTableWhenIdle();
}

// The slot's resource string with its first "localhost" as "127.0.0.1".
std::string reachable(std::string resource) {
  const auto at = resource.find("localhost");
  if (at != std::string::npos) resource.replace(at, 9, "127.0.0.1");
  return resource;
}

// One open in progress: what it started and the link it holds, undone unless it succeeds.
class Opening {
public:
  explicit Opening(std::shared_ptr<SessionData> record) : record_(std::move(record)) {}

  Status Run(bool idQuery, bool reset) {
    const DriverTiming timing = CurrentDriverTiming();
    AnalyzerInstanceTable& table = threadTable();
    bool endedOther = false;
    for (int pass = 0;; ++pass) {
      const auto slot = table.FindLive(record_->resourceName);
      if (slot && slot->slot.simulation != record_->options.simulate) {
        if (slot->openCount > 0) return StoreError(0, kSimulationStateFixed);
        // The program of the other mode goes once; the replacement starts when its slot is gone.
        if (!endedOther) {
          if (const Status s = endOther(slot->slot.visaResource); s < 0) return s;
          endedOther = true;
        }
      } else if (slot) {
        if (const auto st = connect(slot->slot.visaResource, idQuery, reset, timing)) return *st;
      } else if (!started_) {
        start(timing);
      }
      std::this_thread::sleep_for(timing.passInterval);
      if (pass + 1 >= timing.passes) return kNotConnected;
    }
  }

  // A failed open: ends what this call started (on the link while it takes the text, else by
  // SIGTERM) and closes the link.
  void Undo() {
    if (started_) {
      const bool told = record_->link && record_->link->Write(":SYST:TERM\n", 11, nullptr) >= 0;
      if (!told && program_) TerminateStarted(*program_);
    }
    if (record_->link) record_->link->Close();
    record_->link.reset();
  }

private:
  Status endOther(const std::string& resource) {
    std::unique_ptr<visa::VisaSession> other;
    if (const Status s = visa::VisaSession::Open(reachable(resource), other); s < 0) return StoreError(0, s);
    const Status s = other->Write(":SYST:TERM\n", 11, nullptr);
    other->Close();
    if (s < 0) return StoreError(0, s);
    return kSuccess;
  }

  void start(const DriverTiming& timing) {
    const auto program = StartAnalyzer(StartWords(AnalyzerPath(), record_->resourceName, record_->options.simulate,
                                                  record_->options.visible));
    if (program) {
      started_ = true;
      program_ = program;
    }
    std::this_thread::sleep_for(timing.startPause);
  }

  // The open's outcome, or nothing while the registered program does not serve its link yet
  // (it registers when its module's link opens, and its loop may still be busy starting up):
  // the next pass tries again.
  std::optional<Status> connect(const std::string& resource, bool idQuery, bool reset, const DriverTiming& timing) {
    SessionData& s = *record_;
    if (const Status st = visa::VisaSession::Open(reachable(resource), s.link); st < 0) {
      if (st == visa::VI_ERROR_TMO || st == visa::VI_ERROR_RSRC_NFOUND) return std::nullopt;
      return StoreError(0, st);
    }
    visa::VisaSession& link = *s.link;
    for (const auto& [attribute, value] :
         {std::pair<visa::ViAttr, visa::ViAttrState>{visa::VI_ATTR_TCPIP_NODELAY, s.options.tcpNoDelay ? 1u : 0u},
          {visa::VI_ATTR_TMO_VALUE, 2000}, {visa::VI_ATTR_TERMCHAR_EN, 0}, {visa::VI_ATTR_TERMCHAR, '\n'}})
      if (const Status st = link.SetAttribute(attribute, value); st < 0) return StoreError(0, st);
    s.ioTimeout = 2000;
    if (const Status st = link.SetBuffer(visa::VI_READ_BUF | visa::VI_WRITE_BUF, 8192); st < 0) return StoreError(0, st);
    if (s.options.waitReady) {
      for (int i = 0; i < timing.readyQueries; ++i) {
        int ready = 0;
        if (const Status st = link.Queryf(":SYSTem:READy?\n", "%d", &ready); st < 0) return StoreError(0, st);
        if (ready == 1) break;
        if (i + 1 < timing.readyQueries) std::this_thread::sleep_for(timing.readyInterval);
      }
    }
    if (idQuery) {
      char id[256] = {};
      if (const Status st = link.Queryf("*IDN?\n", "%255[^\n]", id); st < 0) return StoreError(0, st);
      s.identification = id;
    }
    if (reset) {
      if (const Status st = link.Printf(":SYST:PRES\n"); st < 0) return StoreError(0, st, "Instrument reset failed.");
    }
    if (!threadTable().Attach(s.resourceName, started_)) return StoreError(0, kGeneral);
    return kSuccess;
  }

  std::shared_ptr<SessionData> record_;
  bool started_ = false;
  std::optional<StartedProgram> program_;
};

}  // namespace

Status OpenSession(const char* resourceName, bool idQuery, bool reset, const char* optionString, ViSession* out) {
  if (!out) return StoreError(0, kInvalidParameter, "Null address for Instrument Handle");
  *out = 0;
  auto record = std::make_shared<SessionData>();
  const std::string_view options = optionString ? std::string_view(optionString) : std::string_view();
  record->optionString = std::string(options.substr(0, kOptionStringLimit));
  record->options = ReadSessionOptions(record->optionString);
  record->ioTimeout = 2000;
  record->resourceName = resourceName ? std::string(resourceName, strnlen(resourceName, 256)) : std::string();
  if (!resourceName || std::strlen(resourceName) > 255 || !IsStartableResourceName(record->resourceName))
    return StoreError(0, kUnknownResource);
  ViSession vi = 0;
  if (const Status s = ivi::NewSession(&vi); s != 0) return StoreError(0, s);
  Opening opening(record);
  const Status status = opening.Run(idQuery, reset);
  if (status < 0) {
    opening.Undo();
    ivi::DisposeSession(vi);
    releaseTableWhenIdle();
    return status;
  }
  ivi::SetDataPtr(vi, record);
  threadSessions().sessions.push_back(vi);
  *out = vi;
  return kSuccess;
}

Status CloseSession(ViSession vi) {
  Status status = ivi::LockSession(vi, nullptr);
  std::shared_ptr<void> data;
  if (status == 0) status = ivi::GetDataPtr(vi, data);
  if (status != 0) StoreError(vi, status);
  if (data) {
    auto record = std::static_pointer_cast<SessionData>(data);
    const bool ends = threadTable().Detach(record->resourceName);
    if (record->link) {
      if (ends) record->link->Write(":SYST:TERM\n", 11, nullptr);
      record->link->Flush(visa::VI_READ_BUF | visa::VI_WRITE_BUF);
      record->link->Close();
    }
  }
  if (status == 0) ivi::UnlockSession(vi, nullptr);
  removeThreadSession(vi);
  ivi::SetDataPtr(vi, nullptr);
  ivi::DisposeSession(vi);
  return status;
}

void CloseThreadSessions() {
  if (!currentThreadSessions) return;
  ThreadSessions& t = *currentThreadSessions;
  while (!t.sessions.empty()) {
    const ViSession vi = t.sessions.back();
    t.sessions.pop_back();
    std::shared_ptr<void> data;
    if (ivi::GetDataPtr(vi, data) == 0 && data) {
      auto record = std::static_pointer_cast<SessionData>(data);
      const bool ends = t.table && t.table->Detach(record->resourceName);
      if (record->link) {
        if (ends) record->link->Write(":SYST:TERM\n", 11, nullptr);
        record->link->Close();
      }
    }
    ivi::SetDataPtr(vi, nullptr);
    ivi::DisposeSession(vi);
  }
  t.table.reset();
}

}  // namespace orbel::zelna
