// Temporary files the game and quorl-tool leave behind when they are killed, and the start-up
// sweep that finishes or removes them. Only names of our own making are touched, and a tool's
// files only once the process that made them has ended.
#pragma once

#include "game/file_names.h"

#include <string>
#include <string_view>

namespace quorl {

// The prefix of quorl-tool's temporary names; the process number follows it, so a sweep can
// tell a live tool's files from a dead one's.
inline constexpr std::string_view TOOL_TEMP_PREFIX = "quorl-tool-";

// "<folder>/.quorl-tool-<pid>-XXXXXX.svt" made with a unique name (the file exists, empty);
// a tool saves through it instead of the game's own temporary save file. Empty on failure.
std::string MakeToolSaveTemp(const std::string& folder);
// True when `name` is a temporary name of quorl-tool (".quorl-tool-<pid>-..." or
// "quorl-tool-<pid>..."), and its process has ended.
bool IsDeadToolTemp(std::string_view name);

// In `folder`: every save temporary of a quorl-tool that has ended is finished (a whole tail
// journal is written into its saved game, as after a crash of the game) and removed.
void SweepToolSaveTemps(const std::string& folder);

// At start-up, when no other instance of the game runs on this home: a save cut short is
// finished or dropped ("quorl.svt" and the tools' save temporaries), and what interrupted
// installs, settings and auto-save copies, the picture streams and downloads left behind is
// removed, with the temporary files and folders of quorl-tools that have ended.
void SweepLeftovers(const FILE_NAMES& fn);

} // namespace quorl
