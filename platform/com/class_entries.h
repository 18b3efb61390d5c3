#pragma once
// The running server's class objects as the clients find them: one entry file per CLSID in the
// lock folder ("class-{CLSID}.entry", mode 0600, created exclusively), naming the server's
// socket and process id:
//   socket=/run/user/1000/orbel/automation-4242.sock
//   pid=4242
// An entry whose process is gone or whose socket answers no connection is stale and is
// replaced. Entries go when their program ends.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>

#include "platform/com/guid.h"

namespace orbel::com {

struct ClassEntry {
  std::filesystem::path socket;
  pid_t pid = 0;
};

std::filesystem::path ClassEntryPath(const std::filesystem::path& folder, const Guid& clsid);
// The entry as it stands; nothing when missing, damaged, too long, or not a private file of
// this user.
std::optional<ClassEntry> ReadClassEntry(const std::filesystem::path& folder, const Guid& clsid);
// Its process runs and its socket takes a connection.
bool ClassEntryIsLive(const ClassEntry& entry);

enum class PublishResult { Published, OthersLive, Failed };
// Publishes one entry per CLSID, all or none: stale entries are replaced; when another
// program's live entry stands, nothing is published (OthersLive). why says what failed.
PublishResult PublishClassEntries(const std::filesystem::path& folder, std::span<const Guid> clsids,
                                  const ClassEntry& entry, std::string& why);
// Removes the entries that name this process.
void WithdrawClassEntries(const std::filesystem::path& folder, std::span<const Guid> clsids, pid_t pid);

// The private folder check of the clients: a folder of this user that nobody else may write
// (the socket's folder), and a socket of this user that nobody else may write.
bool IsPrivateFolder(const std::filesystem::path& folder);
bool IsPrivateSocket(const std::filesystem::path& socket);

}  // namespace orbel::com
