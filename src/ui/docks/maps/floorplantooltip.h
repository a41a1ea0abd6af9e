#pragma once
// FloorplanTooltip: the Tour Map canvas's own tool-tip window. Over a marker
// it shows the node's title, over the canvas's buttons what they do, over a
// pixelated zoom level why, and over the address search pin its label; the
// pointer's next move hides it shortly after.

#include <QPoint>

class FloorplanWidget;
class QFrame;
class QLabel;

class FloorplanTooltip
{
public:
    explicit FloorplanTooltip(FloorplanWidget &canvas);

    // The canvas asks for a tool tip at the pointer.
    void showAt(QPoint pos);
    void hide();
    // The pointer moved: a shown tip goes half a second later.
    void pointerMoved();
    // Focus left the canvas: the tip goes now.
    void forget();

private:
    FloorplanWidget &m_canvas;
    bool m_shown = false;
    QFrame *m_frame = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_imageLabel = nullptr;
};
