#pragma once
// The plug-in programs: separate executables the user puts into the Plugins data folder. The
// list is read once when the module is made (a program added later shows after a restart);
// each program carries a label for its soft key, kept in "Aliases.cfg" beside the programs
// only where it differs from the file name. Starting one passes it the single argument "Qx".
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/event_loop.h"
#include "platform/ipc/process.h"

namespace orbel {

struct TPluginItem {
  std::string Alias;  // the soft key's label
  std::string Path;   // the program file
};

// Where the labels live: the aliases file in the Plugins folder, section "Aliases", keyed by
// the program's file name without its extension.
inline constexpr const char* kPluginAliasesFile = "Aliases.cfg";
inline constexpr const char* kPluginAliasesSection = "Aliases";
// The argument every plug-in gets, and the pause after a start (messages keep running).
inline constexpr const char* kPluginArgument = "Qx";
inline constexpr int kPluginStartPauseMs = 500;
// More programs than this are not listed (the first ones by name are).
inline constexpr std::size_t kMaxPlugins = 1000;

class TPlugins {
public:
  // Lists the programs of the Plugins folder: regular executable files directly in it whose
  // target stays inside the data root and whose name the aliases file can key (no "=", "[",
  // "]", ";", quote, blank or control character; not hidden), sorted by name; each labelled
  // from the aliases file or with its name without extension. A missing folder or aliases file
  // gives an empty list or the default labels without a message.
  TPlugins();
  // Writes the labels that differ from their defaults back into the aliases file (which goes
  // when none is left).
  ~TPlugins();
  TPlugins(const TPlugins&) = delete;
  TPlugins& operator=(const TPlugins&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  // Empty for an index outside the list.
  std::string GetAlias(int index) const;
  std::string GetPath(int index) const;
  // Outside the list, or the present label: nothing. Otherwise the label is replaced (control
  // characters blanked, quotes made single, cut at 256 bytes) and OnChange fires.
  void SetAlias(int index, const std::string& text);
  // Starts the program at the index with the single argument "Qx" (no shell), then pauses
  // kPluginStartPauseMs while messages run (the pause hook, when set, instead). A program that
  // cannot be started is logged; the pause happens anyway. Outside the list: nothing.
  void Launch(int index);
  // Waits until every plug-in started so far has ended (tests; the program never blocks on them).
  void WaitForPlugins();
  // The started programs still running (ended ones are reaped).
  int RunningCount();

  // The labels changed; the main window refreshes its plug-in keys and editor.
  std::function<void()> OnChange;
  // Replaces the pause after a start (tests on a loop of their own).
  std::function<void(int ms)> Pause;

  // The aliases file's path (it may not exist).
  static std::string AliasesFilePath();
  // The default label and the aliases file's key of a program: its file name without extension.
  static std::string DefaultAlias(const std::string& path);

private:
  void Load();
  void SaveAliases() const;
  void ReapEnded();
  void StopReapTimer();

  std::vector<TPluginItem> items_;
  // Started plug-ins not yet reaped, and the loop timer that reaps them while any runs.
  std::vector<platform::ChildProcess> children_;
  platform::TimerId reapTimer_ = 0;
  platform::EventLoop* reapLoop_ = nullptr;
};

}  // namespace orbel
