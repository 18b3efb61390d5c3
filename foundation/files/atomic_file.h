#pragma once
// The one way every file of the program is saved: the bytes go to a temporary file in the
// target's folder, are flushed to the disk and then renamed over the target, so a reader
// sees either the old file or the new one, and a failed save leaves the old file whole.
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

namespace orbel {

// Receives the next piece of the file's bytes.
using ByteSink = std::function<void(std::string_view bytes)>;

// Saves the bytes that `produce` hands to its sink, in order, as the file at `path`.
// Returns an empty error code on success. On failure the temporary file is removed and the
// old file is untouched; an exception from `produce` does the same and then propagates.
// An existing file keeps its permission bits; a new one gets 0666 less the umask. The
// temporary is ".<name>.tmp<pid>-<n>", locked while it is written; temporaries of the same
// name left unlocked by a writer that was killed midway are removed first.
std::error_code WriteFileAtomic(const std::filesystem::path& path,
                                const std::function<void(const ByteSink& sink)>& produce);

inline std::error_code WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
  return WriteFileAtomic(path, [bytes](const ByteSink& sink) { sink(bytes); });
}

// Whether both paths name one existing file (the same device and inode), whatever their
// spelling: links, "//" and "./" included. False when either does not exist.
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

enum class CopyFileResult { Copied, SameFile, CannotRead, CannotWrite };

// Copies the file at `from` over `to` through WriteFileAtomic: the target is replaced only once
// the whole copy is written, and a failed read or write leaves it as it was. When both name the
// same file nothing is written (a copy onto itself must not touch the only copy there is).
CopyFileResult CopyFileAtomic(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace orbel
