/*
 * Builds the stack of track rows under a shared timeline header and keeps them in step. The
 * header's signals arrive in slots that store the new time, scroll, scale or playhead here and
 * copy it into the row painters, which then repaint. Choosing a clip rebuilds the rows of its
 * additional tracks, sets the rows' visibility and returns to time 0. Gestures that cross rows,
 * such as the rubber band and the length drag, are handled here and passed on in row coordinates.
 * Keyframe and track edits go through the clip, the project controller or the dock.
 */
#include "fhanimateproperties2.h"

#include "dockwidgetanimation.h"
#include "fhanimatehotspotheader.h"
#include "fhanimateproperty2.h"
#include "fhanimatepropertyadditional.h"
#include "fhanimatepropertygraph2.h"
#include "fhanimatepropertyprojection2.h"
#include "fhanimationedits.h"
#include "fhanimationkeyframecurve.h"
#include "fhasker.h"
#include "fhdialog.h"
#include "fhsettings.h"
#include "fhtext.h"
#include "fhenterspinbox.h"
#include "fhpanoprojectcontroller.h"
#include "fhpropertiesheader2.h"
#include "fhscalescrollbar2.h"
#include "fhtimeline2.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvpanorama.h"
#include "skinvocabulary.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
const QColor kAdditionalColour(QStringLiteral("#FFB900"));
// Width in pixels of the strip at the right edge where a drag changes the clip length. It equals
// the painters' kMargin; the projection painter shows its resize cursor by that value, so change
// both together.
const int kEndStrip = 12;
} // namespace

FhAnimateProperties2::FhAnimateProperties2(QSharedPointer<FhPanoProjectController> controller,
                                           HlvPanoramaProjectSPtr project, DockWidgetAnimation *dock)
    : QWidget(dock)
    , m_dock(dock)
    , m_project(project)
    , m_controller(controller)
{
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setMouseTracking(true);

    m_mainLayout = new QVBoxLayout;
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);
    m_scrollArea = new ResizeScrollArea(this);
    m_scrollArea->setLineWidth(0);
    m_scrollArea->setFrameStyle(0);
    m_scrollArea->setContentsMargins(0, 0, 0, 0);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    // Neither the viewport nor the inner widget fills its background, so the hint text that
    // paintEvent() draws on this widget shows through where no row covers it.
    m_scrollArea->viewport()->setAutoFillBackground(false);
    auto *inner = new QWidget;
    inner->setAutoFillBackground(false);
    m_trackLayout = new QVBoxLayout(inner);
    m_trackLayout->setContentsMargins(0, 0, 0, 0);
    m_trackLayout->setSpacing(0);
    // The stretch stays the last layout item and pushes the rows to the top. addRow() relies on it
    // when it inserts at count() - 1.
    m_trackLayout->addStretch();
    m_scrollArea->setWidget(inner);
    connect(m_scrollArea, &ResizeScrollArea::signalResize, this, &FhAnimateProperties2::slotTracksScrollAreaResized);

    // The header must exist before the first row is set up, since setupRowPainter() connects the
    // rows to it and setHeaderWidth() uses it.
    m_header = new FhPropertiesHeader2(project, this);
    connect(m_header, &FhPropertiesHeader2::scrollPositionChanged, this,
            &FhAnimateProperties2::slotScrollPositionChanged);
    connect(m_header, &FhPropertiesHeader2::scrollScaleChanged, this, &FhAnimateProperties2::slotScrollScaleChanged);
    connect(m_header, &FhPropertiesHeader2::dragPositionChanged, this, &FhAnimateProperties2::slotDragPositionChanged);
    connect(m_header, &FhPropertiesHeader2::currentTimeChanged, this, &FhAnimateProperties2::slotCurrentTimeChanged);
    connect(m_header, &FhPropertiesHeader2::animLengthChanged, this,
            &FhAnimateProperties2::slotRequestChangeAnimLength);
    connect(m_header, &FhPropertiesHeader2::signalSetDragMode, this, &FhAnimateProperties2::slotSetDragMode);
    connect(m_header, &FhPropertiesHeader2::timelineMouseDown, this, &FhAnimateProperties2::timelineMouseDown);
    connect(m_header, &FhPropertiesHeader2::createClip, this, &FhAnimateProperties2::createClip);
    connect(m_header, &FhPropertiesHeader2::removeClip, this, &FhAnimateProperties2::removeClip);
    connect(m_header, &FhPropertiesHeader2::duplicateClip, this, &FhAnimateProperties2::duplicateClip);
    connect(m_header, &FhPropertiesHeader2::changeCurrentClip, this, &FhAnimateProperties2::changeCurrentClip);
    connect(m_header, &FhPropertiesHeader2::toggleKeyframes, this, &FhAnimateProperties2::toggleKeyframes);
    connect(m_header, &FhPropertiesHeader2::magicKeyframes, this, &FhAnimateProperties2::magicKeyframes);
    connect(m_header, &FhPropertiesHeader2::jumpToNextKeyframe, this, &FhAnimateProperties2::jumpToNextKeyframe);
    connect(m_header, &FhPropertiesHeader2::jumpToPrevKeyframe, this, &FhAnimateProperties2::jumpToPrevKeyframe);
    m_mainLayout->addWidget(m_header);
    m_mainLayout->addWidget(m_scrollArea);

    const QString degree = QString(QChar(176));
    struct Fixed {
        FhAnimatePropertyGraph2 **row;
        QString title;
        int min, max, lo, hi;
        QColor colour;
    };
    // The array order is also the property number: pan 0, tilt 1, FoV 2. getCurrentValues() and
    // slotSmoothKeyframes() use the same numbers, so rows can't be reordered here without changing
    // them too.
    const Fixed fixed[] = {{&m_panRow, tr("Pan:"), -360, 360, -3600, 3600, Qt::red},
                           {&m_tiltRow, tr("Tilt:"), -90, 90, -90, 90, Qt::green},
                           {&m_fovRow, tr("FoV:"), 0, 180, 0, 360, Qt::blue}};
    // addGraphProperty() answers null without a live project, and its result is used unchecked
    // here; the caller's shared pointer keeps the project alive during construction.
    for (int i = 0; i < 3; ++i) {
        FhAnimatePropertyGraph2 *row = addGraphProperty(fixed[i].title);
        *fixed[i].row = row;
        row->keyframeProperty = i;
        row->painter()->property = i;
        row->setMinValue(fixed[i].min, fixed[i].lo);
        row->setMaxValue(fixed[i].max, fixed[i].hi);
        row->setUnit(degree);
        setupRowPainter(row, fixed[i].colour);
    }
    m_panRow->graphPainter()->unboundedValues = true;
    connect(m_panRow, &FhAnimatePropertyGraph2::valueChanged, this, &FhAnimateProperties2::panChanged);
    connect(m_tiltRow, &FhAnimatePropertyGraph2::valueChanged, this, &FhAnimateProperties2::tiltChanged);
    connect(m_fovRow, &FhAnimatePropertyGraph2::valueChanged, this, &FhAnimateProperties2::fovChanged);

    m_projectionRow = new FhAnimatePropertyProjection2(tr("Projection:"), project, dock, dock);
    setupRowPainter(m_projectionRow, kAdditionalColour);
    addRow(m_projectionRow);

    setHeaderWidth(150);
    setLayout(m_mainLayout);
    setMinimumWidth(600);
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &FhAnimateProperties2::showContextMenu);
    // The timer repeats, so the clip length keeps changing while the mouse is held still outside
    // the end strip.
    m_durationTimer.setSingleShot(false);
    connect(&m_durationTimer, &QTimer::timeout, this, &FhAnimateProperties2::slotDragClipDuration);
}

