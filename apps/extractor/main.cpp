#include "Extractor.h"
#include <clocale>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// The extractor is part of the install that started it: it ends with that process. A parent that
// is already gone before the request took hold shows as another parent.
bool tieToParent()
{
    const pid_t parent = ::getppid();
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
        return false;
    return ::getppid() == parent;
}

} // namespace

// RARerurero.ZQ x -o+ -inul "archive" "dest": prints nothing, the exit code tells the outcome.
int main(int argc, char **argv)
{
    if (!tieToParent())
        return FatalError;
    // Names leave the archive as Unicode; on this system file names are UTF-8 whatever the locale.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    return RunCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}
