/*
 * Draws one variable's keyframes along a time line, finds them by x alone and edits their values
 * in a modal dialog that suits variableType. Dragging is left to helpers of the base painter; move
 * and release events that belong to no drag are passed on. Both askKeyframeValue(), for an
 * existing keyframe, and addKeyframeAt(), for a new one, go through editValue(). A new keyframe is
 * not inserted here but leaves as the signal setKeyframeAtTime.
 */
#include "fhanimateadditionalpainter.h"

#include "dockwidgetanimation.h"
#include "fhtext.h"

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QMouseEvent>
#include <QPainter>

FhAnimateAdditionalPainter::FhAnimateAdditionalPainter(DockWidgetAnimation *d, QWidget *parent)
    : FhAnimatePainter2(d, parent)
{
    property = 4;
}

// The y is ignored, so a hit counts over the full height. The range is half open: a keyframe at
// content x 100 is hit from 94 to 105, the width of its painted diamond. Where two overlap, the
// first in track order wins.
FhKeyframe *FhAnimateAdditionalPainter::keyframeAt(int x, int)
{
    FhKeyframeTrack *t = paintedTrack();
    if (!t)
        return nullptr;
    const int cx = int(toContentX(x));
    for (FhKeyframe *k : std::as_const(*t)) {
        const double kx = timeToContentX(k->time);
        if (kx - 6 <= cx && cx < kx + 6)
            return k;
    }
    return nullptr;
}

void FhAnimateAdditionalPainter::setSelectionRect(bool visible, const QRect &rect, bool additive)
{
    FhAnimatePainter2::setSelectionRect(visible, rect, additive);
    const QRect r = rect.intersected(this->rect());
    selectKeyframes(additive, [&](const FhKeyframe *k) -> std::optional<bool> {
        // No answer, rather than false, keeps keyframes of other tracks apart from those of this
        // track outside the rectangle.
        if (k->additionalTrackId != trackId)
            return std::nullopt;
        // The keyframe is tested as a strip one pixel wide and as high as the widget, so the
        // rectangle's vertical position within the widget does not matter.
        return r.intersects(QRect(int(timeToX(k->time)), 0, 1, height()));
    });
}

QString FhAnimateAdditionalPainter::labelOf(const FhKeyframe *k) const
{
    switch (variableType) {
    case 1:
        return QString::number(k->value, 'f', 2);
    case 2:
        return k->valueString;
    case 0:
        return k->valueString.isEmpty() ? tr("<empty>") : k->valueString;
    default:
        return QString();
    }
}

void FhAnimateAdditionalPainter::mousePressEvent(QMouseEvent *event)
{
    if (ignoresInput())
        return;
    const QPoint pos = event->position().toPoint();
    pressKeyframeOnTimeline(event, pos);
}

void FhAnimateAdditionalPainter::mouseMoveEvent(QMouseEvent *event)
{
    if (ignoresInput())
        return;
    if (!stepTimelineDrag(event->position().toPoint().x()))
        event->ignore();
}

void FhAnimateAdditionalPainter::mouseReleaseEvent(QMouseEvent *event)
{
    if (ignoresInput())
        return;
    // Stopped before the drag test, so that scrolling ends on a release without a drag too.
    stopAutoScroll();
    if (!moveDrag && !stretchDrag) {
        event->ignore();
        return;
    }
    endKeyframeDrag();
}