void FhAnimateProperties2::setupRowPainter(FhAnimateProperty2 *row, const QColor &colour)
{
    FhAnimatePainter2 *p = row->painter();
    p->trackColor = colour;
    const QColor hsv = colour.toHsv();
    // Halving the saturation gives a paler shade of the same hue for what is not active: pure red
    // with saturation 255 gets 127.
    p->inactiveColor = QColor::fromHsv(hsv.hue(), hsv.saturation() / 2, hsv.value(), 255);
    connect(row, &FhAnimateProperty2::changeCurrentTime, this, &FhAnimateProperties2::slotCurrentTimeChanged);
    connect(row, &FhAnimateProperty2::signalTryCollapsePanel, this, &FhAnimateProperties2::slotTryCollapsePanel);
    connect(row, &FhAnimateProperty2::signalSmoothKeyframes, this, &FhAnimateProperties2::slotSmoothKeyframes);
    connect(row, &FhAnimateProperty2::requestHScroll, m_header, &FhPropertiesHeader2::setTimelinePosition);
    connect(row, &FhAnimateProperty2::requestHExpand, this, &FhAnimateProperties2::slotRequestChangeAnimLength);
}

void FhAnimateProperties2::addRow(FhAnimateProperty2 *row)
{
    m_rows.append(row);
    // Inserts above the trailing stretch, so a row has the same index in the layout as in m_rows.
    // updateAdditionalTracks() depends on this when it inserts into both at one index.
    m_trackLayout->insertWidget(m_trackLayout->count() - 1, row);
    row->setHeaderWidth(m_headerWidth);
    applyViewState(row);
}

void FhAnimateProperties2::applyViewState(FhAnimateProperty2 *row)
{
    // Row and painter keep their own copies of the view state. A row created while a clip is open
    // would otherwise start with default time, scale and scroll until the next change of each.
    row->clip = m_currentClip;
    row->currentTime = m_currentTime;
    row->playing = m_playing;
    FhAnimatePainter2 *p = row->painter();
    p->clip = m_currentClip;
    p->currentTime = m_currentTime;
    p->clipLength = m_animLength;
    p->dragPosition = m_dragPosition;
    p->horizontalScale = float(m_scale);
    p->horizontalPosition = float(m_scrollPosition);
    p->followDragPosition = m_dragMode;
    p->playing = m_playing;
    p->update();
}

FhAnimatePropertyGraph2 *FhAnimateProperties2::addGraphProperty(const QString &title)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return nullptr;
    auto *row = new FhAnimatePropertyGraph2(title, project, m_dock, m_dock);
    row->initGraph(QString(), 0);
    addRow(row);
    return row;
}

void FhAnimateProperties2::removeTrackRow(FhAnimateProperty2 *row)
{
    // A hotspot track id has the form "hotspot|axis", so "h1|tilt" yields "h1", the key of the
    // header map.
    const QString hotspotId = row->trackId.section(QLatin1Char('|'), 0, 0);
    m_additionalRows.removeAll(row);
    m_rows.removeAll(row);
    // The header goes with the first of its hotspot's rows to be removed. take() empties the map
    // entry, so removing the second row finds nothing and doesn't delete the header twice.
    if (row->variableType == 3) {
        if (FhAnimateHotspotHeader *h = m_hotspotHeaders.take(hotspotId)) {
            m_rows.removeAll(h);
            m_trackLayout->removeWidget(h);
            delete h;
        }
    }
    m_trackLayout->removeWidget(row);
    // The row is deleted at once, not later through the event loop, so it must already be out of
    // both lists, and callers that loop over the additional rows need a copy of the list.
    delete row;
}

namespace {

// A flat image has no projection to animate, whichever clip of its node is shown.
bool isFlatPanorama(const FhAnimationClip *clip)
{
    return clip && clip->node && clip->node->panorama()
        && clip->node->panorama()->panoramaType() == HlvPanorama::TypeFlat;
}

} // namespace

