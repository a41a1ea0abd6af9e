/*
 * Connects a spin box, a curve painter and a vertical zoom bar to one numeric keyframe track.
 * Confirming a value in the spin box writes a keyframe at the current time, and the toggle writes
 * or deletes one; both use the same creation path, which then widens the visible range where
 * needed. Value changes are either signalled to the outside or, for variable type 3, applied
 * straight to a hotspot of the current node. initGraph has to run first, because the spin box does
 * not exist before it.
 */
#include "fhanimatepropertygraph2.h"

#include "dockwidgetanimation.h"
#include "fhanimatehotspotheaderpainter.h"
#include "fhasker.h"
#include "fhenterspinbox.h"
#include "fhiconpixmap.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhscalescrollbar2.h"

#include <QDoubleSpinBox>
#include <QMenu>

void FhAnimatePropertyGraph2::initGraph(const QString &id, int type)
{
    trackId = id;
    variableType = type;
    auto *painter = new FhAnimateGraphPainter2(m_dock, this);
    if (!id.isEmpty()) {
        painter->trackId = id;
        painter->variableType = type;
    }
    m_spinBox = new FhEnterSpinBox(m_header);
    m_spinBox->setDecimals(2);
    m_spinBox->setRange(-3600, 3600);
    m_buttonBox->insertWidget(0, m_spinBox);
    connect(m_spinBox, &QDoubleSpinBox::valueChanged, this, &FhAnimatePropertyGraph2::slotValueChanged);
    connect(m_spinBox, &FhEnterSpinBox::valueConfirmed, this, &FhAnimatePropertyGraph2::slotValueConfirmed);
    connect(painter, &FhAnimatePainter2::setKeyframeAtTime, this, &FhAnimateProperty2::slotSetKeyframeAtTime);
    connect(painter, &FhAnimateGraphPainter2::fitGraph, this, &FhAnimatePropertyGraph2::fitGraph);
    connect(m_scrollBar, &FhScaleScrollbar2::scaleChanged, painter, &FhAnimateGraphPainter2::setVertScale);
    connect(m_scrollBar, &FhScaleScrollbar2::positionChanged, painter, &FhAnimateGraphPainter2::setVertPosition);
    m_scrollBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_scrollBar, &QWidget::customContextMenuRequested, this,
            &FhAnimatePropertyGraph2::showScrollbarContextMenu);
    // The painter asks the bar to scroll instead of moving itself; the bar's positionChanged then
    // brings the new position back, so the two stay in step.
    connect(painter, &FhAnimateGraphPainter2::requestVScroll, m_scrollBar, &FhScaleScrollbar2::setPosition);
    setPainter(painter);
}

void FhAnimatePropertyGraph2::showScrollbarContextMenu(const QPoint &point)
{
    QMenu menu(this);
    QAction *reset = menu.addAction(tr("Reset Scrollbar"));
    QAction *fit = menu.addAction(tr("Fit Graph"));
    QAction *chosen = menu.exec(m_scrollBar->mapToGlobal(point));
    if (chosen == fit) {
        fitGraph(true);
    } else if (chosen == reset) {
        // Restores the range last given to setMinValue and setMaxValue, which fitGraph changes in
        // the painter without touching the defaults.
        graphPainter()->rangeMin = defaultMin;
        graphPainter()->rangeMax = defaultMax;
        m_scrollBar->setScale(100);
        graphPainter()->update();
    }
}

// The value is the lower end of the axis as first shown, while the limit is the lowest value that
// can be entered. Keeping them apart lets a graph open on a narrower range than it accepts.
void FhAnimatePropertyGraph2::setMinValue(int value, int limit)
{
    defaultMin = value;
    graphPainter()->rangeMin = value;
    graphPainter()->lowestValue = limit;
    m_spinBox->setMinimum(limit);
}

void FhAnimatePropertyGraph2::setMaxValue(int value, int limit)
{
    defaultMax = value;
    graphPainter()->rangeMax = value;
    graphPainter()->highestValue = limit;
    m_spinBox->setMaximum(limit);
}

void FhAnimatePropertyGraph2::setUnit(const QString &suffix)
{
    graphPainter()->unitSuffix = suffix;
    m_spinBox->setSuffix(suffix);
}

void FhAnimatePropertyGraph2::setValue(double v)
{
    // With signals blocked, showing a value is not mistaken for a user's edit. The blocker also
    // silences the hotspot preview, hence the direct call for type 3.
    const QSignalBlocker blocker(m_spinBox);
    m_spinBox->setValue(v);
    if (variableType == 3)
        slotValueChanged(v);
}

