#pragma once
// FhLoadThread: one worker of a project's load queue: reads the pixels of
// the queued nodes, assembles or splits their images, paints their patches
// and announces the result; when idle it runs the queue's change checks.
// Owned by its FhLoadThreadWork, which it does not own.

#include "fhnodeloadsnapshot.h"
#include "fhpanoramanode.h"

#include <QThread>

class FhLoadThreadWork;

class FhLoadThread : public QThread
{
public:
    explicit FhLoadThread(FhLoadThreadWork *work);
    ~FhLoadThread() override;

    bool autoReload() const { return m_autoReload; }
    // Read and written only under the queue's mutex.
    FhPanoramaNodeSPtr currentNode;

    // Reads the pixels of one node; the result code of the load.
    static int loadPixels(FhLoadThreadWork *work, const FhPanoramaNodeSPtr &node,
                          const FhNodeLoadSnapshot &snapshot);

protected:
    void run() override;

private:
    FhLoadThreadWork *m_work;
    bool m_autoReload = true;
};
