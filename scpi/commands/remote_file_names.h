#pragma once
// File names in remote commands. The loaders resolve a name with ResolveOutsideFilePath
// (foundation/files/data_folders.h) and refuse one outside the data root with "File name error"
// (257), a number the remote error table lacks (it would show as 200): a command that reads a
// file reports it as its file error, 256, with the loader's text. A name arrives through
// ReadUnquotedString (a quote doubled inside the string stands for one).
#include <string>
#include <utility>

#include "foundation/errors.h"
#include "scpi/parser/parameters.h"

namespace orbel {

// Runs a load of a named file; a refused name raises 256 instead of 257.
template <class Load>
void ReadNamedFile(Load&& load) {
  try {
    std::forward<Load>(load)();
  } catch (const EAbort& e) {
    if (e.HelpContext() != FileNameError.number) throw;
    throw FileNotFound(e.what());
  }
}

}  // namespace orbel
