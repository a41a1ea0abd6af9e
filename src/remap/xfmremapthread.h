#pragma once
// One remap worker thread: runs the context's worker loop and holds a
// reference to the context while it does.

#include <QThread>
#include <atomic>
#include <exception>

class XfmRemapContext;

class XfmRemapThread : public QThread
{
    Q_OBJECT
public:
    explicit XfmRemapThread(XfmRemapContext *context, QObject *parent = nullptr);
    ~XfmRemapThread() override;

    bool isWorking() const { return m_running.load(std::memory_order_acquire); }
    // What the worker threw, once it has ended; null when nothing.
    std::exception_ptr error() const { return m_error; }

protected:
    void run() override;

private:
    XfmRemapContext *m_context;
    std::atomic<bool> m_running{true};
    std::exception_ptr m_error;
};
