/*
 * Implements the base widget for painting keyframe rows along a time axis and for editing them.
 * Horizontal scale and position, both percentages of the content width, turn times into pixels and
 * back, and painting and dragging share that mapping. A drag runs from press through steps to end:
 * the clip takes a snapshot first, changes the keyframes on each step, and commits or discards at
 * the end. Scrolling past an edge is only requested by signal, with a timer repeating the request.
 * Subclasses supply the marks, hit tests and value dialog through virtual methods.
 */
#include "fhanimatepainter2.h"

#include "dockwidgetanimation.h"
#include "fhdialog.h"
#include "fhroundhalfaway.h"
#include "fhsettings.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSpinBox>
#include <QScreen>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {
QColor desaturated(const QColor &c, double factor)
{
    QColor h = c.toHsv();
    return QColor::fromHsv(h.hue(), int(h.saturation() * factor), h.value(), 255);
}
} // namespace

// ---- time mapping, grid, drags --------------------------------------------------------------

FhAnimatePainter2::FhAnimatePainter2(DockWidgetAnimation *d, QWidget *parent)
    : QWidget(parent)
    , dock(d)
{
    // Only outside the dark theme does the widget fill its own background.
    if (!FhSettings::value(FhSettingKeys::general::darktheme)) {
        setBackgroundRole(QPalette::Window);
        setAutoFillBackground(true);
    }
    scrollTimer = new QTimer(this);
    connect(scrollTimer, &QTimer::timeout, this, &FhAnimatePainter2::slotScrollTimer);
    // Move events must also arrive with no button held.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Focus by click is what lets keyPressEvent() see Delete and focusOutEvent() clear the
    // selection.
    setFocusPolicy(Qt::ClickFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &FhAnimatePainter2::showContextMenu);
}

FhAnimatePainter2::~FhAnimatePainter2()
{
    delete dragOriginal;
}

int FhAnimatePainter2::contentWidth() const
{
    // The scale is the visible share in percent: with 500 pixels between the margins and a scale
    // of 50, the content is 1000 pixels wide.
    return int((width() - 2 * kMargin) / horizontalScale * 100);
}

double FhAnimatePainter2::unitWidth() const
{
    // An empty clip counts as length 1, which avoids a division by zero.
    return double(contentWidth()) / (clipLength > 0 ? clipLength : 1);
}

double FhAnimatePainter2::timeToContentX(double time) const
{
    return kMargin + unitWidth() * time;
}

double FhAnimatePainter2::xToTime(double x) const
{
    // Adds the scrolled-off part before dividing. With content 1000 wide, length 100 and position
    // 25, a point 50 pixels right of the margin gives (250 + 50) / 10 = 30.
    return (horizontalPosition * contentWidth() / 100.0 + x - kMargin) / unitWidth();
}

int FhAnimatePainter2::timeGridStep(int w, int length)
{
    // Takes the smallest step whose lines are at least 50 pixels apart. For width 1000 and length
    // 300, step 10 gives 33 pixels and step 20 gives 67, so 20 is used.
    const int steps[] = {10, 20, 50, 100, 300};
    const double len = length > 0 ? length : 1;
    for (int s : steps) {
        if (double(w) * s / len >= 50)
            return s;
    }
    return 600;
}

FhKeyframeTrack *FhAnimatePainter2::paintedTrack() const
{
    return clip ? clip->track(KeyframeProperty(property), trackId) : nullptr;
}

void FhAnimatePainter2::setSelectionRect(bool visible, const QRect &rect, bool)
{
    selectionRect = rect;
    selectionVisible = visible;
    update();
}

void FhAnimatePainter2::selectKeyframes(bool additive,
                                        const std::function<std::optional<bool>(const FhKeyframe *)> &inside)
{
    FhKeyframeTrack *t = paintedTrack();
    if (!t)
        return;
    bool changed = false;
    for (FhKeyframe *k : std::as_const(*t)) {
        const std::optional<bool> in = inside(k);
        // An empty optional leaves the keyframe as it is. In additive mode keyframes are only
        // added to the selection, never dropped from it.
        if (in && *in != k->isSelected && (*in || !additive)) {
            k->isSelected = *in;
            changed = true;
        }
    }
    // The clip is notified once after the loop, and only if some flag really changed.
    if (changed) {
        update();
        clip->setKeyframesSelectionChanged();
    }
}

