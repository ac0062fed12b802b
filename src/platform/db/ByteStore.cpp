#include "ByteStore.h"
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace Db {
namespace {

constexpr size_t kFirstCapacity = size_t(64) << 10;
constexpr size_t kLargeCapacity = size_t(2) << 20; // huge pages and keeping pages pay off from here

// The pages of the last large store this thread released.
struct Spare {
    char *data = nullptr;
    size_t capacity = 0;
    ~Spare()
    {
        if (data)
            munmap(data, capacity);
    }
};
// Per thread, so that keeping and reusing the pages takes no lock.
thread_local Spare t_spare;

} // namespace

ByteStore::~ByteStore()
{
    if (!m_data)
        return;
    // Mappings under 2 MiB, or smaller than the spare, are released at once; otherwise this one
    // replaces the spare.
    if (m_capacity < kLargeCapacity || m_capacity < t_spare.capacity) {
        munmap(m_data, m_capacity);
        return;
    }
    if (t_spare.data)
        munmap(t_spare.data, t_spare.capacity);
    madvise(m_data, m_capacity, MADV_FREE); // the system may take the pages back; their content is not needed
    t_spare.data = m_data;
    t_spare.capacity = m_capacity;
}

void ByteStore::append(const char *data, size_t size)
{
    if (m_size + size > m_capacity) {
        void *p = MAP_FAILED;
        size_t cap = m_capacity;
        if (!m_data && t_spare.data) {
            p = t_spare.data;
            cap = t_spare.capacity;
            // Cleared at once so that the pages have a single owner.
            t_spare = {};
        }
        if (cap < m_size + size) {
            if (cap == 0)
                cap = kFirstCapacity;
            const size_t old = cap;
            // From 65536, a need of 200000 bytes goes through 131072 to 262144.
            while (cap < m_size + size)
                cap *= 2;
            const bool grow = p != MAP_FAILED || m_data;
            // mremap keeps the content but may move it, so a pointer from constData can become
            // invalid with the next append.
            p = grow ? mremap(p != MAP_FAILED ? p : m_data, p != MAP_FAILED ? old : m_capacity, cap, MREMAP_MAYMOVE)
                     : mmap(nullptr, cap, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED)
                throw std::bad_alloc();
            if (cap >= kLargeCapacity)
                madvise(p, cap, MADV_HUGEPAGE);
        }
        m_data = static_cast<char *>(p);
        m_capacity = cap;
    }
    std::memcpy(m_data + m_size, data, size);
    m_size += size;
}

} // namespace Db
