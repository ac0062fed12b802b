/*
 * Judges names as plain text, without looking at the disk. Each check splits its name at both
 * kinds of slash with steps() and walks the pieces; the two safety checks first turn away empty
 * and absolute names. IsSafeLinkTarget expects a link name that IsSafeName has accepted, since it
 * counts a step as a folder without asking whether it is "..".
 */
#include "EntryPath.h"
#include <vector>

namespace EntryPath {
namespace {

std::vector<std::string> steps(const std::string &path)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    // Pushed even when empty: "a//b/" gives "a", "", "b" and "".
    out.push_back(cur);
    return out;
}

bool isAbsolute(const std::string &path)
{
    if (path.empty())
        return false;
    if (path[0] == '/' || path[0] == '\\')
        return true;
    // "C:" and the like: a drive on Windows, never a plain folder of a package.
    return path.size() >= 2 && path[1] == ':';
}

} // namespace

bool IsSafeName(const std::string &name)
{
    if (name.empty() || isAbsolute(name))
        return false;
    for (const std::string &s : steps(name))
        if (s == "..")
            return false;
    return true;
}

bool IsTargetItself(const std::string &name)
{
    for (const std::string &s : steps(name))
        if (!s.empty() && s != ".")
            return false;
    return true;
}

bool IsSafeLinkTarget(const std::string &linkName, const std::string &target)
{
    if (target.empty() || isAbsolute(target))
        return false;
    int depth = 0; // folders between the target folder and the link
    for (const std::string &s : steps(linkName))
        if (!s.empty() && s != ".")
            ++depth;
    --depth; // the link's own name
    bool climbing = true;
    for (const std::string &s : steps(target)) {
        if (s.empty() || s == ".")
            continue;
        if (s == "..") {
            // For the link "a/b/l" depth starts at 2, so "../../x" passes and "../../../x" fails;
            // "x/.." fails because climbing has ended.
            if (!climbing || --depth < 0)
                return false;
        } else {
            climbing = false;
        }
    }
    return true;
}

} // namespace EntryPath
