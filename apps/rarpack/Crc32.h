#pragma once
#include <cstddef>
#include <cstdint>

namespace rarpack {

// The CRC-32 that RAR records (zlib's); pass the previous value to continue.
uint32_t Crc32(const void *data, std::size_t size, uint32_t crc = 0);

} // namespace rarpack
