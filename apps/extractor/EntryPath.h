#pragma once
#include <string>

// Checks on the names an archive carries, before anything is written for them.
namespace EntryPath {

// True for a name that stays inside the target: relative, no drive, no ".." step.
// Both '/' and '\' count as separators, as the archives come from Windows.
bool IsSafeName(const std::string &name);

// True for a name that, once "." steps and slashes are dropped, is the target folder itself.
bool IsTargetItself(const std::string &name);

// True for a link target that, read from the folder of the link named linkName, stays inside the
// target: relative, and its ".." steps only lead (so "a/.." through a link cannot climb).
bool IsSafeLinkTarget(const std::string &linkName, const std::string &target);

} // namespace EntryPath
