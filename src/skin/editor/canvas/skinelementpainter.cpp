/*
 * Draws the elements of a skin on the editor canvas with QPainter. paintContent picks one paint
 * method from an element's runtime type, and the boxed kinds end in paintRectangleBody, which
 * strokes the border and fills with whatever brush its caller has set. Scroll areas and markers
 * show other elements as well, so they call back into the canvas's paintElement, which makes
 * painting recursive. Elements that cannot run in the editor, such as videos, maps and PDFs, are
 * filled with a tiled picture instead. Positions are pixel coordinates plus an offset, which lets
 * the same element be painted at its own place, inside a scroll area's pixmap or at a marker.
 */
#include "skinelementpainter.h"

#include "fhiconpixmap.h"
#include "fhproject.h"
#include "fhskinimage.h"
#include "skincssfont.h"
#include "skineditor2.h"
#include "skinelementabstractrectangle.h"
#include "skinelementbutton.h"
#include "skinelementcloner.h"
#include "skinelementcode.h"
#include "skinelementcontainer.h"
#include "skinelementexternal.h"
#include "skinelementhotspot.h"
#include "skinelementimage.h"
#include "skinelementlottie.h"
#include "skinelementmap.h"
#include "skinelementmarker.h"
#include "skinelementpdf.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementscrollarea.h"
#include "skinelementseekbar.h"
#include "skinelementsvg.h"
#include "skinelementtext.h"
#include "skinelementtimer.h"
#include "skinelementvideo.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QtMath>

#include <cmath>

namespace {

// The picture of a state decoded for the size the painter shows the element
// at, in device pixels: a screen-sized picture shown as a small button is
// decoded small, and once, while it keeps that size.
QImage stateImage(const QPainter &painter, const SkinElementImage &element, int index)
{
    // An index with no entry yields a null record, and so a null image, which paintImage skips.
    const FhSkinImageSPtr record = element.images.value(index);
    if (!record)
        return QImage();
    // Only the size of the mapped rectangle matters, so it starts at 0,0. For a rotated painter
    // mapRect gives the enclosing box. At a device ratio of 1, an element of 300 by 100 under a
    // scale of 0.25 asks for 75 by 25.
    const QRectF shown = painter.combinedTransform().mapRect(QRectF(0, 0, element.pixelWidth(), element.pixelHeight()));
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Rounding up avoids decoding smaller than shown, and the floor of 1 keeps a collapsed element
    // from asking for an empty size.
    return record->shownImage(QSize(qMax(1, qCeil(shown.width() * ratio)), qMax(1, qCeil(shown.height() * ratio))));
}

// The four corner radii (top-left, top-right, bottom-right, bottom-left)
// before limiting; scroll areas and other non-rectangles have none.
QList<int> cornerRadii(const SkinElementAbstractRectangle &element)
{
    const auto *rect = dynamic_cast<const SkinElementRectangle *>(&element);
    if (!rect)
        return {0, 0, 0, 0};
    QList<int> radii;
    for (int i = 0; i < 4; ++i) {
        // A missing or negative entry falls back to the common radius: with borderRadius 8 and
        // split values 4 and -1, the result is 4, 8, 8, 8.
        const int v = rect->splitBorderRadius ? rect->borderRadiusSplitValues.value(i, -1) : rect->borderRadius;
        radii << (v < 0 ? rect->borderRadius : v);
    }
    return radii;
}

// The side index follows the edge order of paintRectangleBody: 0 top, 1 right, 2 bottom, 3 left. A
// side whose split colour is missing or invalid takes the common border colour.
QColor sideColor(const SkinElementAbstractRectangle &element, int side)
{
    if (!element.splitBorderColor)
        return element.borderColor;
    const QColor c = element.borderColorSplitValues.value(side);
    return c.isValid() ? c : element.borderColor;
}

} // namespace

// Returns an empty string for a type without a picture. A new type that is painted through
// setPlaceholderBrush needs its own case here.
QString SkinElementPainter::placeholderPicture(const SkinElement &element)
{
    if (dynamic_cast<const SkinElementVideo *>(&element))
        return QStringLiteral(":/images/skin_video_bg.png");
    if (dynamic_cast<const SkinElementPdf *>(&element))
        return QStringLiteral(":/images/skin_pdf_bg.png");
    if (dynamic_cast<const SkinElementLottie *>(&element))
        return QStringLiteral(":/images/skin_lottie_bg.png");
    if (const auto *map = dynamic_cast<const SkinElementMap *>(&element))
        return map->isFloorplan ? QStringLiteral(":/images/skin_floorplan_bg.png")
                                : QStringLiteral(":/images/skin_map_bg.png");
    if (dynamic_cast<const SkinElementExternal *>(&element))
        return QStringLiteral(":/images/skin_external_bg.png");
    if (dynamic_cast<const SkinElementCode *>(&element))
        return QStringLiteral(":/images/skin_code_bg.png");
    return QString();
}