double FhAnimatePropertyGraph2::value() const
{
    return m_spinBox->value();
}

void FhAnimatePropertyGraph2::slotToggleKeyframe()
{
    if (playing || !clip)
        return;
    FhKeyframe *k = clip->keyframeAt(KeyframeProperty(keyframeProperty), currentTime, trackId);
    // A keyframe goes only if the spin box still shows its value to within 0.1; otherwise it takes
    // the new value. With a keyframe at 10, a box at 10.05 deletes it and a box at 12 changes it
    // to 12.
    if (k && qAbs(k->value - m_spinBox->value()) < 0.1)
        clip->deleteKeyframeAtTime(currentTime, KeyframeProperty(keyframeProperty), trackId);
    else
        createModifyKeyframe();
}

void FhAnimatePropertyGraph2::createModifyKeyframe()
{
    if (!clip)
        return;
    FhKeyframe k;
    k.clipTitle = clip->title;
    k.property = keyframeProperty;
    k.time = currentTime;
    k.additionalTrackId = trackId;
    k.value = m_spinBox->value();
    FhKeyframe *existing = clip->keyframeAt(KeyframeProperty(keyframeProperty), currentTime, trackId);
    // Changing a value keeps the keyframe's existing type; a new keyframe starts as type 2.
    k.type = existing ? existing->type : 2;
    clip->createKeyframe(new FhKeyframe(k));
    fitGraph(false);
}

void FhAnimatePropertyGraph2::slotValueConfirmed()
{
    if (!playing)
        createModifyKeyframe();
}

void FhAnimatePropertyGraph2::slotValueChanged(double v)
{
    if (variableType != 3) {
        emit valueChanged(v);
        return;
    }
    // A hotspot track id has the form "id|pan" or "id|tilt". An id that does not split into
    // exactly two parts is ignored.
    const QStringList parts = trackId.split(QLatin1Char('|'));
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (parts.size() != 2 || !project || !project->currentNode())
        return;
    for (FhPanoramaElement *e : project->currentNode()->elements()) {
        auto *hs = dynamic_cast<FhPanoramaElementPointHotspot *>(e);
        if (!hs || hs->id() != parts.at(0))
            continue;
        if (parts.at(1) == QLatin1String("pan"))
            hs->setPan(v);
        else
            hs->setTilt(v);
    }
}

// Fits the value axis to the track, rounded outwards to a grid step. With shrink the range is
// replaced; without it the range can only grow, so adding a keyframe never cuts off what was
// visible. The zoom bar is reset even when there are fewer than two keyframes to fit.
void FhAnimatePropertyGraph2::fitGraph(bool shrink)
{
    FhAnimateGraphPainter2 *g = graphPainter();
    m_scrollBar->setScale(100);
    m_scrollBar->setPosition(0);
    FhKeyframeTrack *t = clip ? clip->track(KeyframeProperty(keyframeProperty), trackId) : nullptr;
    if (!t || t->size() < 2) {
        g->update();
        return;
    }
    double lo = 10000;
    double hi = -10000;
    for (const FhKeyframe *k : std::as_const(*t)) {
        lo = qMin(lo, k->value);
        hi = qMax(hi, k->value);
        // Bezier handles can lie beyond the keyframe values, so they count too. The last keyframe
        // has no curve after it, so its outgoing handle is left out.
        if (k->hasBezierType()) {
            lo = qMin(lo, k->inValue);
            hi = qMax(hi, k->inValue);
            if (!k->isLast) {
                lo = qMin(lo, k->outValue);
                hi = qMax(hi, k->outValue);
            }
        }
    }
    const int h = height() - 24;
    const int r = int(hi - lo);
    int s = 720;
    // Takes the smallest step that leaves at least 20 pixels per grid line. For values -20 to 70
    // in a row 124 high, h is 100 and r is 90: step 10 gives about 11 pixels, step 30 gives 33, so
    // s is 30 and the range becomes -30 to 90.
    for (int step : {5, 10, 30, 60, 90, 180, 360}) {
        if (r <= 0 || double(h) / (double(r) / step) >= 20) {
            s = step;
            break;
        }
    }
    // The remainder keeps the sign of the value, so this rounds towards zero; a low end at or
    // below zero therefore needs one more step down.
    int low = int(lo) - (int(lo) % s);
    if (lo <= 0)
        low -= s;
    int high = int(hi) - (int(hi) % s);
    if (hi > 0)
        high += s;
    if (shrink) {
        g->rangeMin = low;
        g->rangeMax = high;
    } else {
        g->rangeMin = qMin(low, g->rangeMin);
        g->rangeMax = qMax(g->rangeMax, high);
    }
    g->update();
}
