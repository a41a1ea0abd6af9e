/*
 * A label that turns mouse presses and double clicks into signals for its owner.
 */
#pragma once
// FhClickLabel: a label that reports presses (see fhiconlabels.h).

#include <QLabel>
#include <QPixmap>
#include "fhswitchwidget.h"
#include "fhinfoicon.h"
#include "fhwarningicon.h"

class FhClickLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void mouseDoubleClick();
    // Emitted for any mouse button, since the handler does not look at which one was pressed.
    void mousePress();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
