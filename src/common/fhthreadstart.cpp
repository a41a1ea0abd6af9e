#include "fhthreadstart.h"

#include "fhprogressstop.h"

#include <QCoreApplication>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {
std::atomic<bool> g_anyRefused{false};
} // namespace

QString FhThreadStart::refusedText(int error)
{
    return QCoreApplication::translate("FhThreadStart",
                                       "a thread could not be started (%1): the process is at its limit of threads "
                                       "or memory")
        .arg(QString::fromLocal8Bit(std::strerror(error)));
}

void FhThreadStart::refused(int error)
{
    g_anyRefused.store(true);
    fhNoteLack(refusedText(error));
}

bool FhThreadStart::anyRefused()
{
    return g_anyRefused.load();
}

bool FhThreadStart::start(QThread &thread, QThread::Priority priority)
{
    thread.start(priority);
    // A thread the system refused is neither running nor finished (one that
    // ran already is finished); QThread keeps the system's code to itself,
    // and pthread_create refuses for want of resources with EAGAIN.
    if (thread.isRunning() || thread.isFinished())
        return true;
    refused(EAGAIN);
    return false;
}
