#pragma once
// GlPanoLoadWorker: the viewer's tile loader thread. It brings tiles that the
// viewer wants but that are swapped out (state 4) back into memory, at most
// one per face per pass, so the GUI thread never waits on the swap file. It
// only reads the face caches (under their mutexes) and never holds one while
// reading a tile. The viewer owns it and stops it before it goes.

#include <QPointer>
#include <QThread>
#include <atomic>

class GlPanoViewer;

class GlPanoLoadWorker : public QThread
{
    Q_OBJECT
public:
    explicit GlPanoLoadWorker(GlPanoViewer *viewer);

    QPointer<GlPanoViewer> viewer;
    std::atomic<bool> stop{false};

protected:
    void run() override;
};
