#pragma once
// SkinWindowView: how the skin editor's canvas shows the skin: zoom, canvas
// size, preview state, snapping, off-canvas elements, background colour,
// and the hidden and detached panes with their Tab order.

#include <QCoreApplication>

class DialogSkin2;

class SkinWindowView
{
    // The window's texts keep its translation context.
    Q_DECLARE_TR_FUNCTIONS(DialogSkin2)
public:
    explicit SkinWindowView(DialogSkin2 &window)
        : m_window(window)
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
    void slotCanvasBgColor();
    void slotMaximizeCanvas();
    void slotDetachTree();
    void slotDetachProperties();
    void applyTabOrder();

private:
    DialogSkin2 &m_window;
};
