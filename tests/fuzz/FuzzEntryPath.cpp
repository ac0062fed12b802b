// libFuzzer entry: the name checks, against what the names mean once steps are resolved.
#include "extractor/EntryPath.h"
#include <string>
#include <vector>

namespace {

// Resolves a/b/../c the way the file system does when no step is a link; false when it climbs
// above the start.
bool staysInside(const std::vector<std::string> &from, const std::string &path)
{
    // Works as a stack of open folders. Starting from {a}, "../x" pops a and pushes x, which is
    // fine; starting from nothing, the same path fails at its first step.
    std::vector<std::string> at = from;
    std::string cur;
    auto step = [&](const std::string &s) {
        if (s.empty() || s == ".")
            return true;
        if (s == "..") {
            if (at.empty())
                return false;
            at.pop_back();
            return true;
        }
        at.push_back(s);
        return true;
    };
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!step(cur))
                return false;
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    // The last step has no separator behind it: in "a/../.." the second climb is seen only here.
    return step(cur);
}

// Gives the steps before the last separator, so "lib/cur" yields {lib}. What remains in cur is the
// entry's own name and is dropped, because a link target is resolved from the folder holding the
// link.
std::vector<std::string> folderOf(const std::string &name)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : name) {
        if (c == '/' || c == '\\') {
            if (!cur.empty() && cur != ".")
                out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string all(reinterpret_cast<const char *>(data), size);
    // The input "a/b\n../c" tests the name a/b with the link target ../c. Without a newline the
    // target is empty and the link check is skipped.
    const size_t cut = all.find('\n');
    const std::string name = all.substr(0, cut);
    const std::string target = cut == std::string::npos ? std::string() : all.substr(cut + 1);
    if (EntryPath::IsSafeName(name)) {
        if (name[0] == '/' || name[0] == '\\' || !staysInside({}, name))
            __builtin_trap();
        // An accepted name such as "./." has no step of its own, so IsTargetItself has to
        // recognise it.
        if (!EntryPath::IsTargetItself(name) && name.find_first_not_of("/\\.") == std::string::npos
            && name.find("..") == std::string::npos)
            __builtin_trap();
        if (!target.empty() && EntryPath::IsSafeLinkTarget(name, target)) {
            if (target[0] == '/' || target[0] == '\\' || !staysInside(folderOf(name), target))
                __builtin_trap();
        }
    }
    return 0;
}
