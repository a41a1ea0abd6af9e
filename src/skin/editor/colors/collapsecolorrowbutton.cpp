/*
 * Shows a two-state arrow whose left click flips the state, tells listeners and swaps between two
 * pixmaps prepared once at construction.
 */
#include "collapsecolorrowbutton.h"

#include "fhskincolorrow.h"
#include "fhskincolorwidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTransform>

CollapseColorRowButton::CollapseColorRowButton(QWidget *parent)
    : QLabel(parent)
{
    setFixedSize(26, 26);
    const QPixmap arrow(QStringLiteral(":/images/arrow_right.png"));
    closedPixmap = arrow.scaled(26, 26, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    openPixmap = arrow.transformed(QTransform().rotate(90), Qt::SmoothTransformation)
                     .scaled(26, 26, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The open arrow points down, so one more quarter turn makes the closed arrow point left.
    if (QApplication::layoutDirection() == Qt::RightToLeft)
        closedPixmap = openPixmap.transformed(QTransform().rotate(90), Qt::SmoothTransformation);
    setPixmap(closedPixmap);
}

void CollapseColorRowButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    open = !open;
    // Slots connected directly run here, when isOpen() already returns the new state.
    emit toggleOpen(open);
    setPixmap(open ? openPixmap : closedPixmap);
    update();
}
