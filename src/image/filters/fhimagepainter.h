#pragma once
// Draws a region of a large tiled image into a QPainter at interactive speed:
// picks the pyramid level that matches the zoom, draws the tiles already in
// memory (coarser levels fill in where finer tiles are missing) and loads the
// missing ones on the global thread pool, emitting update() after each load
// so that the owning widget repaints. Holds no image between calls; a
// background load keeps its image alive until it ends, and the painter waits
// for its loads before it goes away.

#include "fhimage.h"

#include <QObject>
#include <QRect>
#include <atomic>

class QPainter;
class FhImageTile;

class FhImagePainter : public QObject
{
    Q_OBJECT
public:
    FhImagePainter();
    ~FhImagePainter() override;

    // Draws source (level-0 pixels) into target (painter coordinates). The
    // threshold is the zoom ratio up to which a finer level is kept (the
    // widget's device pixel ratio).
    void paint(QPainter *painter, FhImageSPtr image, QRect source, QRect target, double threshold);

    // The finest level drawn for a source width shown at a target width.
    static int levelFor(int sourceWidth, int targetWidth, double threshold, int levelCount);
    // A tile may be drawn in these states.
    static bool isTileReady(const FhImageTile *tile);

    int pendingLoads() const { return m_pending.load(); }
    static constexpr int maxPendingLoads = 10;

signals:
    // Emitted from a worker thread after each background load.
    void update();

private:
    std::atomic<int> m_pending{0};
    // Jobs not yet ended (they still emit after the pending count dropped).
    std::atomic<int> m_running{0};
};
