#pragma once
// File names sent by remote clients (SCPI and automation). The loaders resolve a name with
// ResolveOutsideFilePath (data_folders.h) and refuse one outside the data root with "File name
// error" (257), a number the remote error table lacks: a remote load reports it as its file
// error, 256, with the loader's text. A loader failing without a number (an unreadable file)
// leaves as 200 with its text, so both front ends show the same number.
#include <string>
#include <utility>

#include "foundation/abort.h"
#include "foundation/errors.h"

namespace orbel {

// Runs a load of a named file: 257 becomes 256, a failure without a number 200; the closing
// program's "Finalized" and every other number pass unchanged.
template <class Load>
void ReadNamedFile(Load&& load) {
  try {
    std::forward<Load>(load)();
  } catch (const EAbort& e) {
    if (e.HelpContext() == FileNameError.number) throw FileNotFound(e.what());
    if (e.HelpContext() == 0 && std::string(e.what()) != kFinalizedMessage) throw ExecutionError(e.what());
    throw;
  }
}

}  // namespace orbel
