#include "fhtournodesitemdelegate.h"

#include <QPainter>

namespace {

QColor tint(const QPalette &palette)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor high = palette.color(QPalette::Highlight);
    QColor c;
    c.setRgbF(0.8f * base.redF() + 0.2f * high.redF(), 0.8f * base.greenF() + 0.2f * high.greenF(),
              0.8f * base.blueF() + 0.2f * high.blueF());
    return c;
}

} // namespace

QString FhTourNodesItemDelegate::nodeIndent()
{
    return QStringLiteral("    ");
}

void FhTourNodesItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const QString kind = index.data(Qt::AccessibleDescriptionRole).toString();
    if (kind == QLatin1String("parent")) {
        painter->fillRect(option.rect, tint(option.palette));
        QStyleOptionViewItem o(option);
        o.state |= QStyle::State_Enabled;
        QItemDelegate::paint(painter, o, index);
    } else if (kind == QLatin1String("child")) {
        painter->fillRect(option.rect, tint(option.palette));
        QStyleOptionViewItem o(option);
        o.rect.setLeft(o.rect.left() + QFontMetrics(option.font).horizontalAdvance(nodeIndent()));
        o.textElideMode = Qt::ElideNone;
        QItemDelegate::paint(painter, o, index);
    } else if (kind == QLatin1String("separator")) {
        QItemDelegate::paint(painter, option, index);
        const int y = (option.rect.top() + option.rect.bottom()) / 2;
        painter->save();
        painter->setPen(option.palette.color(QPalette::Active, QPalette::Dark));
        painter->drawLine(option.rect.left(), y, option.rect.right(), y);
        painter->fillRect(QRect(QPoint(option.rect.left(), y + 1), option.rect.bottomRight()), tint(option.palette));
        painter->restore();
    } else if (kind == QLatin1String("emptyedit") || kind == QLatin1String("customentry")) {
        QItemDelegate::paint(painter, option, index);
        painter->save();
        if (option.state & QStyle::State_Selected)
            painter->setPen(option.palette.color(QPalette::HighlightedText));
        painter->drawText(QPoint(3, option.rect.bottom()), index.data(Qt::AccessibleTextRole).toString());
        painter->restore();
    } else {
        QItemDelegate::paint(painter, option, index);
    }
}
