#include "skinicon.h"

#include <QPainter>
#include <QSvgRenderer>

int SkinIcon::kindOfSuffix(const QString &suffix)
{
    const QString s = suffix.toLower();
    if (s == QLatin1String("jpg") || s == QLatin1String("jpeg"))
        return Jpeg;
    if (s == QLatin1String("gif"))
        return Gif;
    if (s == QLatin1String("svg"))
        return Svg;
    return Png;
}

QRect SkinIcon::previewCellRect(float r, int side, int offset)
{
    const int x = r > 1 ? offset : int(offset + (side - side * r) / 2);
    const int y = r < 1 ? 0 : int((side - side / r) / 2);
    const int w = r > 1 ? side : int(side * r);
    const int h = r < 1 ? side : int(side / r);
    return QRect(x, y, w, h);
}

namespace {

void drawState(QPainter &painter, const QString &file, bool svg, int offset)
{
    constexpr int side = 500;
    if (svg) {
        QSvgRenderer renderer(file);
        if (!renderer.isValid())
            return;
        const QRectF box = renderer.viewBoxF();
        if (box.height() <= 0)
            return;
        renderer.render(&painter, SkinIcon::previewCellRect(float(box.width() / box.height()), side, offset));
        return;
    }
    const QImage image(file);
    if (image.isNull() || image.height() == 0)
        return;
    painter.drawImage(SkinIcon::previewCellRect(float(image.width()) / float(image.height()), side, offset), image);
}

} // namespace

void SkinIcon::buildPreview()
{
    if (!preview.isNull())
        return;
    constexpr int side = 500;
    const bool hasOver = !overFilePath.isEmpty();
    const bool hasActive = !activeFilePath.isEmpty();
    const int states = 1 + (hasOver ? 1 : 0) + (hasActive ? 1 : 0);
    QImage image(side * states, side, QImage::Format_RGBA64);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool svg = kind == Svg;
    drawState(painter, filePath, svg, 0);
    if (hasOver)
        drawState(painter, overFilePath, svg, side);
    if (hasActive)
        drawState(painter, activeFilePath, svg, hasOver ? 2 * side : side);
    painter.end();
    preview = image;
}
