/*
 * Paints a bold title with the distance right behind it and the address on a second line. The
 * setters store their text and call update(), which merges several calls into one later repaint,
 * so the owner can set all three in a row.
 */
#include "placeitemlabel.h"

#include "placeitem.h"
#include "fhapplicationservices.h"
#include "fhpanoramanode.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramastreetview.h"
#include <QDesktopServices>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

PlaceItemLabel::PlaceItemLabel(QWidget *parent) : QWidget(parent)
{
    // The width hint acts as a minimum and the label takes what more it can get; the height is
    // fixed to the hint.
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
}

void PlaceItemLabel::setTitle(const QString &v) { m_title = v; update(); }

void PlaceItemLabel::setDistanceText(const QString &v) { m_distanceText = v; update(); }

void PlaceItemLabel::setAddressLine(const QString &v) { m_addressLine = v; update(); }

QSize PlaceItemLabel::sizeHint() const
{
    // Two text lines plus 10 pixels for the gap and the descenders.
    return QSize(50, 2 * fontMetrics().height() + 10);
}

void PlaceItemLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QFont normal = font();
    normal.setWeight(QFont::Normal);
    QFont bold = normal;
    bold.setWeight(QFont::Bold);
    const QFontMetrics nm(normal), bm(bold);
    const int h = nm.height();
    // The distance is never shortened, the title gives way: at a width of 200 with a distance of
    // 60, the title gets at most 135.
    const QString title = bm.elidedText(m_title, Qt::ElideRight, width() - nm.horizontalAdvance(m_distanceText) - 5);
    painter.setFont(bold);
    painter.drawText(0, h, title);
    painter.setFont(normal);
    // Placed after the shortened title, so that must be computed first.
    painter.drawText(bm.horizontalAdvance(title) + 5, h, m_distanceText);
    // The y values are baselines: with both heights at 15 the lines sit at 15 and 35.
    painter.drawText(0, h + bm.height() + 5, nm.elidedText(m_addressLine, Qt::ElideRight, width()));
}
