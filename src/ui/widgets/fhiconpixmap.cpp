#include "fhiconpixmap.h"

#include "fhwidgetresources.h"

#include <QApplication>
#include <QWidget>

namespace {

qreal ratioFor(const QWidget *widget)
{
    if (widget)
        return widget->devicePixelRatioF();
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        return app->devicePixelRatio();
    return 1.0;
}

QPixmap scaled(const QWidget *widget, const QPixmap &pixmap, QSize size, Qt::AspectRatioMode mode)
{
    const qreal ratio = ratioFor(widget);
    if (pixmap.isNull())
        return QPixmap();
    QPixmap result = pixmap.scaled(int(size.width() * ratio), int(size.height() * ratio), mode,
                                   Qt::SmoothTransformation);
    result.setDevicePixelRatio(ratio);
    return result;
}

} // namespace

QPixmap iconPixmap(const QWidget *widget, const QImage &image, QSize size, Qt::AspectRatioMode mode)
{
    return scaled(widget, QPixmap::fromImage(image), size, mode);
}

QPixmap iconPixmapFromFile(const QWidget *widget, const QString &fileName, QSize size, Qt::AspectRatioMode mode)
{
    initWidgetResources();
    return scaled(widget, QPixmap(fileName), size, mode);
}
