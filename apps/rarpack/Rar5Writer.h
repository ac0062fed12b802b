#pragma once
#include "RarWriter.h"

// Writes RAR 5 archives ("Rar!\x1a\x07\x01\x00") whose entries are stored, not compressed: files
// and folders (links are written as files of their target's name).
namespace rarpack {

std::string Pack5(const std::vector<Entry> &entries);
bool PackToFile5(const std::string &path, const std::vector<Entry> &entries);

} // namespace rarpack
