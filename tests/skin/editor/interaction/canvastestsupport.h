#pragma once
// What the canvas gesture tests share: a window opened on a real skin
// file at 100 % zoom, and drags sent to the canvas as the mouse sends
// them (press, several moves with the button held, release).

#include "../window/skinwindowtestsupport.h"
#include "skinelementcontainer.h"

#include <QMouseEvent>
#include <QScrollBar>

namespace CanvasTest {

using namespace SkinWindowTest;

// Skin pixels to canvas widget pixels (zoom 1, no offset).
inline void sendMouse(QWidget *canvas, QEvent::Type type, const QPoint &at, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, const QPoint &global)
{
    QMouseEvent event(type, QPointF(at), QPointF(global), button, buttons, modifiers);
    QApplication::sendEvent(canvas, &event);
}

inline void drag(QWidget *canvas, const QPoint &from, const QPoint &to,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton,
                 int steps = 4)
{
    const QPoint globalOrigin = canvas->mapToGlobal(QPoint(0, 0));
    sendMouse(canvas, QEvent::MouseButtonPress, from, button, button, modifiers, globalOrigin + from);
    for (int i = 1; i <= steps; ++i) {
        const QPoint p = from + (to - from) * i / steps;
        sendMouse(canvas, QEvent::MouseMove, p, Qt::NoButton, button, modifiers, globalOrigin + p);
    }
    sendMouse(canvas, QEvent::MouseButtonRelease, to, button, Qt::NoButton, modifiers, globalOrigin + to);
}

// A drag whose press carries no modifier and whose moves and release
// carry `modifiers` (Ctrl pressed after the press changes snapping, not
// the kind of gesture).
inline void dragThenHold(QWidget *canvas, const QPoint &from, const QPoint &to, Qt::KeyboardModifiers modifiers)
{
    const QPoint globalOrigin = canvas->mapToGlobal(QPoint(0, 0));
    sendMouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
              globalOrigin + from);
    for (int i = 1; i <= 4; ++i) {
        const QPoint p = from + (to - from) * i / 4;
        sendMouse(canvas, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, modifiers, globalOrigin + p);
    }
    sendMouse(canvas, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers, globalOrigin + to);
}

// A double click as the system delivers it.
inline void doubleClick(QWidget *canvas, const QPoint &at)
{
    const QPoint g = canvas->mapToGlobal(at);
    sendMouse(canvas, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, g);
    sendMouse(canvas, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, g);
    sendMouse(canvas, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, g);
    sendMouse(canvas, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, g);
    sendMouse(canvas, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, g);
}

// Chooses a tool through the window's tool palette action.
inline void chooseTool(DialogSkin2 *w, SkinEditorTools::ElementTool tool)
{
    for (int i = 0; i < w->commands().toolActions.size(); ++i) {
        if (DialogSkin2::toolOfAction(i) == tool)
            w->commands().toolActions.at(i)->trigger();
    }
    QCOMPARE(w->views().canvas->currentTool, tool);
}

// The press and the moves of a drag, leaving the button down.
inline void dragHeld(QWidget *canvas, const QPoint &from, const QPoint &to,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPoint globalOrigin = canvas->mapToGlobal(QPoint(0, 0));
    sendMouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers, globalOrigin + from);
    for (int i = 1; i <= 4; ++i) {
        const QPoint p = from + (to - from) * i / 4;
        sendMouse(canvas, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, modifiers, globalOrigin + p);
    }
}

inline void release(QWidget *canvas, const QPoint &at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    sendMouse(canvas, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers,
              canvas->mapToGlobal(at));
}

inline void click(QWidget *canvas, const QPoint &at, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  Qt::MouseButton button = Qt::LeftButton)
{
    drag(canvas, at, at, modifiers, button, 0);
}

// A skin laid out for the gestures: "red" 100 x 50 at (40, 60), "blue"
// 80 x 40 at (300, 300), both without border, a container "box" with a text "label", written by
// the skin writer; grid 10.
inline void writeGestureSkin(const QString &path, int width = 640, int height = 480)
{
    SkinModel2SPtr doc = SkinDocTest::newDocument();
    doc->setSize(width, height);
    doc->grid = 10;
    // Without borders, so that the outer rectangle is the element's size.
    SkinDocTest::add<SkinElementRectangle>(doc->root, SkinKind::Rectangle, QStringLiteral("red"), 40, 60, 100, 50)
        ->borderWidth = 0;
    SkinDocTest::add<SkinElementRectangle>(doc->root, SkinKind::Rectangle, QStringLiteral("blue"), 300, 300, 80, 40)
        ->borderWidth = 0;
    auto box = SkinDocTest::add<SkinElementContainer>(doc->root, SkinKind::Container, QStringLiteral("box"), 400, 40,
                                                      200, 150);
    SkinDocTest::add<SkinElementText>(box, SkinKind::Text, QStringLiteral("label"), 20, 20, 100, 30);
    QCOMPARE(doc->save(path, true), 0);
}

inline SkinElementSPtr element(DialogSkin2 *w, const QString &id)
{
    return w->views().skinModel->root->findById(id, false);
}

inline QRect geometry(const SkinElementSPtr &e)
{
    return QRect(int(e->pixelX()), int(e->pixelY()), int(e->pixelWidth()), int(e->pixelHeight()));
}

inline QStringList selectedIds(DialogSkin2 *w)
{
    QStringList ids;
    for (const SkinElementSPtr &e : w->views().skinModel->selectedElements)
        ids << e->id;
    return ids;
}

// Opens the file in the shown window at 100 % with snapping as asked.
inline void openAt100(DialogSkin2 *w, const QString &file, bool grid, bool guides)
{
    QVERIFY(w->loadSkin(file, QString(), false));
    w->commands().zoom100Act->trigger();
    QCOMPARE(w->views().canvas->zoomFactor, 1.0);
    if (w->commands().snapGridAct->isChecked() != grid)
        w->commands().snapGridAct->trigger();
    if (w->commands().snapGuidesAct->isChecked() != guides)
        w->commands().snapGuidesAct->trigger();
    QCOMPARE(w->views().canvas->snapToGrid, grid);
    QCOMPARE(w->views().canvas->snapToGuides, guides);
    QCOMPARE(w->views().canvas->gridSize, 10);
    QCOMPARE(w->views().undoStack->count(), 0);
}

} // namespace CanvasTest