void FhAnimateProperties2::setCurrentClip(FhAnimationClip *clip)
{
    m_currentClip = clip;
    m_header->setCurrentClip(clip);
    m_header->resetTimeline();
    // Runs before the loop below, so rows created for this clip also receive the clip pointer and
    // enabled state, and rows of the previous clip are gone.
    updateAdditionalTracks();
    const bool showProjections = FhSettings::value(FhSettingKeys::animation::showprojections);
    for (FhAnimateProperty2 *row : std::as_const(m_rows)) {
        row->clip = clip;
        row->painter()->clip = clip;
        row->painter()->setEnabled(clip != nullptr);
        row->setEnabled(clip != nullptr);
        // The visibility of additional rows and hotspot headers was settled by
        // updateAdditionalTracks() from the settings; the rules below would override it.
        if (m_additionalRows.contains(row) || qobject_cast<FhAnimateHotspotHeader *>(row))
            continue;
        // Without a clip the fixed rows, projection included, are shown but disabled. A video clip
        // hides them all, because it is animated through its additional tracks.
        if (!clip)
            row->show();
        else if (row == m_projectionRow)
            row->setVisible(!clip->videoPano && showProjections && !isFlatPanorama(clip));
        else
            row->setVisible(!clip->videoPano);
    }
    // Also moves the playhead to the start, since setCurrentTime() ends in setDragTime().
    setCurrentTime(0);
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (project && clip && clip->node && clip->node->config() && clip->node->config()->viewingparameter()) {
        // The tilt graph takes its limits from the node's own viewing parameters instead of the
        // -90 to 90 set at construction. A node without them leaves the limits of the previous
        // clip in place.
        HlvConfigMinMaxDefault *tilt = clip->node->config()->viewingparameter()->tilt();
        if (tilt) {
            const int lo = int(tilt->minimum());
            const int hi = int(tilt->maximum());
            m_tiltRow->setMinValue(lo, lo);
            m_tiltRow->setMaxValue(hi, hi);
        }
    }
    if (clip && !clip->videoPano)
        fitGraphs();
    updateAdditionalTrackValues();
    setMinimumHeight(190);
}

void FhAnimateProperties2::updateAdditionalTracks()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    if (!m_currentClip || !m_currentClip->config) {
        // Loops over a copy because removeTrackRow() takes each row out of m_additionalRows.
        for (FhAnimateProperty2 *row : QList<FhAnimateProperty2 *>(m_additionalRows))
            removeTrackRow(row);
        return;
    }
    // Additional tracks are always shown for a video clip, whatever the setting, as its other rows
    // are hidden.
    const bool showAdditional =
        FhSettings::value(FhSettingKeys::animation::showadditional) || m_currentClip->videoPano;
    const QVariantMap titles = m_currentClip->config->additionalTrackTitles();
    const QVariantMap types = m_currentClip->config->additionalTrackTypes();
    QStringList ids = titles.keys();
    std::sort(ids.begin(), ids.end());
    int hotspotTrackCount = 0;
    for (const QString &id : std::as_const(ids))
        hotspotTrackCount += types.value(id).toInt() == 3 ? 1 : 0;
    for (FhAnimateProperty2 *row : QList<FhAnimateProperty2 *>(m_additionalRows)) {
        // Rows whose track still exists are kept, and their ids struck from the list. What remains
        // in ids after this loop are the tracks that need a new row.
        if (ids.contains(row->trackId)) {
            ids.removeAll(row->trackId);
            row->setVisible(showAdditional);
        } else {
            removeTrackRow(row);
        }
    }
    // In a video clip without hotspot tracks, these rows may grow to fill the area; in other cases
    // they stay at 40 pixels and leave the height to the graphs.
    const int otherHeight = m_currentClip->videoPano && hotspotTrackCount == 0 ? 10000 : 40;
    for (FhAnimateProperty2 *row : std::as_const(m_additionalRows)) {
        if (row->variableType != 3)
            row->setMaximumHeight(otherHeight);
    }
    for (const QString &id : std::as_const(ids)) {
        const int type = types.value(id).toInt();
        const QString title = titles.value(id).toString();
        if (type == 3) {
            // A type 3 track is one axis of a hotspot: "h1|pan" splits into the hotspot "h1" and
            // the axis "pan". An id without the separator gets no row.
            const QStringList parts = id.split(QLatin1Char('|'));
            if (parts.size() < 2)
                continue;
            const QString hotspotId = parts.at(0);
            const bool isPan = parts.at(1) == QLatin1String("pan");
            FhAnimateHotspotHeader *header = m_hotspotHeaders.value(hotspotId);
            // The first axis met creates the hotspot's header, and the second finds it in the map.
            // The header is added before its row and so stands above it.
            if (!header) {
                header = new FhAnimateHotspotHeader(hotspotId, m_controller.toStrongRef(), m_dock, m_dock);
                connect(header, &FhAnimateProperty2::changeCurrentTime, this,
                        &FhAnimateProperties2::slotCurrentTimeChanged);
                connect(header, &FhAnimateProperty2::signalTryCollapsePanel, this,
                        &FhAnimateProperties2::slotTryCollapsePanel);
                connect(header, &FhAnimateHotspotHeader::hotspotKeyframes, this,
                        &FhAnimateProperties2::hotspotKeyframes);
                m_hotspotHeaders.insert(hotspotId, header);
                addRow(header);
                header->setVisible(showAdditional);
            }
            auto *row = new FhAnimatePropertyGraph2(QStringLiteral("%1:").arg(isPan ? tr("Pan") : tr("Tilt")), project,
                                                    m_dock, m_dock);
            row->keyframeProperty = 4;
            row->initGraph(id, 3);
            row->painter()->property = 4;
            row->collapseButton()->hide();
            row->setMinValue(isPan ? -360 : -90, isPan ? -3600 : -90);
            row->setMaxValue(isPan ? 360 : 90, isPan ? 3600 : 90);
            row->setUnit(QString(QChar(176)));
            row->setMaximumHeight(1000);
            setupRowPainter(row, kAdditionalColour);
            addRow(row);
            m_additionalRows.append(row);
            (isPan ? header->panRow : header->tiltRow) = row;
            // A row created under a header that is already collapsed must start hidden, or it
            // would appear below a closed panel.
            row->setVisible(showAdditional && !header->collapsed);
        } else {
            auto *row = new FhAnimatePropertyAdditional(QStringLiteral("%1:").arg(title), project, m_dock, id, type,
                                                        m_dock);
            row->setMaximumHeight(otherHeight);
            // Plain tracks go in front of the first row with variableType 3, or at the end if
            // there is none. The index serves both the list and the layout, which hold the rows in
            // the same order.
            int i = m_rows.size();
            for (int r = 0; r < m_rows.size(); ++r) {
                if (m_rows.at(r)->variableType == 3) {
                    i = r;
                    break;
                }
            }
            m_rows.insert(i, row);
            m_trackLayout->insertWidget(i, row);
            m_additionalRows.append(row);
            row->setHeaderWidth(m_headerWidth);
            setupRowPainter(row, kAdditionalColour);
            applyViewState(row);
            row->setVisible(showAdditional);
        }
    }
    // Rows that were kept may still hold the clip, time or length from before the change, so the
    // state is applied to all of them again.
    for (FhAnimateProperty2 *row : std::as_const(m_rows))
        applyViewState(row);
    setMinimumHeight(190);
}

