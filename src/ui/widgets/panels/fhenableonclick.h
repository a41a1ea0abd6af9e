#pragma once
// A spin box shown disabled until the user clicks it: the click enables and
// focuses it and tells its owner (signalEnable).

#include <QEvent>

template <typename Box>
void enableOnClick(Box *box, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && !box->isEnabled()) {
        box->setEnabled(true);
        box->setFocus(Qt::OtherFocusReason);
        emit box->signalEnable();
    }
}