FhKeyframe *FhAnimatePainter2::keyframeAt(int, int)
{
    // With no marks in the base, a double-click goes on to addKeyframeAt() and the context menu
    // does not open; subclasses override this to enable both.
    return nullptr;
}

void FhAnimatePainter2::slotCollapsePanel(bool v)
{
    collapsed = v;
    update();
}

void FhAnimatePainter2::slotScrollTimer()
{
    if (scrollingLeft) {
        if (horizontalPosition > 0) {
            // Each tick asks for a tenth of the visible share, so a scale of 50 moves the position
            // by 5.
            emit requestHScroll(horizontalPosition - horizontalScale * 0.1f);
        } else {
            scrollingLeft = false;
            scrollTimer->stop();
        }
    }
    if (scrollingRight) {
        if (horizontalScale + horizontalPosition < 100) {
            emit requestHScroll(horizontalPosition + horizontalScale * 0.1f);
        } else {
            scrollingRight = false;
            // At the right end scrolling turns into lengthening the clip, at a slower pace. The
            // check below already sends the first request in this same tick.
            growingClip = true;
            scrollTimer->setInterval(500);
        }
    }
    // Grows by up to 5 percent, less when zoomed in, but by at least 1. Length 1010 at scale 100
    // gives 1060.5, rounded up to 1061; length 10 at scale 10 gives 11.
    if (growingClip)
        emit requestHExpand(qMax(clipLength + 1, int(std::ceil(clipLength * (1 + horizontalScale * 0.0005)))));
}

void FhAnimatePainter2::autoScrollHorizontal(int x)
{
    // The first step is sent at once and the timer sends the rest. While it runs, further moves
    // outside add nothing, so the speed does not depend on how often the mouse moves.
    if (x < 0 && !scrollTimer->isActive()) {
        if (horizontalPosition > 0) {
            emit requestHScroll(horizontalPosition - horizontalScale * 0.1f);
            scrollingLeft = true;
            scrollTimer->start(100);
        }
    } else if (x > width() && !scrollTimer->isActive()) {
        if (horizontalScale + horizontalPosition < 100) {
            emit requestHScroll(horizontalPosition + horizontalScale * 0.1f);
            scrollingRight = true;
            scrollTimer->start(100);
        } else {
            emit requestHExpand(qMax(clipLength + 1, int(std::ceil(clipLength * (1 + horizontalScale * 0.0005)))));
            growingClip = true;
            scrollTimer->start(500);
        }
    } else if (x > 0 && x < width()) {
        // Reached only strictly inside the widget; exactly on an edge the current state is kept.
        stopAutoScroll();
    }
}

void FhAnimatePainter2::stopAutoScroll()
{
    scrollTimer->stop();
    scrollingLeft = scrollingRight = growingClip = false;
}

QColor FhAnimatePainter2::outlineColor() const
{
    return hasFocus() ? trackColor : desaturated(trackColor, 0.75);
}

void FhAnimatePainter2::keyPressEvent(QKeyEvent *event)
{
    // Keys not handled here, and Delete during playback, are ignored so that the parent widget can
    // take them.
    if (!playing && clip && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        clip->deleteKeyframe();
        return;
    }
    event->ignore();
}

void FhAnimatePainter2::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // The selection must survive focus lost to this painter's own menu or stretch dialog, a
    // selection across tracks, and a Ctrl-click elsewhere. The keyboard is queried directly
    // because a focus event carries no modifiers.
    if (clip && !menuOpen && !stretchDialogOpen && !clip->multiTrackSelection
        && !(QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier))
        clip->deselectKeyframesPerProp(KeyframeProperty(property), QString());
}