void FhAnimateProperties2::showAdditionalTrackRows(bool show)
{
    for (FhAnimateProperty2 *row : std::as_const(m_additionalRows))
        row->setVisible(show);
    for (FhAnimateHotspotHeader *h : std::as_const(m_hotspotHeaders))
        h->setVisible(show);
    setMinimumHeight(190);
}

void FhAnimateProperties2::fitGraphs()
{
    for (FhAnimateProperty2 *row : std::as_const(m_rows)) {
        if (auto *g = qobject_cast<FhAnimatePropertyGraph2 *>(row))
            g->fitGraph(false);
    }
}

void FhAnimateProperties2::setCurrentTime(int time)
{
    // Sets the edit time and moves the playhead to it. slotCurrentTimeChanged() does the same
    // without the playhead, and is what the header and rows trigger.
    m_currentTime = time;
    for (FhAnimateProperty2 *row : std::as_const(m_rows)) {
        row->currentTime = time;
        row->painter()->currentTime = time;
        row->painter()->update();
    }
    m_header->setCurrentTime(time);
    if (m_currentClip)
        emit currentValuesChanged();
    setDragTime(float(time));
}

void FhAnimateProperties2::slotCurrentTimeChanged(int time)
{
    m_currentTime = time;
    for (FhAnimateProperty2 *row : std::as_const(m_rows)) {
        row->currentTime = time;
        row->painter()->currentTime = time;
        row->painter()->update();
    }
    m_header->setCurrentTime(time);
    if (m_currentClip)
        emit currentValuesChanged();
}

void FhAnimateProperties2::setDragTime(float time)
{
    // The playhead is kept as a percentage of the clip length, so time 25 in a clip of 200 gives
    // 12.5. A length of zero would divide by zero and gives 0 instead.
    m_dragPosition = m_animLength > 0 ? time / m_animLength * 100 : 0;
    m_header->setDragPosition(m_dragPosition);
    for (FhAnimateProperty2 *row : std::as_const(m_rows)) {
        row->painter()->dragPosition = m_dragPosition;
        row->painter()->update();
    }
    if (m_currentClip)
        emit currentValuesChanged();
}

void FhAnimateProperties2::slotDragPositionChanged(float pos)
{
    m_dragPosition = pos;
    for (FhAnimateProperty2 *row : std::as_const(m_rows)) {
        row->painter()->dragPosition = pos;
        row->painter()->update();
    }
    if (m_currentClip)
        emit currentValuesChanged();
}

void FhAnimateProperties2::slotScrollPositionChanged(float pos)
{
    m_scrollPosition = pos;
    for (FhAnimateProperty2 *row : std::as_const(m_rows)) {
        row->painter()->horizontalPosition = pos;
        row->painter()->update();
    }
}

void FhAnimateProperties2::slotScrollScaleChanged(float scale)
{
    m_scale = scale;
    for (FhAnimateProperty2 *row : std::as_const(m_rows)) {
        row->painter()->horizontalScale = scale;
        row->painter()->update();
    }
}

void FhAnimateProperties2::slotSetDragMode(bool b)
{
    m_dragMode = b;
    for (FhAnimateProperty2 *row : std::as_const(m_rows))
        row->painter()->followDragPosition = b;
}

void FhAnimateProperties2::setPlaying(bool playing)
{
    m_playing = playing;
    m_header->setPlaying(playing);
    m_header->ruler()->setPlaying(playing);
    // During playback the rows follow the playhead instead of the edit time, so drag mode is
    // switched together with playing. updateAdditionalTrackValues() reads the same flag to choose
    // its time.
    slotSetDragMode(playing);
    for (FhAnimateProperty2 *row : std::as_const(m_rows)) {
        row->playing = playing;
        row->painter()->playing = playing;
    }
}

void FhAnimateProperties2::setAnimLength(int length)
{
    m_animLength = length;
    for (FhAnimateProperty2 *row : std::as_const(m_rows)) {
        row->painter()->clipLength = length;
        row->painter()->update();
    }
    {
        // Blocks animLengthChanged while the header takes the new length. It would otherwise come
        // back through slotRequestChangeAnimLength() and set the length on the clip again.
        const QSignalBlocker blocker(m_header);
        m_header->setAnimLength(length);
    }
    update();
}

void FhAnimateProperties2::setHeaderWidth(int width)
{
    m_headerWidth = width;
    m_header->setColumnWidth(width);
    m_header->update();
    for (FhAnimateProperty2 *row : std::as_const(m_rows))
        row->setHeaderWidth(width);
}

void FhAnimateProperties2::slotTracksScrollAreaResized()
{
    QScrollBar *bar = m_scrollArea->verticalScrollBar();
    // Gives the header a spacer as wide as the visible scroll bar, so that the timeline above
    // keeps the same width as the rows below and their times line up.
    if (m_header->rightSpacer())
        m_header->rightSpacer()->setFixedWidth(bar && bar->isVisible() ? bar->width() : 0);
}

// Hides QWidget::update(), which is not virtual: a call through a QWidget pointer repaints this
// widget alone, without header and rows. The qualified call at the end avoids endless recursion.
void FhAnimateProperties2::update()
{
    m_header->update();
    for (FhAnimateProperty2 *row : std::as_const(m_rows)) {
        row->update();
        row->painter()->update();
    }
    QWidget::update();
}

void FhAnimateProperties2::slotRequestChangeAnimLength(int length)
{
    // Asks the clip for the new length and leaves m_animLength alone; the view's own copy changes
    // in setAnimLength().
    if (m_currentClip)
        m_currentClip->setClipLength(length);
}

void FhAnimateProperties2::slotEmitCurrentValuesChanged()
{
    if (m_currentClip)
        emit currentValuesChanged();
}

