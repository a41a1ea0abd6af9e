#pragma once
// FhBuildPyramidTask: computes the pyramid levels of a tiled image (each level
// the previous one reduced by 2 x 2 averaging), one destination tile per job,
// on worker threads, handing out the tiles of one level at a time (a complete
// image). The task owns its threads.

#include "fhprogress.h"

#include <QList>
#include <atomic>

class FhTiledImage;
class FhBuildPyramidThread;

class FhBuildPyramidTask
{
public:
    explicit FhBuildPyramidTask(FhTiledImage *image);
    virtual bool nextJob(int *level, int *x, int *y);
    virtual ~FhBuildPyramidTask();
    virtual bool requeueJob(int level, int x, int y);
    virtual bool tileReady(int index);
    virtual void cancelAll();
    virtual void startThreads(int count);
    virtual int progressValue();
    virtual int total() const;
    virtual bool tileDone(int index);
    virtual void waitFinished(FhProgressSPtr progress);

    // Level handed out by nextJob (synchronous builds); resets the counter.
    void setLevel(int level);
    // Creates the threads without starting them; startAll (re)starts them.
    // A thread the system refuses is dropped with those after it: threads()
    // holds the ones that run (empty when none could).
    void createThreads(int count);
    void startAll();
    void interruptAll();
    int currentLevel() const { return m_level; }
    FhTiledImage *image() const { return m_image; }
    const QList<FhBuildPyramidThread *> &threads() const { return m_threads; }
    // Waits 1 ms for each thread; true while any still runs.
    bool anyThreadRunning();
    void deleteThreads();

    // Threads of a build while a file is being read: half of the processor threads.
    static int streamingThreadCount(int idealThreads);

protected:
    std::atomic<int> m_counter{0};
    int m_maxColumn = -1;
    int m_maxRow = -1;
    int m_level = 0;
    int m_total = 0;
    FhTiledImage *m_image;
    QList<FhBuildPyramidThread *> m_threads;
    void startFrom(int first);
};
