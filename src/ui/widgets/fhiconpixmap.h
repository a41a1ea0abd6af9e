#pragma once
// Icons scaled for the screen: the pixmap holds size x device-pixel ratio
// pixels and is marked with the ratio, so it shows at the logical size.

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

class QWidget;

// Ratio of the widget; without one the application's (1 without a widget application).
QPixmap iconPixmap(const QWidget *widget, const QImage &image, QSize size,
                   Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio);
QPixmap iconPixmapFromFile(const QWidget *widget, const QString &fileName, QSize size,
                           Qt::AspectRatioMode mode = Qt::IgnoreAspectRatio);
