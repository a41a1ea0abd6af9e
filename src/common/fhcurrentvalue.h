#pragma once
// FhCurrentValue: the value of one concern's options that the application
// installs after reading the stored settings (and again when the user changes
// them), for the libraries that take no value of their own from a caller.
// Reads and writes are guarded, since worker threads read it while the
// window installs a changed one.

#include <QMutex>
#include <QMutexLocker>

template <typename T>
class FhCurrentValue
{
public:
    T get() const
    {
        QMutexLocker lock(&m_mutex);
        return m_value;
    }
    void set(const T &value)
    {
        QMutexLocker lock(&m_mutex);
        m_value = value;
    }

private:
    mutable QMutex m_mutex;
    T m_value{};
};
