#pragma once
// FhBuildPyramidThread: a worker of a pyramid build; it takes its task's jobs,
// one destination tile each, and only borrows the image and the task.

#include "fhimagetile.h"

#include <QThread>
#include <atomic>

class FhBuildPyramidTask;
class FhTiledImage;

class FhBuildPyramidThread : public QThread
{
    Q_OBJECT
public:
    FhBuildPyramidThread(FhTiledImage *image, FhBuildPyramidTask *task);

    // One 2 x 2 reduction of a child tile into its quadrant of a destination
    // tile (quadrant 0..3: top-left, top-right, bottom-left, bottom-right),
    // writing no row of the destination from destinationRows on.
    static void reduceQuadrant(const uchar *child, uchar *destination, int quadrant, int bytesPerChannel,
                               int destinationRows = FhImageTile::Edge);

    // Takes the task's jobs until none is left (run's loop, also on another thread).
    void processJobs();
    // One tile of `level` from its children; the task hears it is done.
    // Safe on several threads at once for different tiles.
    void processJob(int level, int x, int y);

    // Once the thread has been waited for: everything run() wrote is seen
    // by the caller. QThread::wait() orders it too, but inside Qt, where
    // ThreadSanitizer does not look.
    void joined() const { (void)m_ran.load(std::memory_order_acquire); }

protected:
    void run() override;

private:
    FhTiledImage *m_image;
    FhBuildPyramidTask *m_task;
    std::atomic<bool> m_ran{false};
};
