#pragma once
// What the canvas's parts (gestures, drops, element pictures) may ask of
// the canvas beyond its public face: the document and the controller it
// holds weakly, making an element the active one, the snapping the
// gestures move by, and clearing the centre marks. The canvas implements
// it privately and hands it to its parts; it holds no state of its own.

#include "skinmodel2.h"

#include <QPoint>
#include <QSharedPointer>

class FhSkinController;

class SkinCanvasSeam
{
public:
    // Null once the window has let go of them.
    virtual SkinModel2SPtr document() const = 0;
    virtual QSharedPointer<FhSkinController> controller() const = 0;
    virtual void makeActive(const SkinElementSPtr &element) = 0;
    // Guides win over the grid; `toggle` (Ctrl) inverts both switches.
    virtual QPoint snapBoth(const QPoint &point, bool toggle) = 0;
    // No centre line is marked (the pointer moved on), and no element is
    // marked as a guide hit (the gesture ended).
    virtual void clearCentreGuides() = 0;
    virtual void clearGuideHits() = 0;

protected:
    ~SkinCanvasSeam() = default;
};
