#pragma once
// Opening and closing sessions, and the sessions each client thread opened.
//
// Opening finds the live slot of the resource name in the instance table or starts the
// analyzer program for it (once per call; a registered program of the other mode that no
// session uses is ended first and replaced once its slot is gone), opens the VISA link, waits
// for the ready state, identifies and presets, and attaches to the slot. A failing open ends a
// program this call started: ":SYST:TERM" on the link when one is open, else SIGTERM while the
// started process is still the one that was started.
// The thread clean-up (a thread ends, or the library is unloaded) detaches each of the thread's
// sessions; when that ends a program a session started, ":SYST:TERM" goes on the session's own
// link before the link closes.
#include "ividriver/session/session.h"

namespace orbel::zelna {

Status OpenSession(const char* resourceName, bool idQuery, bool reset, const char* optionString, ViSession* out);
Status CloseSession(ViSession vi);
// Tears down every session the calling thread opened and has not closed.
void CloseThreadSessions();

}  // namespace orbel::zelna
