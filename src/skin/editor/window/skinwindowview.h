#pragma once
// SkinWindowView: how the skin editor's canvas shows the skin: zoom, canvas
// size, preview state, snapping, off-canvas elements, background colour,
// and the hidden and detached panes with their Tab order.

#include <QCoreApplication>

class DialogSkin2;
class QObject;
struct SkinWindowPanes;

class SkinWindowView
{
    // The window's texts keep its translation context.
    Q_DECLARE_TR_FUNCTIONS(DialogSkin2)
public:
    SkinWindowView(DialogSkin2 &window, SkinWindowPanes &panes)
        : m_window(window)
        , m_panes(panes)
    {
    }

    void slotZoomIn();
    void slotZoomOut();
    void slotZoom100();
    void slotZoomFit();
    void slotZoomChanged(int index);
    void setCanvasSize(int width, int height);
    void slotStateNormal();
    void slotStateMouseOver();
    void slotStateSelected();
    void slotSnapping();
    void slotShowOffCanvasElements();
    void slotToggleSoloMode(bool v);
    // `from`: the background action that asked.
    void slotCanvasBgColor(const QObject *from);
    // `from`: the toggle that asked (properties only, or both panes).
    void slotMaximizeCanvas(const QObject *from);
    void slotDetachTree();
    void slotDetachProperties();
    void applyTabOrder();

private:
    DialogSkin2 &m_window;
    SkinWindowPanes &m_panes;
};
