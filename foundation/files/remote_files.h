#pragma once
// File names sent by remote clients (SCPI and automation). The loaders resolve a name with
// ResolveOutsideFilePath (data_folders.h) and refuse one outside the data root with "File name
// error" (257), a number the remote error table lacks: a remote load reports it as its file
// error, 256, with the loader's text. A loader failing without a number (an unreadable file)
// leaves as 200 with its text, so both front ends show the same number.
#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/abort.h"
#include "foundation/errors.h"
#include "foundation/files/data_folders.h"
#include "platform/unique_fd.h"

namespace orbel {

// A loader's name in its folder with its extension; refused or missing: 256. Several loaders
// take a missing file as an empty or default table, which would lose the table for a typing
// error of the client.
std::string RemoteReadPath(std::string_view name, TDataFolderKind kind, std::string_view extension);
// A saver's name, its folder made when missing; refused: 200.
std::string RemoteWritePath(std::string_view name, TDataFolderKind kind, std::string_view extension);

// A name of the plain file operations: a relative one against the data root. The root's own
// rule refuses drive letters before the name is joined to the root.
std::optional<std::string> ResolveInRoot(std::string_view name, bool create);
std::string ReadRootPath(std::string_view name);               // refused: 256
std::string WriteRootPath(std::string_view name, bool create);  // refused: 200

// A regular file opened for reading without blocking (a FIFO or a device is refused); 256.
platform::UniqueFd OpenRegularFile(const std::string& path, struct stat& info);

// COPY: a missing source 256; the destination saved atomically, a folder or a failed write 200.
void CopyRootFile(std::string_view source, std::string_view destination);
// DELete: a name that is not there already holds the end state asked for; other failures 200.
void DeleteRootFile(std::string_view name);
// MDIRectory: the folder with its missing parents, inside the data root only; 200.
void MakeRootFolder(std::string_view name);

// The listing: total and free bytes of the folder's file system, then the folders
// (",name,<DIR>,0") and the files (",name,,size"), each group sorted by name, cut past bound.
std::string Catalog(const std::string& folder, std::size_t bound);
// The listing of a named folder: "", "\" and "/" name the data root; refused: 256.
std::string CatalogOfName(std::string_view name, std::size_t bound);

// A save whose operation refuses the name itself (257) reports the saver's 200.
template <class Save>
void WriteNamedFile(Save&& save) {
  try {
    std::forward<Save>(save)();
  } catch (const EAbort& e) {
    if (e.HelpContext() != FileNameError.number) throw;
    throw FileNameRefused();
  }
}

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
