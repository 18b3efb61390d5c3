#include "app/keys/plugins.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "app/editors/editor_frame.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/waits/waits.h"

namespace orbel {
namespace plugins {
namespace {

namespace fs = std::filesystem;

constexpr auto kReapPeriod = std::chrono::seconds(1);

// A name the aliases file can key and a user can read on a key: no INI syntax, no blanks or
// control characters, not hidden, not the aliases file itself.
bool KeyableName(const std::string& name) {
  if (name.empty() || name.front() == '.' || name == kPluginAliasesFile) return false;
  return std::none_of(name.begin(), name.end(), [](char ch) {
    const auto u = static_cast<unsigned char>(ch);
    return u <= 0x20 || u == 0x7f || ch == '=' || ch == '[' || ch == ']' || ch == ';' || ch == '"';
  });
}

// A regular file (after its links) that this user may run, whose target stays in the data root.
bool RunnableInsideRoot(const fs::directory_entry& entry, const std::string& name) {
  std::error_code ec;
  if (!entry.is_regular_file(ec) || ec) return false;
  if (!ResolveOutsideFilePath(DataFolder::Plugins, name, "", false)) return false;
  return ::access(entry.path().c_str(), X_OK) == 0;
}

// The label as the aliases file keeps it: quoted, so blanks and semicolons stay; a quote would
// end it early, so it becomes a single one.
std::string StoredLabel(const std::string& text) {
  std::string label = TEditorFrame::CellText(text);
  std::replace(label.begin(), label.end(), '"', '\'');
  return label;
}

}  // namespace
}  // namespace plugins

std::string TPlugins::AliasesFilePath() { return GetDataFolder(DataFolder::Plugins, false) + kPluginAliasesFile; }

std::string TPlugins::DefaultAlias(const std::string& path) {
  return std::filesystem::path(path).filename().replace_extension().string();
}

TPlugins::TPlugins() {
  try {
    Load();
  } catch (const std::exception& e) {
    // No data root: no plug-ins, and the window still starts.
    items_.clear();
    std::fprintf(stderr, "orbel: no plug-ins listed: %s\n", e.what());
  }
}

void TPlugins::Load() {
  namespace fs = std::filesystem;
  const std::string folder = GetDataFolder(DataFolder::Plugins, false);
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  std::vector<std::string> names;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (plugins::KeyableName(name) && plugins::RunnableInsideRoot(*it, name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  if (names.size() > kMaxPlugins) {
    std::fprintf(stderr, "orbel: only the first %zu of %zu plug-ins are listed\n", kMaxPlugins, names.size());
    names.resize(kMaxPlugins);
  }
  std::unique_ptr<TFastIni> aliases;
  try {
    aliases = std::make_unique<TFastIni>(AliasesFilePath());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orbel: plug-in labels not read: %s\n", e.what());
  }
  for (const std::string& name : names) {
    const std::string path = folder + name;
    const std::string key = DefaultAlias(path);
    items_.push_back({aliases ? aliases->ReadString(kPluginAliasesSection, key, key) : key, path});
  }
}

TPlugins::~TPlugins() {
  StopReapTimer();
  ReapEnded();
  try {
    SaveAliases();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orbel: plug-in labels not saved: %s\n", e.what());
  }
}

void TPlugins::SaveAliases() const {
  const std::string path = AliasesFilePath();
  std::error_code ec;
  // Nothing to keep and no file: no folder is made for it.
  if (items_.empty() && !std::filesystem::exists(path, ec)) return;
  TFastIni aliases(path);
  aliases.EraseEverySection(kPluginAliasesSection);
  for (const TPluginItem& item : items_) {
    const std::string key = DefaultAlias(item.Path);
    if (item.Alias != key) aliases.WriteString(kPluginAliasesSection, key, '"' + item.Alias + '"');
  }
  aliases.Save();
}

std::string TPlugins::GetAlias(int index) const {
  return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].Alias : std::string();
}

std::string TPlugins::GetPath(int index) const {
  return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].Path : std::string();
}

void TPlugins::SetAlias(int index, const std::string& text) {
  if (index < 0 || index >= Count()) return;
  std::string label = plugins::StoredLabel(text);
  std::string& alias = items_[static_cast<std::size_t>(index)].Alias;
  if (label == alias) return;
  alias = std::move(label);
  if (OnChange) OnChange();
}

void TPlugins::Launch(int index) {
  if (index < 0 || index >= Count()) return;
  ReapEnded();
  const std::string& path = items_[static_cast<std::size_t>(index)].Path;
  if (auto child = platform::ChildProcess::spawn(path, {path, kPluginArgument}, false)) {
    children_.push_back(std::move(*child));
    if (reapTimer_ == 0 && platform::hasMainLoop()) {
      reapLoop_ = &platform::mainLoop();
      reapTimer_ = reapLoop_->startPeriodic(plugins::kReapPeriod, [this] {
        ReapEnded();
        if (children_.empty()) StopReapTimer();
      });
    }
  } else {
    std::fprintf(stderr, "orbel: the plug-in %s could not be started\n", path.c_str());
  }
  if (Pause) Pause(kPluginStartPauseMs);
  else if (platform::hasMainLoop()) WaitWithMessages(kPluginStartPauseMs);
}

// Only on the loop that runs it, while that loop is still the program's.
void TPlugins::StopReapTimer() {
  if (reapTimer_ != 0 && platform::hasMainLoop() && &platform::mainLoop() == reapLoop_) reapLoop_->stopTimer(reapTimer_);
  reapTimer_ = 0;
  reapLoop_ = nullptr;
}

void TPlugins::ReapEnded() {
  std::erase_if(children_, [](platform::ChildProcess& child) { return !child.running(); });
}

int TPlugins::RunningCount() {
  ReapEnded();
  return static_cast<int>(children_.size());
}

void TPlugins::WaitForPlugins() {
  for (platform::ChildProcess& child : children_) child.wait();
  children_.clear();
}

}  // namespace orbel