void FhAnimatePainter2::paintTimeGrid(QPainter &painter, int w, int height) const
{
    painter.setPen(Qt::lightGray);
    const int step = timeGridStep(w, clipLength);
    const double spacing = double(w) * step / (clipLength > 0 ? clipLength : 1);
    for (int k = 0; clipLength >= 0 && k * step <= clipLength; ++k) {
        // Each line is rounded from its own exact position, so rounding errors do not add up along
        // the grid.
        const int x = kMargin + qRound(k * spacing);
        painter.drawLine(x, 0, x, height);
    }
    if (!clip || !clip->videoPano)
        painter.fillRect(QRect(w + kMargin, 0, kMargin, height), Qt::gray);
}

void FhAnimatePainter2::paintOverlay(QPainter &painter)
{
    const int w = contentWidth();
    painter.save();
    painter.translate(-scrollOffset(), 0);
    painter.setPen(Qt::red);
    // While followDragPosition is set, the line follows dragPosition, a percentage of the content
    // width, instead of the current time.
    const double c = followDragPosition ? w * dragPosition / 100.0 : unitWidth() * currentTime;
    const int x = qRound(c) + kMargin;
    painter.drawLine(x, 0, x, height());
    painter.restore();
    // The selection rectangle is in widget coordinates, so it is drawn after the scroll
    // translation has been undone.
    if (selectionVisible) {
        painter.fillRect(selectionRect, QColor(255, 255, 255, 120));
        painter.setPen(Qt::darkGray);
        painter.drawRect(selectionRect);
    }
}

void FhAnimatePainter2::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.translate(-scrollOffset(), 0);
    paintTimeGrid(painter, contentWidth(), height());
    // paintOverlay() applies the scroll offset itself; without the reset the playhead would be
    // shifted twice.
    painter.resetTransform();
    paintOverlay(painter);
}

void FhAnimatePainter2::pressKeyframeOnTimeline(QMouseEvent *event, const QPoint &pos)
{
    FhKeyframe *k = keyframeAt(pos.x(), pos.y());
    if (!k) {
        // A press on empty space is passed on to the parent widget.
        event->ignore();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // stepKeyframeDrag() measures movement from this time, so it must be set for every new
        // drag.
        pressTime = xToTime(pos.x());
        beginKeyframeDrag(k, event->modifiers());
    }
    update();
}

bool FhAnimatePainter2::stepTimelineDrag(int x)
{
    // False tells the caller that no keyframe drag is running and nothing was changed.
    if (!moveDrag && !stretchDrag)
        return false;
    stepKeyframeDrag(xToTime(x));
    autoScrollHorizontal(x);
    clip->notifyCurrentValuesChanged();
    return true;
}

void FhAnimatePainter2::beginKeyframeDrag(FhKeyframe *k, Qt::KeyboardModifiers modifiers)
{
    // Pressing an unselected keyframe without Ctrl starts a new selection; pressing a selected one
    // keeps the group so that it can be dragged together.
    if (!(modifiers & Qt::ControlModifier) && !k->isSelected)
        clip->deselectKeyframes();
    delete dragOriginal;
    dragKeyframe = k;
    // This copy keeps the starting time, which endKeyframeDrag() compares with the final one.
    dragOriginal = new FhKeyframe(*k);
    // Alt stretches only when at least two keyframes are selected; otherwise the drag is a plain
    // move.
    if ((modifiers & Qt::AltModifier) && clip->selectedKeyframeCount() > 1) {
        stretchDrag = true;
        clip->snapshotSelectedKeyframes();
        stretchPivot = 100000;
        const auto selected = clip->selectedKeyframes();
        for (auto it = selected.cbegin(); it != selected.cend(); ++it)
            stretchPivot = qMin(stretchPivot, it.key());
        // Distance from the earliest selected keyframe to the grabbed one. It is 0 when the pivot
        // itself is grabbed, and stepKeyframeDrag() then does nothing, as it divides by this
        // value.
        stretchOffset = k->time - stretchPivot;
    } else {
        moveDrag = true;
        // Select the keyframe before the snapshot, so that it belongs to the selection being
        // saved.
        k->isSelected = true;
        clip->snapshotSelectedKeyframes();
        clip->setKeyframesSelectionChanged();
    }
}

