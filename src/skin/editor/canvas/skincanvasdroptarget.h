#pragma once
// SkinCanvasDropTarget: what the skin editor's canvas takes by drag and
// drop: image, video, SVG, sound, Lottie, skin and component files, image
// data, tour nodes and the components toolbox's items. Files become
// elements through the controller; skins, components, nodes, icons and
// animations go to the window by the canvas's signals.

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class SkinCanvasSeam;
class SkinEditor2;

class SkinCanvasDropTarget
{
public:
    // `seam`: what the part may ask of the canvas beyond its public face.
    SkinCanvasDropTarget(SkinEditor2 &canvas, SkinCanvasSeam &seam)
        : m_canvas(canvas)
        , m_seam(seam)
    {
    }

    void dragEnter(QDragEnterEvent *event);
    void dragMove(QDragMoveEvent *event);
    void drop(QDropEvent *event);

private:
    SkinEditor2 &m_canvas;
    SkinCanvasSeam &m_seam;
};
