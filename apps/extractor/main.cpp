#include "Extractor.h"
#include <clocale>

// RARerurero.ZQ x -o+ -inul "archive" "dest": prints nothing, the exit code tells the outcome.
int main(int argc, char **argv)
{
    // Names leave the archive as Unicode; on this system file names are UTF-8 whatever the locale.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    return RunCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}
