#pragma once
#include <QtGlobal>
#include <cstddef>

namespace Db {

// A growing byte buffer in pages of its own, for the texts and pictures of a row set.
// Fresh memory costs more than copying into it, so the pages of the last large store a thread
// released are kept (marked free for the system to take back under pressure) for the next one.
class ByteStore {
public:
    ByteStore() = default;
    ~ByteStore();
    ByteStore(const ByteStore &) = delete;
    ByteStore &operator=(const ByteStore &) = delete;
    qsizetype size() const { return qsizetype(m_size); }
    const char *constData() const { return m_data; }
    void append(const char *data, size_t size);

private:
    char *m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

} // namespace Db