// The order of the casts matters, because an object also matches a cast to its base class and the
// first match wins. The button test therefore precedes the image test, and the rectangle test lets
// maps through to their own branch further down. A type that matches no branch draws nothing, and
// paintTimer is not reached from here. Only scroll areas and markers use showSelection, and only
// markers use markerCopy.
void SkinElementPainter::paintContent(QPainter &painter, const SkinElementSPtr &element, bool showSelection,
                               const QPoint &offset, bool markerCopy)
{
    SkinElement *e = element.data();
    // The paint methods change pen and brush freely and mostly leave them changed. This save and
    // the restore at the end keep that from leaking into the next element; early returns inside
    // the methods still come back here.
    painter.save();
    if (dynamic_cast<SkinElementCloner *>(e))
        paintCloner(painter, *e, offset);
    else if (dynamic_cast<SkinElementContainer *>(e))
        paintContainer(painter, *e, offset);
    else if (dynamic_cast<SkinElementButton *>(e))
        paintButton(painter, *e, offset);
    else if (auto *image = dynamic_cast<SkinElementImage *>(e))
        paintImage(painter, *e, stateImage(painter, *image, 0), offset);
    else if (auto *text = dynamic_cast<SkinElementText *>(e))
        paintText(painter, *text, offset);
    else if (auto *external = dynamic_cast<SkinElementExternal *>(e))
        paintPlaceholderRectangle(painter, *external, offset);
    else if (dynamic_cast<SkinElementScrollarea *>(e))
        paintScrollarea(painter, element, showSelection, offset);
    else if (auto *seekbar = dynamic_cast<SkinElementSeekbar *>(e))
        paintSeekbar(painter, *seekbar, offset);
    else if (auto *pdf = dynamic_cast<SkinElementPdf *>(e))
        paintPlaceholderRectangle(painter, *pdf, offset);
    else if (auto *rect = dynamic_cast<SkinElementRectangle *>(e); rect && !dynamic_cast<SkinElementMap *>(e))
        paintRectangle(painter, *rect, offset);
    else if (dynamic_cast<SkinElementSvg *>(e))
        paintSvg(painter, *e, offset);
    else if (dynamic_cast<SkinElementLottie *>(e))
        paintLottie(painter, *e, offset);
    else if (dynamic_cast<SkinElementHotspot *>(e))
        paintHotspot(painter, *e, offset);
    else if (dynamic_cast<SkinElementMarker *>(e))
        paintMarker(painter, element, showSelection, offset, markerCopy);
    else if (auto *map = dynamic_cast<SkinElementMap *>(e))
        paintPlaceholderRectangle(painter, *map, offset);
    else if (dynamic_cast<SkinElementVideo *>(e))
        paintVideo(painter, *e, offset);
    else if (dynamic_cast<SkinElementCode *>(e))
        paintCode(painter, *e, offset);
    painter.restore();
}

void SkinElementPainter::paintImage(QPainter &painter, const SkinElement &element, const QImage &image,
                             const QPoint &offset)
{
    if (image.isNull())
        return;
    // The picture is stretched to this rectangle without keeping its aspect ratio. The size is one
    // less than the element's in each direction: 100 by 50 at 10,20 with no offset becomes a
    // target of 99 by 49 at 10,20.
    const QRect target(int(element.pixelX() + float(offset.x())), int(element.pixelY() + float(offset.y())),
                       int(element.pixelWidth() - 1), int(element.pixelHeight() - 1));
    painter.drawImage(target, image);
}

void SkinElementPainter::paintButton(QPainter &painter, const SkinElement &element, const QPoint &offset)
{
    // The picture list is ordered normal, over, active. Preview state 1 keeps the normal picture
    // if there is no over picture; state 2 tries active, then over, then normal.
    const auto &button = static_cast<const SkinElementImage &>(element);
    QImage image = stateImage(painter, button, 0);
    const QImage over = stateImage(painter, button, 1);
    const QImage active = stateImage(painter, button, 2);
    if (m_canvas.previewState == 1 && !over.isNull())
        image = over;
    else if (m_canvas.previewState == 2)
        image = !active.isNull() ? active : !over.isNull() ? over : image;
    paintImage(painter, element, image, offset);
}