void FhAnimatePainter2::stepKeyframeDrag(double t)
{
    if (moveDrag) {
        // Moves go in whole time units, and pressTime advances only by what was applied, so the
        // rest carries over. From 10, a drag to 12.4 moves by 2 and leaves pressTime at 12; going
        // on to 12.6 moves by 1 more. If the clip refuses a move, pressTime stays and the next
        // step tries the full distance again.
        const int delta = fhRoundHalfAwayToInt(t - pressTime);
        if (delta != 0 && clip->moveSelectedKeyframes(delta))
            pressTime += delta;
    } else if (stretchDrag && stretchOffset != 0 && t > stretchPivot) {
        // Here pressTime stays fixed, so the factor covers the whole drag, with 0 meaning no
        // change. With the pivot at 100 and a keyframe grabbed at 150, dragging to 175 gives 25 /
        // 50 = 0.5.
        clip->stretchSelectedKeyframes(stretchPivot, double(int(t - pressTime)) / stretchOffset);
    }
}

void FhAnimatePainter2::endKeyframeDrag()
{
    if (moveDrag || stretchDrag) {
        // Remembered because the flags are cleared before the commit needs to know which kind of
        // drag it was.
        const bool stretch = stretchDrag;
        moveDrag = stretchDrag = false;
        // A grabbed keyframe that is back at its starting time counts as no change, so the
        // snapshot is dropped instead of committed.
        if (dragKeyframe && dragOriginal && dragKeyframe->time == dragOriginal->time)
            clip->discardKeyframeSnapshot();
        else
            clip->commitKeyframeChanges(stretch);
    }
    delete dragOriginal;
    dragOriginal = nullptr;
    dragKeyframe = nullptr;
}

// ---- value and stretch dialogs, the keyframe menu -------------------------------------------

void FhAnimatePainter2::editKeyframeValue(FhKeyframe *k, int x, int y)
{
    // The dialog edits a copy, so cancelling leaves the keyframe untouched. The clip is given the
    // states before and after the edit.
    FhKeyframe old = *k;
    FhKeyframe now = *k;
    if (askKeyframeValue(&now, x, y)) {
        *k = now;
        clip->modifyKeyframe(keyframeValueUndoText(), &old, &now);
        update();
    }
}

bool FhAnimatePainter2::askKeyframeValue(FhKeyframe *, int, int)
{
    // Reports a cancelled edit, so editKeyframeValue() changes nothing until a subclass supplies a
    // dialog.
    return false;
}

QString FhAnimatePainter2::keyframeValueUndoText() const
{
    return tr("Edit Keyframe Value");
}

void FhAnimatePainter2::addKeyframeAt(const QPoint &)
{
}

void FhAnimatePainter2::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (ignoresInput() || collapsed || event->button() == Qt::RightButton)
        return;
    const QPoint pos = event->position().toPoint();
    if (FhKeyframe *k = keyframeAt(pos.x(), pos.y())) {
        editKeyframeValue(k, pos.x(), pos.y());
        return;
    }
    addKeyframeAt(pos);
}

