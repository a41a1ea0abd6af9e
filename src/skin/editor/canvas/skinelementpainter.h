#pragma once
// SkinElementPainter: the editing picture of every element kind on the
// skin editor's canvas, one painter per kind, at the canvas's preview state.
// The canvas draws each element's marks and walks the tree; this draws what
// the element shows. While it paints a scroll area's clipped content it
// says so, and the canvas then draws that scroll area's children.

#include "skinmodel2.h"

#include <QPoint>
#include <QString>

class QImage;
class QPainter;
class SkinCanvasSeam;
class SkinEditor2;
class SkinElementAbstractRectangle;

class SkinElementPainter
{
public:
    // `seam`: what the part may ask of the canvas beyond its public face.
    SkinElementPainter(SkinEditor2 &canvas, SkinCanvasSeam &seam)
        : m_canvas(canvas)
        , m_seam(seam)
    {
    }

    // What the element shows, without its children (but a scroll area's,
    // clipped, and a marker's copies).
    void paintContent(QPainter &painter, const SkinElementSPtr &element, bool showSelection, const QPoint &offset,
                      bool markerCopy);
    void paintTimer(QPainter &painter, const SkinElementSPtr &element, const QPoint &offset);
    bool paintingScrollareaContent() const { return m_paintingScrollareaContent; }

    // The picture a placeholder element kind is drawn with; empty for others.
    static QString placeholderPicture(const SkinElement &element);

private:
    void paintImage(QPainter &painter, const SkinElement &element, const QImage &image, const QPoint &offset);
    void paintButton(QPainter &painter, const SkinElement &element, const QPoint &offset);
    void paintSvg(QPainter &painter, const SkinElement &element, const QPoint &offset);
    void paintRectangle(QPainter &painter, const SkinElementAbstractRectangle &element, const QPoint &offset);
    void paintRectangleBody(QPainter &painter, const SkinElementAbstractRectangle &element, const QPoint &offset);
    void paintPlaceholderRectangle(QPainter &painter, const SkinElementAbstractRectangle &element,
                                   const QPoint &offset);
    void setPlaceholderBrush(QPainter &painter, const QString &picture, const SkinElement &element,
                             const QPoint &offset);
    void paintCode(QPainter &painter, const SkinElement &element, const QPoint &offset);
    void paintVideo(QPainter &painter, const SkinElement &element, const QPoint &offset);
    void paintLottie(QPainter &painter, const SkinElement &element, const QPoint &offset);
    void paintContainer(QPainter &painter, const SkinElement &element, const QPoint &offset);
    void paintCloner(QPainter &painter, const SkinElement &element, const QPoint &offset);
    void paintHotspot(QPainter &painter, const SkinElement &element, const QPoint &offset);
    void paintMarker(QPainter &painter, const SkinElementSPtr &element, bool showSelection, const QPoint &offset,
                     bool markerCopy);
    void paintSeekbar(QPainter &painter, const SkinElementAbstractRectangle &element, const QPoint &offset);
    void paintScrollarea(QPainter &painter, const SkinElementSPtr &element, bool showSelection,
                         const QPoint &offset);
    void paintScrollareaBorder(QPainter &painter, const SkinElementAbstractRectangle &element,
                               const QPoint &offset);
    void paintText(QPainter &painter, const SkinElementAbstractRectangle &element, const QPoint &offset);

    SkinEditor2 &m_canvas;
    SkinCanvasSeam &m_seam;
    bool m_paintingScrollareaContent = false;
};
