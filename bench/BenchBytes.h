#pragma once
#include <QtGlobal>

#include <string>

// Bytes that no step can shortcut (xorshift, so no compressor or cache sees a pattern).
inline std::string RandomBytes(qint64 size, quint64 seed)
{
    std::string s(static_cast<size_t>(size), '\0');
    quint64 x = 0x9E3779B97F4A7C15ull ^ seed;
    auto *words = reinterpret_cast<quint64 *>(s.data());
    for (size_t i = 0; i < s.size() / 8; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        words[i] = x;
    }
    return s;
}