void FhAnimatePainter2::showContextMenu(const QPoint &pos)
{
    if (!clip || playing)
        return;
    FhKeyframe *k = keyframeAt(pos.x(), pos.y());
    if (!k)
        return;
    QMenu menu(this);
    QAction *stretch = menu.addAction(tr("Stretch Keyframes..."));
    QAction *invert = menu.addAction(tr("Invert Keyframes"));
    menu.addSeparator();
    QAction *edit = menu.addAction(QIcon(QStringLiteral(":/images/actions/tool.png")), tr("Edit Value..."));
    menu.addSeparator();
    QAction *copy = menu.addAction(QIcon(QStringLiteral(":/images/copy.png")), tr("Copy Keyframe"));
    QAction *remove = menu.addAction(QIcon(QStringLiteral(":/images/actions/remove.png")), tr("Delete Keyframe"));
    // Selected before counting, so with one other keyframe already selected the count is 2 and the
    // group actions are enabled. The existing selection is kept.
    k->isSelected = true;
    const bool several = clip->selectedKeyframeCount() >= 2;
    stretch->setEnabled(several);
    invert->setEnabled(several);
    if (several) {
        remove->setText(tr("Delete Keyframes"));
        copy->setText(tr("Copy Keyframes"));
    }
    const QPoint global = mapToGlobal(pos);
    int x = global.x();
    // The menu is placed 100 pixels above the click before being fitted to the screen.
    int y = global.y() - 100;
    if (QScreen *screen = this->screen())
        fitToScreen(screen, x, y, menu.sizeHint().width(), menu.sizeHint().height(), 0);
    // Tells focusOutEvent() to keep the selection, which the menu actions work on.
    menuOpen = true;
    QPointer<FhAnimatePainter2> guard(this);
    QAction *chosen = menu.exec(QPoint(x, y));
    if (!guard)
        return;
    menuOpen = false;
    if (!chosen || !clip)
        return;
    if (chosen == edit)
        editKeyframeValue(k, pos.x(), pos.y());
    else if (chosen == stretch)
        editKeyframesStretch(global.x(), global.y());
    else if (chosen == invert)
        timeInvertKeyframes();
    else if (chosen == copy)
        clip->copyKeyframe();
    else if (chosen == remove)
        clip->deleteKeyframe();
}

void FhAnimatePainter2::timeInvertKeyframes()
{
    if (!clip)
        return;
    // The snapshot has to come before the times change.
    clip->snapshotSelectedKeyframes();
    clip->invertKeyframeTimes();
    update();
}

void FhAnimatePainter2::editKeyframesStretch(int xPos, int yPos)
{
    if (!clip)
        return;
    QDialog dialog(this);
    dialog.setWindowTitle(tr("Set Stretch Value"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Stretch:"), &dialog));
    auto *spin = new QSpinBox(&dialog);
    spin->setRange(1, 1000);
    // 100 percent is the present spacing and is treated as no change below.
    spin->setValue(100);
    spin->setSuffix(QStringLiteral("%"));
    row->addWidget(spin);
    layout->addLayout(row);
    addOkCancel(dialog, layout);
    int x = xPos;
    int y = yPos;
    if (QScreen *screen = this->screen())
        fitToScreen(screen, x, y, dialog.sizeHint().width(), dialog.sizeHint().height(), 0);
    dialog.move(x, y);
    // Like menuOpen, this keeps the selection while the dialog has the focus.
    stretchDialogOpen = true;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    stretchDialogOpen = false;
    if (accepted && spin->value() != 100 && clip) {
        // The earliest selected time becomes the pivot, as in an Alt drag.
        stretchPivot = 100000;
        const auto selected = clip->selectedKeyframes();
        for (auto it = selected.cbegin(); it != selected.cend(); ++it)
            stretchPivot = qMin(stretchPivot, it.key());
        clip->snapshotSelectedKeyframes();
        // The clip expects the change relative to the present spacing: 150 percent becomes 0.5 and
        // 50 percent becomes -0.5, the same scale as in stepKeyframeDrag().
        clip->stretchSelectedKeyframes(stretchPivot, (spin->value() - 100) / 100.0);
        clip->commitKeyframeChanges(true);
        update();
    }
    moveDrag = false;
}
// Takes widget coordinates, unlike editKeyframesStretch(), which takes global ones. Call it once
// the dialog has its contents, because the fit uses the size hint.
void FhAnimatePainter2::placeDialog(QDialog &dialog, int x, int y)
{
    const QPoint g = mapToGlobal(QPoint(x, y));
    int gx = g.x();
    int gy = g.y();
    if (QScreen *screen = this->screen())
        fitToScreen(screen, gx, gy, dialog.sizeHint().width(), dialog.sizeHint().height(), 0);
    dialog.move(gx, gy - 130);
}

// Call this after the other rows are added, since the buttons go to the end of the layout. The
// dialog owns them, and the fixed size constraint holds it at its size hint so that the user
// cannot resize it.
QDialogButtonBox *FhAnimatePainter2::addOkCancel(QDialog &dialog, QVBoxLayout *layout)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return buttons;
}