void FhAnimateProperties2::getCurrentValues(double &pan, double &tilt, double &fov)
{
    // Without an enabled widget and a clip there is no curve to evaluate, so the numbers shown in
    // the rows are returned.
    if (!isEnabled() || !m_currentClip) {
        pan = m_panRow->value();
        tilt = m_tiltRow->value();
        fov = m_fovRow->value();
        return;
    }
    // Playback uses the playhead's time; otherwise the values belong to the edit time. The three
    // curves are then evaluated at that one time, so the view stays consistent.
    const double x = m_playing ? playheadTime() : m_currentTime;
    FhAnimationClip *c = m_currentClip;
    pan = keyframeValueAtTime(c->track(KeyframePropertyPan), x, 0, c->length, c->loop);
    tilt = keyframeValueAtTime(c->track(KeyframePropertyTilt), x, 1, c->length, c->loop);
    fov = keyframeValueAtTime(c->track(KeyframePropertyFov), x, 2, c->length, c->loop);
}

void FhAnimateProperties2::setPan(double value)
{
    m_panRow->setValue(value);
}

void FhAnimateProperties2::setTilt(double value)
{
    m_tiltRow->setValue(value);
}

void FhAnimateProperties2::setFov(double value)
{
    m_fovRow->setValue(value);
}

void FhAnimateProperties2::setHotspotViewerValues(QString hotspotId, double pan, double tilt)
{
    for (FhAnimateProperty2 *row : std::as_const(m_additionalRows)) {
        auto *g = qobject_cast<FhAnimatePropertyGraph2 *>(row);
        const QStringList parts = row->trackId.split(QLatin1Char('|'));
        // Skips rows that are not graphs, plain tracks and other hotspots. What is left has an id
        // of exactly two parts, whose second part picks the value.
        if (!g || row->variableType != 3 || parts.size() != 2 || parts.at(0) != hotspotId)
            continue;
        g->setValue(parts.at(1) == QLatin1String("pan") ? pan : tilt);
    }
}

bool FhAnimateProperties2::getHotspotViewerValues(QString hotspotId, double &pan, double &tilt)
{
    FhAnimateHotspotHeader *h = m_hotspotHeaders.value(hotspotId);
    // Both axes must have a row. If not, the result is false and the caller's pan and tilt stay
    // untouched.
    if (!h || !h->panRow || !h->tiltRow)
        return false;
    pan = h->panRow->value();
    tilt = h->tiltRow->value();
    return true;
}

void FhAnimateProperties2::updateAdditionalTrackValues()
{
    if (!m_currentClip)
        return;
    for (FhAnimateProperty2 *row : std::as_const(m_additionalRows)) {
        if (auto *a = qobject_cast<FhAnimatePropertyAdditional *>(row)) {
            // Plain tracks hold their value from one keyframe to the next, so the row shows the
            // keyframe at the playhead or else the one before. With length 200 and playhead at
            // 12.5 percent the time is 25; keyframes at 10 and 40 then show the one at 10. Before
            // the first keyframe the search may find none.
            const int t = int(m_animLength * m_dragPosition / 100);
            FhKeyframe *k = m_currentClip->keyframeAt(KeyframePropertyAdditional, t, row->trackId);
            if (!k)
                k = m_currentClip->findPreviousKeyframe(KeyframePropertyAdditional, t, row->trackId);
            a->showValue(k);
        } else if (auto *g = qobject_cast<FhAnimatePropertyGraph2 *>(row)) {
            // Hotspot axes are interpolated like the fixed graphs: at the playhead in drag mode,
            // at the edit time otherwise.
            const double time = m_dragMode ? m_animLength * m_dragPosition / 100.0 : m_currentTime;
            g->setValue(keyframeValueAtTime(m_currentClip->track(KeyframePropertyAdditional, row->trackId), time, 4,
                                            m_currentClip->length, m_currentClip->loop));
        }
    }
}

// ---- gestures spanning rows --------------------------------------------------------------------

bool FhAnimateProperties2::hasKeyframeForJump(int t) const
{
    // Checks properties 0 to 2 and then each additional track by its id. The callers make sure
    // that there is a current clip.
    for (int p = 0; p < 3; ++p) {
        if (m_currentClip->keyframeAt(KeyframeProperty(p), t))
            return true;
    }
    if (!m_currentClip->config)
        return false;
    const QVariantMap titles = m_currentClip->config->additionalTrackTitles();
    for (auto it = titles.cbegin(); it != titles.cend(); ++it) {
        if (m_currentClip->keyframeAt(KeyframePropertyAdditional, t, it.key()))
            return true;
    }
    return false;
}

void FhAnimateProperties2::jumpToNextKeyframe()
{
    if (!m_currentClip)
        return;
    // Tries one time unit after another, starting beyond the current time so that the keyframe
    // under it is not found again. The clip's end counts as a possible stop; if nothing is found,
    // the time stays as it is.
    for (int t = m_currentTime + 1; t <= m_animLength; ++t) {
        if (hasKeyframeForJump(t)) {
            setCurrentTime(t);
            return;
        }
    }
}

void FhAnimateProperties2::jumpToPrevKeyframe()
{
    if (!m_currentClip)
        return;
    for (int t = m_currentTime - 1; t >= 0; --t) {
        if (hasKeyframeForJump(t)) {
            setCurrentTime(t);
            return;
        }
    }
}

bool FhAnimateProperties2::gesturesBlocked() const
{
    // Also the null check for the clip: the mouse handlers and spreadSelectionRect() use
    // m_currentClip without testing it again. A video clip without keyframes shows a hint instead
    // and has nothing to select.
    return m_playing || !m_currentClip || (m_currentClip->videoPano && m_currentClip->keyframes.isEmpty());
}