void SkinElementPainter::paintSvg(QPainter &painter, const SkinElement &element, const QPoint &offset)
{
    const auto &svg = static_cast<const SkinElementSvg &>(element);
    QByteArray data = svg.svgNormal;
    if (m_canvas.previewState == 1 && !svg.svgOver.isNull())
        data = svg.svgOver;
    else if (m_canvas.previewState == 2)
        data = !svg.svgActive.isEmpty() ? svg.svgActive : !svg.svgOver.isEmpty() ? svg.svgOver : data;
    // The SVG data is parsed again on each paint; data that does not parse draws nothing.
    QSvgRenderer renderer(data);
    if (!renderer.isValid())
        return;
    const QRectF box = renderer.viewBoxF();
    // The height is the divisor of the aspect ratio below, so a zero must not get past this point.
    if (box.height() <= 0)
        return; // no shape to fit
    QRect target = element.boundingRect().translated(offset);
    // The ratio is width over height, so a view box of 200 by 100 passes 2.0. The fit has to come
    // before render, which by default stretches the drawing to fill the rectangle it gets.
    svg.fitToAspectRatio(target, box.width() / box.height());
    renderer.render(&painter, target);
}

// Sets the brush only; the pen depends on the border and is chosen in paintRectangleBody.
void SkinElementPainter::paintRectangle(QPainter &painter, const SkinElementAbstractRectangle &element,
                                 const QPoint &offset)
{
    if (element.backgroundEnabled)
        painter.setBrush(QBrush(element.backgroundColor, Qt::SolidPattern));
    else
        painter.setBrush(Qt::NoBrush);
    paintRectangleBody(painter, element, offset);
}

