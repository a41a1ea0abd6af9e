#pragma once
// SkinCanvasGestures: what the mouse and keys do on the skin editor's
// canvas: click and rubber-band selection, moving, drawing new elements,
// resizing by handles, panning with Space held, and arrow-key steps.
//
// A drag changes geometry only for feedback; the release puts every
// element back and makes one controller call, so a gesture is one undo
// step. Selection is edited on the document directly (no undo). It keeps
// the state of the gesture under way; the canvas keeps the guide marks
// that snapping sets and painting shows.

#include "skinmodel2.h"

#include <QMap>
#include <QPoint>
#include <QRect>
#include <QRectF>

class QKeyEvent;
class QMouseEvent;
class SkinCanvasSeam;
class SkinEditor2;

class SkinCanvasGestures
{
public:
    // `seam`: what the part may ask of the canvas beyond its public face.
    SkinCanvasGestures(SkinEditor2 &canvas, SkinCanvasSeam &seam)
        : m_canvas(canvas)
        , m_seam(seam)
    {
    }

    void press(QMouseEvent *event);
    void move(QMouseEvent *event);
    void release(QMouseEvent *event);
    void doubleClick(QMouseEvent *event);
    void keyPress(QKeyEvent *event);
    void keyRelease(QKeyEvent *event);

    // The rubber band being dragged, in skin pixels.
    bool bandActive() const { return m_bandActive; }
    QRect bandRect() const { return m_bandRect; }

private:
    void updateBand(const QPoint &point, bool ctrl);
    void selectFromBand(SkinModel2 &document, bool ctrl);
    void click(SkinModel2 &document, const QPoint &point, bool ctrl);
    void takeBackMove(SkinModel2 &document);
    void liveMove(SkinModel2 &document, const QPoint &point, bool ctrl, bool shift);
    void finishMove(SkinModel2 &document, const QPoint &point, bool ctrl, bool shift);
    void create(SkinModel2 &document, const QPoint &point, bool ctrl);
    // Enter with a tool: the element of a click at the centre of the view.
    void createAtCentre(SkinModel2 &document);
    void startResize(SkinModel2 &document);
    void restoreResize(SkinModel2 &document);
    void liveResize(SkinModel2 &document, const QPoint &point, Qt::KeyboardModifiers modifiers);
    void finishResize(SkinModel2 &document);
    void hoverCursor(const QPoint &point);

    SkinEditor2 &m_canvas;
    SkinCanvasSeam &m_seam;
    bool m_bandActive = false;
    QRect m_bandRect;
    bool buttonDown = false;
    bool moving = false;
    bool resizing = false;
    bool skipNextRelease = false;
    bool spaceHeld = false;
    bool panning = false;
    QPoint pressPoint;
    QPoint lastGlobalPos;
    int resizeHandle = -1;
    int resizeDelta[4] = {0, 0, 0, 0};
    QMap<SkinElementSPtr, QPoint> moveOffsets;
    QMap<SkinElementSPtr, QRectF> startRects;
    SkinElementSPtr pressedElement;
    QList<SkinElementSPtr> lastSelection;
    // Raw stored geometry at the press, to put elements back exactly.
    struct StartGeometry {
        double x = 0, y = 0;
        float width = 0, height = 0;
    };
    QMap<SkinElementSPtr, StartGeometry> startGeometry;
};
