/*
 * Wraps zlib's crc32_z, which takes a size_t length, unlike crc32.
 */
#include "Crc32.h"
#include <zlib.h>

namespace rarpack {

uint32_t Crc32(const void *data, std::size_t size, uint32_t crc)
{
    return uint32_t(crc32_z(crc, static_cast<const Bytef *>(data), size));
}

} // namespace rarpack