void FhAnimateProperties2::mousePressEvent(QMouseEvent *event)
{
    if (gesturesBlocked() || event->button() == Qt::RightButton)
        return;
    const QPoint pos = event->position().toPoint();
    if (pos.x() < m_headerWidth || pos.y() < m_header->height())
        return;
    // The end strip counts only while the end of the clip is in view, that is when scroll position
    // and visible share add up to 100 percent, such as 60 and 40.
    if (!m_currentClip->videoPano && m_scale + m_scrollPosition >= 100 && pos.x() > width() - kEndStrip) {
        m_durationDragActive = true;
        m_durationPressX = pos.x();
        m_durationCurrentX = pos.x();
        m_durationRemainder = 0;
        return;
    }
    // With Ctrl held the earlier selection is kept, and the band adds to it.
    if (!(event->modifiers() & Qt::ControlModifier))
        m_currentClip->deselectKeyframes();
    // The press point includes the scroll offset, so it stays on the same track content if the
    // rows scroll during the drag. The move handler adds the same offset to the mouse position.
    m_pressPoint = QPoint(pos.x(), pos.y() + m_scrollArea->verticalScrollBar()->value());
    m_selectionRect = QRect(m_pressPoint, QSize(0, 0));
}

void FhAnimateProperties2::spreadSelectionRect(bool visible, bool additive)
{
    // Turns the band into each row's coordinates by subtracting the heights of the visible rows
    // above it. With a first row 100 pixels high, a band starting at y 150 starts at y 50 in the
    // second. Hidden rows get the band too but add no height.
    int offset = 0;
    for (FhAnimateProperty2 *row : std::as_const(m_rows)) {
        const bool takesPart = !m_currentClip->videoPano || m_additionalRows.contains(row)
            || qobject_cast<FhAnimateHotspotHeader *>(row);
        if (!takesPart)
            continue;
        row->painter()->setSelectionRect(visible, m_selectionRect.translated(0, -offset), additive);
        if (row->isVisible())
            offset += row->height();
    }
}

void FhAnimateProperties2::mouseMoveEvent(QMouseEvent *event)
{
    if (gesturesBlocked())
        return;
    const QPoint pos = event->position().toPoint();
    if (m_durationDragActive) {
        m_durationCurrentX = pos.x();
        // Inside the strip the length rests; outside it the timer runs slotDragClipDuration()
        // every 100 ms. It is started only when idle, as restarting it on each move would delay
        // the tick while the mouse keeps moving.
        if (pos.x() >= width() - kEndStrip && pos.x() <= width())
            m_durationTimer.stop();
        else if (!m_durationTimer.isActive())
            m_durationTimer.start(100);
        return;
    }
    if (event->buttons() & Qt::LeftButton) {
        m_rubberBandActive = true;
        const int v = m_scrollArea->verticalScrollBar()->value();
        const QPoint p(pos.x(), pos.y() + v);
        QRect r;
        // The corners are sorted, so the band works when dragged up or left, and its far corner is
        // limited to the widget's edge.
        r.setTopLeft(QPoint(qMin(p.x(), m_pressPoint.x()), qMin(p.y(), m_pressPoint.y())));
        r.setBottomRight(QPoint(qMin(qMax(p.x(), m_pressPoint.x()), width()),
                                qMin(qMax(p.y(), m_pressPoint.y()), v + height())));
        // Moves the origin from this widget to the top left of the key area, past the title column
        // and the header, which is what spreadSelectionRect() expects.
        m_selectionRect = r.translated(-m_headerWidth, -m_header->height());
        spreadSelectionRect(true, event->modifiers() & Qt::ControlModifier);
    }
    if (m_scale + m_scrollPosition >= 100) {
        if (!m_currentClip->videoPano && pos.x() > width() - kEndStrip)
            setCursor(Qt::SizeHorCursor);
        else
            setCursor(Qt::ArrowCursor);
    }
}

void FhAnimateProperties2::mouseReleaseEvent(QMouseEvent *event)
{
    if (gesturesBlocked())
        return;
    m_durationTimer.stop();
    m_durationDragActive = false;
    if (m_rubberBandActive) {
        m_rubberBandActive = false;
        // Sends the final band with visible set to false, so the rows take it down. The additive
        // flag must match Ctrl as during the move.
        spreadSelectionRect(false, event->modifiers() & Qt::ControlModifier);
    }
}

void FhAnimateProperties2::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Mirrors the hint painted when no clip is open; with a clip, double clicks on this widget do
    // nothing.
    if (m_currentClip)
        return;
    const QPoint pos = event->position().toPoint();
    if (pos.x() > m_headerWidth && pos.y() > m_header->height())
        m_header->addClip();
}

void FhAnimateProperties2::slotDragClipDuration()
{
    if (!m_currentClip || !m_currentClip->node)
        return;
    int d = m_durationCurrentX - m_durationPressX;
    // A change of direction drops the fraction collected the other way, so the new direction takes
    // effect without first working that off.
    if ((d < 0 && m_durationRemainder > 0) || (d > 0 && m_durationRemainder < 0))
        m_durationRemainder = 0;
    d = qBound(-100, d, 100);
    // Each 40 pixels of distance add 2 percent of the visible time per tick, so the speed follows
    // the zoom, and the bound of 100 pixels caps it at 5 percent. With 100 units visible and 10
    // pixels, a tick adds 0.5.
    m_durationRemainder += d / 40.0 * (m_animLength * m_scale / 100.0 * 0.02);
    if (m_durationRemainder > 1 || m_durationRemainder < -1) {
        // Lengths are whole units, so the integer part is applied and the fraction carried over.
        // Starting from zero at 0.5 per tick, the third tick reaches 1.5, changes the length by
        // one and keeps 0.5.
        const int n = int(m_durationRemainder);
        m_durationRemainder -= n;
        // A clip keeps at least one time unit; shorter lengths would be stored as given.
        const int length = qMax(1, m_animLength + n);
        const QSharedPointer<FhPanoProjectController> controller = m_controller.toStrongRef();
        // Nothing is sent when the lower limit leaves the length unchanged, so pulling on at
        // length 1 records no empty edits.
        if (n != 0 && controller && length != m_animLength)
            controller->animationEdits().slotAnimationChangeClipLength(m_currentClip->node->nodeId(),
                                                                       m_currentClip->title, length);
    }
}

