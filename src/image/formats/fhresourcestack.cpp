#include "fhresourcestack.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>
#include <numeric>
#include <vector>

void runCodecJobs(int count, const std::function<void(int)> &job, FhProgressSPtr progress, std::atomic<bool> *cancel,
                  int valueOffset)
{
    if (count <= 0)
        return;
    std::vector<int> indices(static_cast<size_t>(count));
    std::iota(indices.begin(), indices.end(), 0);
    QSemaphore finished;
    auto run = [&](int index) {
        job(index);
        finished.release();
    };

    QThreadPool *pool = QThreadPool::globalInstance();
    if (pool->contains(QThread::currentThread())) {
        // A pool thread waiting for jobs queued behind it could wait forever:
        // take part in the work instead.
        QtConcurrent::blockingMap(pool, indices, run);
        if (progress)
            progress->setValue(valueOffset + count);
        return;
    }

    QFuture<void> future = QtConcurrent::map(pool, indices, run);
    int done = 0;
    while (done < count) {
        // Wakes at every finished job, at the latest after 20 ms.
        if (finished.tryAcquire(1, 20)) {
            ++done;
            while (done < count && finished.tryAcquire(1))
                ++done;
        }
        QCoreApplication::processEvents();
        if (progress) {
            progress->setValue(valueOffset + done);
            if (cancel && progress->isCanceled())
                cancel->store(true);
        }
    }
    future.waitForFinished();
}

namespace FhCodecTexts {

QString readCancelled()
{
    return QCoreApplication::translate("FhImageReader", "Reading the image was cancelled.");
}

QString writeCancelled()
{
    return QCoreApplication::translate("FhImageReader", "Saving the image was cancelled.");
}

} // namespace FhCodecTexts
