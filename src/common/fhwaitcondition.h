#pragma once
// FhWaitCondition::wait: QWaitCondition::wait() as ThreadSanitizer sees it.
// Qt as packaged unlocks and relocks the mutex inside wait(), where the
// annotations of qmutex.h are not compiled in: TSan would count the mutex
// as held all through the wait, take the waker's lock for a double lock and
// miss the order the mutex gives. Under TSan the hand-back and the relock
// are announced here instead; otherwise this is the plain call.

#include <QMutex>
#include <QWaitCondition>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace FhWaitCondition {

inline bool wait(QWaitCondition &condition, QMutex *mutex, unsigned long ms)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_mutex_pre_unlock(mutex, 0);
    __tsan_mutex_post_unlock(mutex, 0);
    const bool woken = condition.wait(mutex, ms);
    __tsan_mutex_pre_lock(mutex, 0);
    __tsan_mutex_post_lock(mutex, 0, 0);
    return woken;
#else
    return condition.wait(mutex, ms);
#endif
}

} // namespace FhWaitCondition