void FhAnimateProperties2::showContextMenu(QPoint pos)
{
    const bool videoWithoutKeys = m_currentClip && m_currentClip->videoPano && m_currentClip->keyframes.isEmpty();
    // This menu belongs to the title column. A video clip without keyframes is the exception: its
    // hint invites a right-click, so the whole area opens it.
    if (pos.x() >= m_headerWidth && !videoWithoutKeys)
        return;
    const int v = m_scrollArea->verticalScrollBar()->value();
    const int h = m_header->height();
    FhAnimateProperty2 *hitRow = nullptr;
    for (FhAnimateProperty2 *row : std::as_const(m_additionalRows)) {
        // Row positions are relative to the scrolled content, so the header height is added and
        // the scroll offset taken off. With a header of 60, a row at 200 and a scroll of 50, the
        // row starts at 210 here.
        if (row->isVisible() && h + row->y() - v < pos.y() && pos.y() < h + row->y() + row->height() - v) {
            hitRow = row;
            break;
        }
    }
    FhAnimateHotspotHeader *hitHeader = nullptr;
    for (FhAnimateHotspotHeader *header : std::as_const(m_hotspotHeaders)) {
        if (header->isVisible() && h + header->y() - v < pos.y() && pos.y() < h + header->y() + header->height() - v) {
            hitHeader = header;
            break;
        }
    }
    QMenu menu(this);
    QAction *newAction = nullptr;
    QAction *editAction = nullptr;
    QAction *removeAction = nullptr;
    QMap<QAction *, int> variableActions;
    const QSharedPointer<FhPanoProjectController> controller = m_controller.toStrongRef();
    if (m_currentClip) {
        QMenu *add = menu.addMenu(tr("Add Track"));
        newAction = add->addAction(tr("New"));
        add->addSeparator();
        if (controller && m_currentClip->config) {
            controller->fillAdditionalTrackMenu(variableActions, m_currentClip->config);
            // By text, as the window's animation menu lists them, not by where the actions live.
            for (QAction *entry : FhPanoProjectController::sortActionsByText(variableActions)) {
                // The submenu becomes the owner of the entries, so they are destroyed with the
                // menu at the end of this function and stay valid while the choice is evaluated.
                entry->setParent(add);
                add->addAction(entry);
            }
        }
    }
    // A hotspot's axis has no title or type to edit on its own, so it offers removal only.
    if (hitRow && hitRow->variableType != 3)
        editAction = menu.addAction(tr("Edit Track"));
    if (hitRow || hitHeader)
        removeAction = menu.addAction(tr("Remove Track"));
    menu.addSeparator();
    const bool showProjections = FhSettings::value(FhSettingKeys::animation::showprojections);
    const bool showAdditional = FhSettings::value(FhSettingKeys::animation::showadditional);
    QAction *projectionsAction = nullptr;
    QAction *additionalAction = nullptr;
    if (!m_currentClip || !m_currentClip->videoPano) {
        projectionsAction =
            menu.addAction(showProjections ? tr("Hide Projections Track") : tr("Show Projections Track"));
        if (m_currentClip && m_currentClip->config && !m_currentClip->config->additionalTrackTitles().isEmpty())
            additionalAction =
                menu.addAction(showAdditional ? tr("Hide Additional Tracks") : tr("Show Additional Tracks"));
    }
    QPoint global = mapToGlobal(pos);
    int x = global.x();
    int y = global.y();
    // The menu has not been shown yet, so its size hint stands in for its real size when the
    // position is moved to fit the screen.
    if (QScreen *screen = this->screen())
        fitToScreen(screen, x, y, menu.sizeHint().width(), menu.sizeHint().height(), 0);
    QAction *chosen = menu.exec(QPoint(x, y));
    // Past this point the choice is not null, so it can't match an action that was not added and
    // whose pointer is still null.
    if (!chosen)
        return;
    if (chosen == newAction) {
        m_dock->addEditAdditionalTrack(QString(), QString(), 1, false);
    } else if (variableActions.contains(chosen)) {
        // The entry carries the track's title as tool tip and its id as data, while the map
        // supplies the type.
        m_dock->addEditAdditionalTrack(chosen->toolTip(), chosen->data().toString(), variableActions.value(chosen),
                                       false);
    } else if (chosen == editAction && hitRow) {
        m_dock->addEditAdditionalTrack(m_currentClip->config->additionalTrackTitles().value(hitRow->trackId).toString(),
                                       hitRow->trackId, hitRow->variableType, true);
    } else if (chosen == removeAction) {
        // Hotspot tracks are switched off by hotspot and not by axis, so a click on either axis
        // row or on the header passes the hotspot's id.
        if (hitRow && hitRow->variableType == 3)
            m_dock->toggleHotspotAdditionalTracks(hitRow->trackId.section(QLatin1Char('|'), 0, 0));
        else if (hitRow)
            m_dock->removeAdditionalTrack(hitRow->trackId);
        else if (hitHeader)
            m_dock->toggleHotspotAdditionalTracks(hitHeader->trackId);
    } else if (chosen == projectionsAction) {
        m_dock->toggleProjectionsTrack(!showProjections);
    } else if (chosen == additionalAction) {
        m_dock->toggleAdditionalTracks(!showAdditional);
    }
}

void FhAnimateProperties2::slotPasteKeyframe()
{
    // Remembered before anything else because creating a track may lead back into
    // setCurrentClip(), which resets the time to 0. The paste uses this value, and the time is
    // restored at the end.
    const int pasteTime = m_currentTime;
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty() || !m_currentClip)
        return;
    FhKeyframeClipboard board;
    if (!board.parse(text))
        return;
    QStringList skipped;
    const QVariantMap titles = m_currentClip->config ? m_currentClip->config->additionalTrackTitles() : QVariantMap();
    for (const FhKeyframeClipboard::Track &t : std::as_const(board.tracks)) {
        // Tracks the clip already has need no question. For the others the user decides track by
        // track, and a refused id is noted so that its keyframes can be dropped below.
        if (titles.contains(t.id))
            continue;
        const auto answer = FhAsker::question(
            tr("Warning"), tr("There are keyframes in the clipboard for an additional track ('%1') which is not part "
                              "of the current clip.\nDo you want to create that track and paste the keyframes?")
                               .arg(t.id));
        if (answer == FhAsker::Yes) {
            const QSharedPointer<FhPanoProjectController> controller = m_controller.toStrongRef();
            if (controller && m_currentClip->node)
                controller->animationEdits().slotAnimationAddAdditionalTrack(
                    m_currentClip->node->nodeId(), m_currentClip->title, t.title, t.id,
                    SkinVocabulary::value(SkinEnum::VariableType, t.type, 0));
        } else {
            skipped << t.id;
        }
    }
    QList<HlvConfigPanoramaAnimationKeyframe *> views;
    for (HlvConfigPanoramaAnimationKeyframe *k : std::as_const(board.keyframes)) {
        // The parsed keyframes are raw pointers: those of refused tracks are deleted here, and the
        // rest are either passed to the clip or deleted together if there is nothing to paste
        // into.
        if (k->keyframeProperty() == KeyframePropertyAdditional && skipped.contains(k->additionalTrackId()))
            delete k;
        else
            views << k;
    }
    if (!views.isEmpty() && m_currentClip)
        m_currentClip->pasteKeyframes(views, pasteTime);
    else
        qDeleteAll(views);
    if (m_currentTime != pasteTime)
        setCurrentTime(pasteTime);
}