// Precondition: the caller has set the brush for the interior, be it a colour, a placeholder
// texture or none. Plain borders take a short path with one pen; a split width, colour or radius
// needs a separate path for each side.
void SkinElementPainter::paintRectangleBody(QPainter &painter, const SkinElementAbstractRectangle &element,
                                     const QPoint &offset)
{
    const QRect q = element.boundingRect().translated(offset);
    const int bigW = q.width();
    const int bigH = q.height();
    const QList<int> unlimited = cornerRadii(element);
    const auto *rect = dynamic_cast<const SkinElementRectangle *>(&element);
    const bool splitRadius = rect && rect->splitBorderRadius;
    if (!element.splitBorderWidth && !element.splitBorderColor && !splitRadius) {
        const int b = element.borderWidthAll();
        if (b > 0)
            painter.setPen(QPen(element.borderColor, b, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        else
            painter.setPen(Qt::NoPen);
        // A pen is centred on its path, so the path moves in by half the border. For a 100 wide
        // element with a border of 4 it runs from 2 to 97, and the stroke covers 0 to 99.
        const QRect inner(q.x() + b / 2, q.y() + b / 2, bigW - b - 1, bigH - b - 1);
        const int radius = rect ? rect->borderRadius : 0;
        if (radius < 1) {
            painter.drawRect(inner);
        } else {
            // A radius may not exceed half the shorter side, or opposite arcs would overlap: 40 on
            // a 100 by 50 element becomes 25.
            const int r = qMin(radius, qMin(bigW / 2, bigH / 2));
            painter.drawRoundedRect(inner, r, r, Qt::AbsoluteSize);
        }
        return;
    }
    const int limit = qMin(bigW / 2, bigH / 2);
    const int r1 = qMin(unlimited[0], limit), r2 = qMin(unlimited[1], limit);
    const int r3 = qMin(unlimited[2], limit), r4 = qMin(unlimited[3], limit);
    const int l = element.borderLeft(), r = element.borderRight();
    const int t = element.borderTop(), b = element.borderBottom();
    // The arithmetic below treats w and h as the size inside the border, while q includes the
    // border. With w 100, both side borders 4 and no radius, the top edge runs from 2 to 106, the
    // centre line of a right border that spans 104 to 108.
    const double w = element.pixelWidth();
    const double h = element.pixelHeight();

    // Each edge runs along the centre line of its border and ends with the
    // arc of the corner it leads into.
    QPointF p(q.left() + l / 2 + r1, q.top() + t / 2);
    // The edges are separate paths so that each can have its own pen, while the outline collects
    // the same points in one subpath for the fill. Each step must be added to both, or border and
    // fill drift apart.
    QPainterPath edges[4];
    QPainterPath outline;
    outline.moveTo(p);
    {
        edges[0].moveTo(p);
        p += QPointF(w - r1 - r2 + l / 2 + r / 2, 0);
        edges[0].lineTo(p);
        outline.lineTo(p);
        if (unlimited[1] > 0) {
            const QRectF a(p.x() - r2, p.y(), 2 * r2, 2 * r2);
            // Qt measures arc angles counter-clockwise from three o'clock, so 90 with a sweep of
            // -90 runs clockwise from the top of the circle to its right side. The later corners
            // start at 0, 270 and 180 for the same clockwise walk.
            edges[0].arcTo(a, 90, -90);
            outline.arcTo(a, 90, -90);
            // The arc ends away from p, so the next edge must pick up its start from the path.
            // With a square corner p is already right.
            p = edges[0].currentPosition();
        }
        edges[1].moveTo(p);
        p += QPointF(0, h - r2 - r3 + t / 2 + b / 2);
        edges[1].lineTo(p);
        outline.lineTo(p);
        if (unlimited[2] > 0) {
            const QRectF a(p.x() - 2 * r3, p.y() - r3, 2 * r3, 2 * r3);
            edges[1].arcTo(a, 0, -90);
            outline.arcTo(a, 0, -90);
            p = edges[1].currentPosition();
        }
        edges[2].moveTo(p);
        p += QPointF(-(w - r3 - r4 + r / 2 + l / 2), 0);
        edges[2].lineTo(p);
        outline.lineTo(p);
        if (unlimited[3] > 0) {
            const QRectF a(p.x() - r4, p.y() - 2 * r4, 2 * r4, 2 * r4);
            edges[2].arcTo(a, 270, -90);
            outline.arcTo(a, 270, -90);
            p = edges[2].currentPosition();
        }
        edges[3].moveTo(p);
        p += QPointF(0, -(h - r1 - r4 + b / 2 + t / 2));
        edges[3].lineTo(p);
        outline.lineTo(p);
        if (unlimited[0] > 0) {
            const QRectF a(p.x(), p.y() - r1, 2 * r1, 2 * r1);
            edges[3].arcTo(a, 180, -90);
            outline.arcTo(a, 180, -90);
        }
    }
    outline.closeSubpath();
    painter.save();
    // The fill goes first, without a pen, so that the borders lie on top of it.
    painter.setPen(Qt::NoPen);
    painter.drawPath(outline);
    // Without this, drawPath would also fill each open edge, closing it with a straight line
    // across its corner arc.
    painter.setBrush(Qt::NoBrush);
    // Same order as the edges and as the side index of sideColor.
    const int widths[4] = {t, r, b, l};
    for (int i = 0; i < 4; ++i) {
        // A side without a border must be skipped, since a pen of width 0 still draws a one-pixel
        // line in Qt.
        if (widths[i] <= 0)
            continue;
        painter.setPen(QPen(sideColor(element, i), widths[i]));
        painter.drawPath(edges[i]);
    }
    painter.restore();
}

void SkinElementPainter::setPlaceholderBrush(QPainter &painter, const QString &picture, const SkinElement &element,
                                      const QPoint &offset)
{
    const QPixmap pixmap = iconPixmapFromFile(&m_canvas, picture, QSize(64, 64), Qt::IgnoreAspectRatio);
    QBrush brush(pixmap);
    const qreal ratio = m_canvas.devicePixelRatioF();
    // A texture brush tiles from the painter's origin, not from the shape it fills. The shift ties
    // the picture to the element's corner, so it moves along with the element. The shift is scaled
    // by the canvas's device ratio: at ratio 2, x 100 with offset 10 shifts by 220.
    brush.setTransform(QTransform::fromTranslate((element.pixelX() + offset.x()) * ratio,
                                                 (element.pixelY() + offset.y()) * ratio));
    painter.setBrush(brush);
}

void SkinElementPainter::paintPlaceholderRectangle(QPainter &painter, const SkinElementAbstractRectangle &element,
                                            const QPoint &offset)
{
    // Goes straight to paintRectangleBody, because paintRectangle would replace this texture with
    // the background colour.
    setPlaceholderBrush(painter, placeholderPicture(element), element, offset);
    paintRectangleBody(painter, element, offset);
}

void SkinElementPainter::paintCode(QPainter &painter, const SkinElement &element, const QPoint &offset)
{
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    setPlaceholderBrush(painter, placeholderPicture(element), element, offset);
    const QRect q = element.boundingRect().translated(offset);
    // A one-pixel outline covers one pixel more than the rectangle's size, so the size is reduced
    // by 1 to stay within the bounds.
    painter.drawRect(q.x(), q.y(), q.width() - 1, q.height() - 1);
}

void SkinElementPainter::paintVideo(QPainter &painter, const SkinElement &element, const QPoint &offset)
{
    // The result still differs from a code element, as placeholderPicture chooses the picture by
    // type.
    paintCode(painter, element, offset);
}

void SkinElementPainter::paintLottie(QPainter &painter, const SkinElement &element, const QPoint &offset)
{
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    setPlaceholderBrush(painter, placeholderPicture(element), element, offset);
    painter.drawRect(element.boundingRect().translated(offset));
}

void SkinElementPainter::paintContainer(QPainter &painter, const SkinElement &element, const QPoint &offset)
{
    painter.setBrush(Qt::NoBrush);
    // Half-transparent white on a dark canvas, black on a light one, so the dotted frame stays
    // visible. A grey of 127 has a value just under 0.5 and gets white; 128 is just over and gets
    // black.
    const QColor color = m_canvas.backgroundColor().valueF() <= 0.5 ? QColor(255, 255, 255, 128) : QColor(0, 0, 0, 128);
    painter.setPen(QPen(color, 1, Qt::DotLine));
    painter.drawRect(element.boundingRect().translated(offset));
}

void SkinElementPainter::paintCloner(QPainter &painter, const SkinElement &element, const QPoint &offset)
{
    const auto &cloner = static_cast<const SkinElementCloner &>(element);
    painter.setPen(QPen());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(element.boundingRect().translated(offset));

    const float x = element.pixelX(), y = element.pixelY();
    const float w = element.pixelWidth(), h = element.pixelHeight();
    const int iw = int(w), ih = int(h);
    // The fraction is dropped here for row, column and pixel counts; the percent cases below use
    // the unrounded value.
    const int repeat = int(cloner.clonerRepeat);
    const int dir = cloner.clonerDirection;
    const int unit = cloner.clonerRepeatUnit;
    // Number of lines of copies to hint at. It stays 0, which draws no copies, when the unit does
    // not suit the direction or the element is under one pixel in the size that is divided by.
    int n = 0;
    // Counts how many element heights fit, at least one: 250 pixels with a height of 100 give 2
    // rows, and 50 percent of a 600 pixel parent gives 3.
    if (dir == 0) { // horizontal: rows of copies
        if (unit == SkinUnit::Rows)
            n = repeat;
        else if (unit == SkinUnit::Pixels && ih >= 1)
            n = qMax(1, repeat / ih);
        else if (unit == SkinUnit::Percent && ih >= 1)
            n = qMax(1, int(element.parentPixelHeight() * cloner.clonerRepeat / 100) / ih);
    } else if (dir == 1) {
        // The same count for columns, with widths in place of heights.
        if (unit == SkinUnit::Columns)
            n = repeat;
        else if (unit == SkinUnit::Pixels && iw >= 1)
            n = qMax(1, repeat / iw);
        else if (unit == SkinUnit::Percent && iw >= 1)
            n = qMax(1, int(element.parentPixelWidth() * cloner.clonerRepeat / 100) / iw);
    } else if (dir == 2 || dir == 3) {
        // These directions make a single line of copies, running sideways for 2 and downwards for
        // 3.
        n = 1;
    }
    // Inverting reverses the run of copies within a line; the lines themselves still stack down or
    // to the right.
    const float s = cloner.clonerInvert ? -1.0f : 1.0f;
    painter.setPen(Qt::NoPen);
    // Shows at most three lines of three cells, however many copies there will be.
    for (int k = 0; k < 3 && k < n; ++k) {
        // Cells fade with distance from the original. The first copy has an alpha of 120 and the
        // farthest, with k and j both 2, has 30, so the value stays positive.
        const int a = 150 - 30 * k;
        for (int j = 0; j < 3; ++j) {
            // This cell is the cloner itself, which already has its outline.
            if (k == 0 && j == 0)
                continue;
            QPoint cell;
            if (dir == 0 || dir == 2)
                cell = QPoint(int(x + offset.x() + s * w * j), int(y + offset.y() + h * k));
            else
                cell = QPoint(int(x + offset.x() + w * k), int(y + offset.y() + s * h * j));
            painter.fillRect(QRect(cell, QSize(iw, ih)), QColor(150, 150, 150, a - 30 * j));
        }
    }
}

void SkinElementPainter::paintHotspot(QPainter &painter, const SkinElement &element, const QPoint &offset)
{
    // The element's position is the centre of the symbol, not its top-left corner; the symbol has
    // a fixed size and ignores the element's own.
    const int cx = int(element.pixelX() + float(offset.x()));
    const int cy = int(element.pixelY() + float(offset.y()));
    painter.setPen(QPen(QColor(0, 0, 0), 1, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(QColor(255, 255, 255));
    painter.drawEllipse(QRect(cx - 7, cy - 7, 14, 14));
    painter.drawEllipse(QRect(cx - 4, cy - 4, 8, 8));
    painter.drawLine(cx - 10, cy, cx + 10, cy);
    painter.drawLine(cx, cy - 10, cx, cy + 10);
}

void SkinElementPainter::paintMarker(QPainter &painter, const SkinElementSPtr &element, bool showSelection,
                              const QPoint &offset, bool markerCopy)
{
    if (markerCopy)
        return; // a marker inside a marker's copy draws nothing of its own
    const auto &marker = static_cast<const SkinElementMarker &>(*element);
    const float x = element->pixelX(), y = element->pixelY();
    const int mx = int(x + float(offset.x())), my = int(y + float(offset.y()));
    painter.setPen(QPen(QColor(0, 0, 0), 1, Qt::SolidLine, Qt::RoundCap));
    // The arms reach 3 pixels up and left but 20 down and right, so their crossing marks the exact
    // position.
    painter.drawLine(mx - 3, my, mx + 20, my);
    painter.drawLine(mx, my - 3, mx, my + 20);
    const SkinModel2SPtr document = m_seam.document();
    if (!document || !document->root)
        return;
    // Both copies are drawn whatever the preview state, the active one last and so on top.
    for (const QString &id : {marker.normalCloneId, marker.activeCloneId}) {
        if (id.isEmpty())
            continue;
        const SkinElementSPtr clone = document->root->findById(id, false);
        // An id that is not found is skipped, and so is one that names this marker, which would
        // otherwise start painting itself.
        if (!clone || clone == element)
            continue;
        // Cancels the clone's own place on the canvas, so that its horizontal and vertical
        // position act as an anchor measured back from the marker. With the marker at 300, the
        // clone at 500, its position value 20 and no offset, this is -220, which puts the clone's
        // left edge at 280.
        const QPoint at(int(x - clone->pixelX() - float(clone->horizontalPosition()) + float(offset.x())),
                        int(y - clone->pixelY() - float(clone->verticalPosition()) + float(offset.y())));
        painter.save();
        // The final true tells the painting below that it is working on a marker's copy, the case
        // in which this method returns at once.
        m_canvas.paintElement(painter, clone, showSelection, at, true);
        painter.restore();
    }
}

void SkinElementPainter::paintSeekbar(QPainter &painter, const SkinElementAbstractRectangle &element,
                                      const QPoint &offset)
{
    paintRectangle(painter, element, offset);
    const auto &bar = static_cast<const SkinElementSeekbar &>(element);
    const QRect q = element.boundingRect().translated(offset);
    const int l = element.borderLeft(), r = element.borderRight(), t = element.borderTop(), b = element.borderBottom();
    const QRect body(q.x() + l / 2, q.y() + t / 2, q.width() - r - 1, q.height() - b - 1);
    const bool rounded = bar.borderRadius >= 1;
    const int radius = rounded ? bar.borderRadius - element.borderWidthAll() : 0;
    painter.setPen(Qt::NoPen);
    // The editor has no media position, so the bar shows a fixed sample of 20 percent played. The
    // radius is added because the download bar will cover the rounded right end: a body of 200 and
    // a radius of 10 give a width of 50, of which 40 stay visible.
    QRect playback(body.x(), body.y(), int(body.width() * 0.2 + radius), body.height() - (t + b) / 2);
    // The body was inset by half the border rounded down, and this adds the half rounded up, so
    // the fill starts exactly where the border ends: 2 plus 3 for a border of 5.
    playback.translate(int(std::ceil(l * 0.5)), int(std::ceil(t * 0.5)));
    painter.setBrush(bar.playbackProgressColor);
    if (rounded)
        painter.drawRoundedRect(playback, radius, radius);
    else
        painter.drawRect(playback);
    QRect download = playback;
    // Takes the radius off again, so that this bar is as long as the visible playback part and
    // begins where that ends. It must be painted after the playback bar.
    download.setWidth(playback.width() - radius);
    download.translate(download.width(), 0);
    painter.setBrush(bar.downloadProgressColor);
    painter.drawRect(download);
    if (bar.playheadEnabled) {
        // The playhead is never smaller than the bar with its borders, less one pixel: a height of
        // 10 with borders of 1 gives at least 11, even if playheadSize is 5.
        const int d = qMax(bar.playheadSize, t + b + int(element.pixelHeight()) - 1);
        // Centres the circle on the same 20 percent point, moved right by the left border.
        const int left = int(l + q.x() + q.width() * 0.2 - d / 2);
        const int top = int(q.y() + q.height() * 0.5 - d * 0.5);
        painter.setBrush(bar.playheadColor);
        painter.drawEllipse(QRect(left, top, d, d));
    }
}

void SkinElementPainter::paintScrollarea(QPainter &painter, const SkinElementSPtr &element, bool showSelection,
                                  const QPoint &offset)
{
    const auto &area = static_cast<const SkinElementScrollarea &>(*element);
    const float x = element->pixelX(), y = element->pixelY();
    const float w = element->pixelWidth(), h = element->pixelHeight();
    const int l = area.borderLeft(), t = area.borderTop(), r = area.borderRight(), b = area.borderBottom();
    const QColor fill = area.backgroundEnabled ? area.backgroundColor : QColor(240, 240, 240);
    const QRect target(int(x + float(l) + float(offset.x()) - 1), int(y + float(t) + float(offset.y()) - 1), int(w),
                       int(h));
    painter.fillRect(target, fill);
    // A pixmap without width or height is null and cannot be painted on, so a collapsed area shows
    // only its border.
    if (int(w) > 0 && int(h) > 0) {
        // The children go into a pixmap of the visible size, which cuts off whatever lies beyond
        // the area.
        QPixmap pixmap{int(w), int(h)};
        pixmap.fill(fill);
        {
            // The enclosing braces end this painter before the pixmap is drawn onto the canvas.
            QPainter inner(&pixmap);
            // The old value is put back instead of false, because scroll areas can nest: the end
            // of an inner one must not clear the flag while the outer one is still painting its
            // children.
            const bool was = m_paintingScrollareaContent;
            m_paintingScrollareaContent = true;
            // Maps the inside corner of the border to 0,0 of the pixmap: with the area at 100 and
            // a border of 4, a child at 130 lands at 26. The caller's offset is left out because
            // target already applies it.
            const QPoint childOffset(int(-x - float(l)), int(-y - float(t)));
            const QList<SkinElementSPtr> children = element->children;
            for (const SkinElementSPtr &child : children)
                m_canvas.paintElement(inner, child, showSelection, childOffset, false);
            m_paintingScrollareaContent = was;

            const float iw = area.innerWidthPixels(), ih = area.innerHeightPixels();
            inner.setPen(QPen(QColor(150, 150, 150, 150), 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
            // The dashed lines mark where the scrollable content ends, which may lie outside the
            // pixmap and then does not show.
            inner.drawLine(int(iw - float(r)), 0, int(iw - float(r)), int(ih - float(b)));
            inner.drawLine(0, int(ih - float(b)), int(iw - float(r)), int(ih - float(b)));

            const int sw = area.scrollbarsWidth;
            // A setting of 1 shows the bar in any case, 2 only if the content is larger than the
            // visible area; other values hide it.
            const bool horizontal = area.horizontalScrollbar == 1 || (area.horizontalScrollbar == 2 && iw > w);
            const bool vertical = area.verticalScrollbar == 1 || (area.verticalScrollbar == 2 && ih > h);
            inner.setPen(Qt::NoPen);
            if (horizontal) {
                const QRect track(0, int(h - float(sw)), int(w), sw);
                inner.fillRect(track, area.scrollbarBackground);
                // The handle is a fixed third of the track and does not reflect the real
                // proportion of content to view.
                inner.fillRect(QRect(track.x(), track.y(), track.width() / 3, track.height()),
                               area.scrollbarForeground);
            }
            if (vertical) {
                const QRect track(int(w - float(sw)), 0, sw, int(h));
                inner.fillRect(track, area.scrollbarBackground);
                inner.fillRect(QRect(track.x(), track.y(), track.width(), track.height() / 3),
                               area.scrollbarForeground);
            }
            // Both tracks run the full length and overlap in this square, so the corner has to be
            // painted after them.
            if (horizontal && vertical)
                inner.fillRect(QRect(int(w - float(sw)), int(h - float(sw)), sw, sw), area.scrollbarsCorner);
        }
        painter.drawPixmap(target, pixmap);
    }
    // The border comes last, over the content, and needs an empty brush, or its body would be
    // filled and hide the children.
    painter.setBrush(Qt::NoBrush);
    paintScrollareaBorder(painter, area, offset);
}

void SkinElementPainter::paintScrollareaBorder(QPainter &painter, const SkinElementAbstractRectangle &element,
                                        const QPoint &offset)
{
    // A stand-in rectangle with the scroll area's frame, never rounded.
    const SkinSPtr skin = element.skinPointer();
    if (!skin)
        return;
    // A temporary element that lives for this call only. It takes over just the geometry and the
    // border fields, which is all paintRectangleBody reads besides the radius.
    SkinElementRectangle frame(skin);
    frame.setCanvasX(element.pixelX());
    frame.setCanvasY(element.pixelY());
    frame.setWidthPixels(int(element.pixelWidth()));
    frame.setHeightPixels(int(element.pixelHeight()));
    frame.borderWidth = element.borderWidth;
    frame.splitBorderWidth = element.splitBorderWidth;
    frame.borderWidthSplitValues = element.borderWidthSplitValues;
    frame.borderColor = element.borderColor;
    frame.splitBorderColor = element.splitBorderColor;
    frame.borderColorSplitValues = element.borderColorSplitValues;
    frame.borderRadius = 0;
    paintRectangleBody(painter, frame, offset);
}

void SkinElementPainter::paintText(QPainter &painter, const SkinElementAbstractRectangle &element, const QPoint &offset)
{
    paintRectangle(painter, element, offset);
    const auto &text = static_cast<const SkinElementText &>(element);
    // The font the tour shows: the skin's style sheet, the setting, the element's own CSS.
    const QFont font = SkinCssFont::textFont(text);
    const QRect q = element.boundingRect().translated(offset);
    int top, right, bottom, left;
    const QList<int> radii = cornerRadii(element);
    if (!text.splitBorderRadius && !text.splitBorderWidth) {
        // The text keeps clear of both the border and the curve of the corners: a radius of 20
        // with a border of 4 insets it by 10.
        top = right = bottom = left = qMax(text.borderRadius / 2, element.borderWidthAll());
    } else {
        // Each side looks at the two corners it touches. Top radii of 20 and 8 with a top border
        // of 3 give an inset of 10.
        top = qMax(qMax(radii[0] / 2, radii[1] / 2), element.borderTop());
        right = qMax(qMax(radii[1] / 2, radii[2] / 2), element.borderRight());
        bottom = qMax(qMax(radii[2] / 2, radii[3] / 2), element.borderBottom());
        left = qMax(qMax(radii[3] / 2, radii[0] / 2), element.borderLeft());
    }
    if (text.splitPadding) {
        // Split paddings that are missing or negative count as 0, so they cannot pull the text
        // back over the border.
        top += qMax(0, text.paddingSplitValues.value(0));
        right += qMax(0, text.paddingSplitValues.value(1));
        bottom += qMax(0, text.paddingSplitValues.value(2));
        left += qMax(0, text.paddingSplitValues.value(3));
    } else {
        top += text.padding;
        right += text.padding;
        bottom += text.padding;
        left += text.padding;
    }
    const QRect box = q.adjusted(left, top, -right, -bottom);

    QTextDocument document;
    const QString content = text.text;
    if (content.startsWith(QLatin1String("<!-- /"))) {
        // Up to the first "-->" is the marker; the rest is Markdown.
        const int end = content.indexOf(QLatin1String("-->"));
        document.setHtml(markdownToHtml(end >= 0 ? content.mid(end + 3) : content.mid(2)));
    } else {
        // Text without the marker is shown literally, so any tags in it appear as typed.
        document.setPlainText(content);
    }
    document.setTextWidth(box.width());
    // Qt's default document margin would inset the text a second time, on top of the insets
    // already taken from the box.
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    QTextOption option;
    switch (text.textAlign) {
    case 0: option.setAlignment(Qt::AlignLeft); break;
    case 1: option.setAlignment(Qt::AlignHCenter); break;
    case 2: option.setAlignment(Qt::AlignRight); break;
    case 3: option.setAlignment(Qt::AlignJustify); break;
    default: break;
    }
    // Without word wrap, long lines run past the box and are cut by the clip below.
    option.setWrapMode(text.wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    document.setDefaultTextOption(option);
    // Always opaque: the alpha of the text colour is dropped.
    const QColor color(text.textColor.isValid() ? text.textColor.name(QColor::HexRgb) : QStringLiteral("#000000"));
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setForeground(color);
    // Merging changes only the foreground over the whole document. Bold, sizes and other
    // formatting from the Markdown survive, but colours set there do not.
    cursor.mergeCharFormat(format);

    // The height is only right once width, font, alignment and wrapping are set, so it is measured
    // after all of them.
    const double d = document.size().height();
    int shift = 0;
    // Only text shorter than the box is moved: a height of 40 in a box of 100 shifts by 30 for the
    // middle and 60 for the bottom. Taller text starts at the top and loses its end.
    if (text.textAlignVert != 0 && d < box.height())
        shift = text.textAlignVert == 1 ? int((box.height() - d) * 0.5) : int(box.height() - d);
    // Insets larger than the element leave a box with no height, and then no text is drawn.
    if (box.height() >= 1) {
        const Qt::BGMode mode = painter.backgroundMode();
        painter.setBackgroundMode(Qt::TransparentMode);
        painter.translate(box.x(), box.y() + shift);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, 0, box.width(), box.height());
        context.palette.setColor(QPalette::Text, color);
        painter.save();
        // The clip in the context only lets the layout skip what lies outside; this one does the
        // cutting. Intersecting keeps any clip the caller has set.
        painter.setClipRect(context.clip, Qt::IntersectClip);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        // The shift was made outside the inner save, so it is undone by hand.
        painter.translate(-box.x(), -(box.y() + shift));
        painter.setBackgroundMode(mode);
    }
}

void SkinElementPainter::paintTimer(QPainter &painter, const SkinElementSPtr &element, const QPoint &offset)
{
    const SkinModel2SPtr document = m_seam.document();
    const auto &timer = static_cast<const SkinElementTimer &>(*element);
    // This method is not run through paintContent, so it protects the painter's state itself.
    painter.save();
    // Red marks a selected timer; without a document it counts as not selected.
    painter.setPen(QColor(document && document->isSelected(element) ? Qt::red : Qt::lightGray));
    QFont font = painter.font();
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(15);
    painter.setFont(font);
    // The box only places the label. It is too low for 15 point text, and TextDontClip lets the
    // label extend beyond it.
    painter.drawText(QRect(int(element->pixelX() + float(offset.x()) + 5),
                           int(element->pixelY() + float(offset.y()) + 5), 100, 12),
                     Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, SkinEditor2::timerLabel(timer.timeout));
    painter.restore();
}
