/*
 * Shares out one level's tiles through an atomic counter and runs the worker threads that draw on
 * it. setLevel must come first, as nextJob works out positions from the bounds it stores. Workers
 * call nextJob until it returns false and report through requeueJob and tileDone, which do nothing
 * useful here but let a subclass track dependencies. waitFinished polls until no worker runs.
 */
#include "fhbuildpyramidtask.h"

#include "fhthreadstart.h"

#include "fhbuildpyramidthread.h"
#include "fhtiledimage.h"

#include <QCoreApplication>

FhBuildPyramidTask::FhBuildPyramidTask(FhTiledImage *image)
    : m_image(image)
{
    const FhTileLevel *l0 = image->level(0);
    int all = 0;
    for (int i = 0; i < image->levelCount(); ++i)
        all += image->level(i)->tileCount();
    m_total = l0 ? all - l0->tileCount() : 0;
}

FhBuildPyramidTask::~FhBuildPyramidTask()
{
    deleteThreads();
}

void FhBuildPyramidTask::deleteThreads()
{
    for (FhBuildPyramidThread *t : std::as_const(m_threads)) {
        t->requestInterruption();
        t->quit();
        // Workers check the interruption flag between jobs, so this lasts until the current tile
        // is finished. Deleting a QThread that still runs would abort the program.
        t->wait();
        t->joined();
        delete t;
    }
    m_threads.clear();
}

// The level and its bounds are plain ints, so change them only while no worker is calling nextJob.
void FhBuildPyramidTask::setLevel(int level)
{
    const FhTileLevel *l = m_image->level(level);
    m_level = level;
    m_maxColumn = l ? l->tilesAcross - 1 : -1;
    m_maxRow = l ? l->tilesDown - 1 : -1;
    m_counter.store(0);
}

bool FhBuildPyramidTask::nextJob(int *level, int *x, int *y)
{
    if (m_maxColumn < 0)
        return false;
    // Each caller gets its own n. With 3 columns and 2 rows, n = 4 gives x = 1, y = 1; n = 6 gives
    // y = 2, past the last row, so the result is false.
    const int n = m_counter.fetch_add(1);
    *x = n % (m_maxColumn + 1);
    *y = n / (m_maxColumn + 1);
    *level = m_level;
    return *y <= m_maxRow;
}

bool FhBuildPyramidTask::requeueJob(int level, int x, int y)
{
    const FhTileLevel *l = m_image->level(level);
    if (!l)
        return false;
    return tileReady(l->firstTile + y * l->tilesAcross + x);
}

// False means nothing was queued, so the worker reduces the tile at once instead of postponing it.
bool FhBuildPyramidTask::tileReady(int)
{
    return false;
}

void FhBuildPyramidTask::cancelAll()
{
    m_counter.store((m_maxRow + 1) * (m_maxColumn + 1));
}

void FhBuildPyramidTask::createThreads(int count)
{
    for (int i = 0; i < count; ++i)
        m_threads.append(new FhBuildPyramidThread(m_image, this));
}

void FhBuildPyramidTask::startAll()
{
    startFrom(0);
}

void FhBuildPyramidTask::startFrom(int first)
{
    for (int i = first; i < int(m_threads.size()); ++i) {
        if (FhThreadStart::start(*m_threads[i]))
            continue;
        // The system refused it: it and those after it go, and the jobs
        // are the others' (or the caller's, when none started).
        while (int(m_threads.size()) > i)
            delete m_threads.takeLast();
        return;
    }
}

void FhBuildPyramidTask::interruptAll()
{
    for (FhBuildPyramidThread *t : std::as_const(m_threads))
        t->requestInterruption();
}

void FhBuildPyramidTask::startThreads(int count)
{
    const int first = int(m_threads.size());
    createThreads(count);
    startFrom(first);
}

int FhBuildPyramidTask::progressValue()
{
    // Failing nextJob calls advance the counter too, hence the cap.
    return std::min(m_counter.load(), (m_maxRow + 1) * (m_maxColumn + 1));
}

int FhBuildPyramidTask::total() const
{
    return m_total;
}

bool FhBuildPyramidTask::tileDone(int)
{
    return false;
}

bool FhBuildPyramidTask::anyThreadRunning()
{
    bool running = false;
    for (FhBuildPyramidThread *t : std::as_const(m_threads)) {
        t->wait(QDeadlineTimer(1));
        if (t->isRunning())
            running = true;
        else
            t->joined();
    }
    return running;
}

void FhBuildPyramidTask::waitFinished(FhProgressSPtr progress)
{
    if (progress) {
        progress->setMaximum(total());
        progress->setLabel(QCoreApplication::translate("FhImage", "Calculating image pyramid"));
    }
    bool running = true;
    while (running) {
        if (progress) {
            progress->setValue(progressValue());
            if (progress->isCanceled())
                m_image->setInvalid(true);
        }
        // A cancelled progress and a worker that threw both show up as an invalid image. The loop
        // still goes on until the workers have stopped.
        if (!m_image->isValid())
            cancelAll();
        running = anyThreadRunning();
        m_image->trimTileCache();
    }
}

int FhBuildPyramidTask::streamingThreadCount(int idealThreads)
{
    // Rounds up and stays above zero: 8 and 7 both give 4, 0 and 1 both give 1.
    return (std::max(1, idealThreads) + 1) / 2;
}
