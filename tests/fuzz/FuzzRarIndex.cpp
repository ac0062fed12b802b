// libFuzzer entry: the extractor's own reader of RAR 4 and RAR 5 headers, on any bytes.
#include "extractor/RarIndex.h"
#include "Reseal.h"
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::string path = "/dev/shm/fuzz-rarindex-" + std::to_string(::getpid()) + ".rar";
    if (!WriteArchive(path, data, size, kReseal))
        return 0;
    const RarIndex index = RarIndex::Read(path);
    // A chain that reaches its end block points only inside the archive; a broken one is refused
    // whatever it recorded.
    for (const RarIndex::File &file : index.files) {
        if (index.complete
            && (file.dataOffset > size || file.packedSize > size - file.dataOffset || file.offset >= size))
            __builtin_trap();
    }
    return 0;
}
