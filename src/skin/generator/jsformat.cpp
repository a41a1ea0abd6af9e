#include "jsformat.h"

QString jsNumber(double value)
{
    return QString::number(value, 'g', 6);
}

QString cssRgba(const QColor &color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(jsNumber(color.alphaF()));
}