void FhAnimateAdditionalPainter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.translate(-scrollOffset(), 0);
    paintTimeGrid(painter, contentWidth(), height());
    if (FhKeyframeTrack *t = paintedTrack()) {
        for (FhKeyframe *k : std::as_const(*t)) {
            const double x = timeToContentX(k->time);
            const QColor line = outlineColor();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(line, 1));
            painter.drawLine(QPointF(x, 0), QPointF(x, height()));
            const int left = int(x - 6);
            const int top = int((height() - 12) / 2);
            const QPolygon diamond({QPoint(left + 6, top), QPoint(left + 12, top + 6), QPoint(left + 6, top + 12),
                                    QPoint(left, top + 6), QPoint(left + 6, top)});
            painter.setBrush(k->isSelected ? trackColor.darker(105) : inactiveColor.lighter(105));
            painter.setPen(QPen(line, 2));
            painter.drawPolygon(diamond);
            painter.setBrush(Qt::NoBrush);
            FhKeyframe *next = clip->followingKeyframe(k);
            // The label must end before the next diamond: 15 is the label's own offset of 9 plus
            // the 6 by which that diamond reaches left. With the next keyframe 80 pixels on, 65
            // remain; the last keyframe gets the full 200.
            const double nextX = next ? timeToContentX(next->time) : x + 100000;
            const int w = int(qMin(200.0, nextX - x - 15));
            QString label = labelOf(k);
            QFont f = painter.font();
            f.setPointSize(10);
            painter.setFont(f);
            elideText(label, w, &painter);
            painter.drawText(QRect(int(x + 9), int(height() / 2 - 10), w, 20), Qt::AlignVCenter, label);
        }
    }
    painter.resetTransform();
    paintOverlay(painter);
}

// Returns true only when the dialog was accepted and, unless force is set, something changed;
// otherwise both outputs keep their contents.
bool FhAnimateAdditionalPainter::editValue(int x, int y, double *value, QString *valueString, bool force)
{
    if (x < 0) {
        x = int(timeToContentX(currentTime));
        y = height() / 2;
    }
    QDialog dialog(this);
    dialog.setWindowTitle(tr("Edit Value"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    grid->addWidget(new QLabel(tr("Value:"), &dialog), 0, 0);
    QLineEdit *line = nullptr;
    QDoubleSpinBox *spin = nullptr;
    QComboBox *combo = nullptr;
    auto *row = new QHBoxLayout;
    if (variableType == 0) {
        line = new QLineEdit(*valueString, &dialog);
        row->addWidget(line);
    } else if (variableType == 1) {
        spin = new QDoubleSpinBox(&dialog);
        spin->setRange(-99999999.99, 99999999.99);
        spin->setDecimals(2);
        spin->setValue(*value);
        row->addStretch();
        row->addWidget(spin);
    } else if (variableType == 2) {
        combo = new QComboBox(&dialog);
        combo->addItem(tr("true"), QStringLiteral("true"));
        combo->addItem(tr("false"), QStringLiteral("false"));
        // An empty value preselects false. A text that matches neither entry makes findData()
        // return -1, which is raised to 0, the entry for true.
        combo->setCurrentIndex(valueString->isEmpty() ? 1 : qMax(0, combo->findData(*valueString)));
        row->addStretch();
        row->addWidget(combo);
    }
    grid->addLayout(row, 0, 1);
    addOkCancel(dialog, layout);
    placeDialog(dialog, x, y);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    const double newValue = spin ? spin->value() : *value;
    // Whichever value has no editor is carried over unchanged, so both pointers must be valid for
    // every type.
    const QString newString = line ? line->text() : combo ? combo->currentData().toString() : *valueString;
    if (!accepted)
        return false;
    if (!force && newValue == *value && newString == *valueString)
        return false;
    *value = newValue;
    *valueString = newString;
    return true;
}

bool FhAnimateAdditionalPainter::askKeyframeValue(FhKeyframe *k, int x, int y)
{
    return editValue(x, y, &k->value, &k->valueString, false);
}

QString FhAnimateAdditionalPainter::keyframeValueUndoText() const
{
    return tr("Edit Keyframe Value");
}

void FhAnimateAdditionalPainter::addKeyframeAt(const QPoint &pos)
{
    double value = 0;
    QString text;
    // Forced, because accepting the untouched defaults, 0 or an empty text, must still create a
    // keyframe.
    if (editValue(pos.x(), pos.y(), &value, &text, true))
        emit setKeyframeAtTime(qRound(xToTime(pos.x())), value, text);
}
