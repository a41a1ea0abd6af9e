#pragma once
// FloorplanTooltip: the Tour Map canvas's own tool-tip window. Over a marker
// it shows the node's title, over the canvas's buttons what they do, over a
// pixelated zoom level why, and over the address search pin its label; the
// pointer's next move hides it shortly after.

#include <QPoint>

class FloorplanCanvasSeam;
class FloorplanWidget;
class QFrame;
class QLabel;

class FloorplanTooltip
{
public:
    // The canvas's public face, and what the canvas lets its parts change.
    FloorplanTooltip(FloorplanWidget &canvas, FloorplanCanvasSeam &seam);

    // The canvas asks for a tool tip at the pointer.
    void showAt(QPoint pos);
    void hide();
    // The pointer moved: a shown tip goes half a second later.
    void pointerMoved();
    // Focus left the canvas: the tip goes now.
    void forget();

private:
    FloorplanWidget &m_canvas;
    FloorplanCanvasSeam &m_seam;
    bool m_shown = false;
    QFrame *m_frame = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_imageLabel = nullptr;
};