void FhAnimateProperties2::slotSmoothKeyframes()
{
    if (!m_currentClip)
        return;
    QList<FhKeyframe *> candidates;
    for (FhKeyframe *k : std::as_const(m_currentClip->keyframes)) {
        // Smoothing applies to type 2 alone, the continuous Bezier kind that the undo texts name;
        // other selected keyframes are passed over.
        if (k->isSelected && k->type == 2)
            candidates << k;
    }
    bool macro = false;
    if (m_currentClip->selectedKeyframeCount() >= 2) {
        int n = 0;
        // With several keyframes selected, those with a neighbour on both sides are counted. None
        // means there is nothing to do, and two or more are wrapped in a macro so that a single
        // undo reverts them all.
        for (FhKeyframe *k : std::as_const(candidates))
            n += m_currentClip->precedingKeyframe(k) && m_currentClip->followingKeyframe(k) ? 1 : 0;
        if (n == 0)
            return;
        if (n >= 2) {
            m_currentClip->beginUndoMacro(tr("Smooth Continuous Bezier Keyframes"));
            macro = true;
        }
    }
    for (FhKeyframe *k : std::as_const(candidates)) {
        FhKeyframe copy = *k;
        QList<FhAnimateGraphPainter2 *> painters;
        if (k->property <= 2) {
            // The painter that does the smoothing belongs to the row showing the keyframe: a fixed
            // row for properties 0 to 2, or the graph rows with the same track id for property 4.
            painters << (k->property == 0 ? m_panRow : k->property == 1 ? m_tiltRow : m_fovRow)->graphPainter();
        } else if (k->property == 4) {
            for (FhAnimateProperty2 *row : std::as_const(m_additionalRows)) {
                if (auto *g = qobject_cast<FhAnimatePropertyGraph2 *>(row); g && g->trackId == k->additionalTrackId)
                    painters << g->graphPainter();
            }
        }
        if (painters.isEmpty())
            continue;
        // The painters smooth in place; the copy keeps the old state for the record.
        FhKeyframe old = *k;
        for (FhAnimateGraphPainter2 *p : std::as_const(painters))
            p->smoothKeyframe(k);
        // The smoothed state is saved and the old one put back, so that modifyKeyframe() is given
        // a keyframe that still holds the old values and a copy with the new ones. Afterwards the
        // new state is written to the keyframe.
        copy = *k;
        *k = old;
        m_currentClip->modifyKeyframe(tr("Smooth Continuous Bezier Keyframe"), k, &copy);
        *k = copy;
    }
    for (FhAnimateProperty2 *row : std::as_const(m_rows))
        row->painter()->update();
    // Ends the macro begun above; there is no return between the two, so they stay balanced.
    if (macro)
        m_currentClip->endUndoMacro();
    m_currentClip->notifyCurrentValuesChanged();
}

void FhAnimateProperties2::slotTryCollapsePanel(bool collapse)
{
    // The row is found through sender(), so this slot works only as the target of a row's signal.
    // A direct call finds no row and does nothing.
    auto *sender = qobject_cast<FhAnimateProperty2 *>(QObject::sender());
    if (!sender)
        return;
    if (collapse) {
        int expanded = 0;
        for (FhAnimateProperty2 *row : std::as_const(m_rows)) {
            const bool collapsible = row == m_panRow || row == m_tiltRow || row == m_fovRow
                || (qobject_cast<FhAnimateHotspotHeader *>(row) && row->isVisible());
            if (collapsible && !row->collapsed && row->collapseButton()->isVisible())
                ++expanded;
        }
        // The count includes the asking row, so below two it is the last one open and stays open.
        // Expanding is never refused.
        if (expanded < 2)
            return;
    }
    sender->toggleCollapsed();
}

void FhAnimateProperties2::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setPen(Qt::lightGray);
    p.drawLine(0, 0, 0, height());
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
    const bool videoWithoutKeys = m_currentClip && m_currentClip->videoPano && m_currentClip->keyframes.isEmpty();
    // The hint is painted in two cases: no clip at all, or a video clip that has no keyframes yet.
    if (m_currentClip && !videoWithoutKeys)
        return;
    QString text;
    int x0 = 0;
    int w = width();
    int h = height() - m_header->height();
    if (m_currentClip) {
        text = tr("Right-click to add a track");
    } else {
        text = tr("Double-click to add a clip");
        x0 = m_headerWidth;
        w = width() - m_headerWidth;
        // Without a clip the hint is centred in the key area, leaving out the title column and, if
        // visible, the height of the projection row.
        h -= m_projectionRow->isVisible() ? m_projectionRow->height() : 0;
    }
    QFont f = p.font();
    f.setPointSize(35);
    p.setFont(f);
    elideText(text, w, &p);
    const QRect bounds = p.fontMetrics().boundingRect(text);
    // Centres the text in the free area. With 800 pixels available and a text 500 wide, it starts
    // 150 pixels from the area's left side.
    const QRect r(x0 + (w - bounds.width()) / 2, m_header->height() + (h - bounds.height()) / 2, bounds.width(),
                  bounds.height());
    p.setOpacity(0.75);
    p.fillRect(r.adjusted(-25, -25, 25, 25), Qt::gray);
    p.setOpacity(1);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, text);
}
