#pragma once
// While one lives, no thread of the process can start: every new thread asks
// for a stack larger than the address space, as a process at its thread
// limit would fail. (Running as root, a process-count limit is not kept.)

#include <pthread.h>

#include <cstddef>

namespace FhTest {

class NoNewThreads
{
public:
    NoNewThreads()
    {
        m_saved = pthread_getattr_default_np(&m_old) == 0;
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        pthread_attr_setstacksize(&huge, std::size_t(1) << 47);
        m_set = m_saved && pthread_setattr_default_np(&huge) == 0;
        pthread_attr_destroy(&huge);
    }
    ~NoNewThreads()
    {
        if (m_set)
            pthread_setattr_default_np(&m_old);
        if (m_saved)
            pthread_attr_destroy(&m_old);
    }
    NoNewThreads(const NoNewThreads &) = delete;
    NoNewThreads &operator=(const NoNewThreads &) = delete;

    // False where the platform let no default be set: the caller skips.
    bool active() const { return m_set; }

private:
    pthread_attr_t m_old;
    bool m_saved = false;
    bool m_set = false;
};

} // namespace FhTest
