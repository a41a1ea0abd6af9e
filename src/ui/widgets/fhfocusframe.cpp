/*
 * Shows keyboard focus in two ways: a frame painted around the visible part of a widget, and a
 * flat button that an event filter raises while it is focused.
 */
#include "fhfocusframe.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QPalette>
#include <QWidget>

void fhPaintFocusFrame(QPainter &painter, const QWidget &widget)
{
    if (!widget.hasFocus())
        return;
    const QRect shown = widget.visibleRegion().boundingRect();
    if (shown.isEmpty())
        return;
    painter.save();
    // Drops a transform or clip left by the caller, since the frame is measured in widget
    // coordinates.
    painter.resetTransform();
    painter.setClipping(false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(widget.palette().color(QPalette::Active, QPalette::Highlight), 2));
    // Inset by half the 2-wide pen: a width of 100 gives lines at 1 and 99, whose strokes end at 0
    // and 100.
    painter.drawRect(QRectF(shown).adjusted(1, 1, -1, -1));
    painter.restore();
}

namespace {

class FlatFocus : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            if (auto *button = qobject_cast<QPushButton *>(watched))
                button->setFlat(event->type() == QEvent::FocusOut);
        }
        return false;
    }
};

} // namespace

void fhShowFocusWhenFlat(QPushButton *button)
{
    if (!button)
        return;
    button->setFlat(!button->hasFocus());
    // The filter has the button as parent and is deleted with it.
    button->installEventFilter(new FlatFocus(button));
}
