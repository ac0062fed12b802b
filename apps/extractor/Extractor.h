#pragma once
#include <string>
#include <vector>

// Exit codes, as UnRAR gives them.
enum ExitCode : int {
    Success = 0,
    FatalError = 2,   // unreadable or damaged archive, or an entry refused as unsafe
    CrcError = 3,     // contents that do not match their recorded checksum
    WriteError = 5,
    OpenError = 6,    // the archive cannot be opened
    UsageError = 7,   // a command line other than the one form accepted
    CreateError = 9,  // a folder or file cannot be created
    NoFiles = 10,     // the archive holds no entry
};

// Unpacks every entry of the archive into dest with its folders, overwriting what exists. Stops at
// the first failure; what was written until then stays.
int Extract(const std::string &archive, const std::string &dest);

// "x -o+ -inul ARCHIVE DEST", exactly; anything else is a usage error.
int RunCommandLine(const std::vector<std::string> &args);
