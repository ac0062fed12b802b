#pragma once
#include <cstdint>
#include <string>

// Gives each header of a RAR 4 or RAR 5 archive whose size still fits a right checksum again, so
// that mutated fields get past the header check to the code behind it.
void Reseal(std::string &archive);

// Writes the bytes to path as the archive of one run, resealed first when reseal is set.
bool WriteArchive(const std::string &path, const uint8_t *data, size_t size, bool reseal);

#ifdef FUZZ_RESEAL
constexpr bool kReseal = true;
#else
constexpr bool kReseal = false;
#endif
