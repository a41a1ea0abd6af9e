/*
 * Maps times to pixels for a ruler that may show only part of its content, and lets the mouse move
 * the playhead. During a drag the playhead follows a percentage, while the current time is
 * settled, rounded and limited on release. Scrolling is only requested by signal: the ruler's own
 * scroll position changes when setScrollPosition is called. Painting works in content coordinates
 * shifted by offset(), whereas mouse events come in widget coordinates, so each comparison between
 * the two has to account for that offset.
 */
#include "fhtimeline2.h"

#include "fhiconpixmap.h"
#include "fhroundhalfaway.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <cmath>

namespace {
// Free on both sides of the content, so the 17-pixel playhead image fits at time 0, where it
// covers x 4 to 20.
constexpr int margin = 12;
constexpr int scrollTickMs = 100;
// A press this close to the playhead grabs it instead of jumping.
constexpr int grabDistance = 8;

// The playhead: a red marker when the image is missing.
QImage playheadImage(const QWidget *widget)
{
    QImage image = iconPixmapFromFile(widget, QStringLiteral(":/images/playhead.png"), QSize(17, 17)).toImage();
    if (!image.isNull())
        return image;
    image = QImage(17, 17, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::red);
    p.drawPolygon(QPolygon({QPoint(2, 2), QPoint(15, 2), QPoint(15, 9), QPoint(8, 16), QPoint(2, 9)}));
    return image;
}
} // namespace

FhTimeline2::FhTimeline2(QWidget *parent)
    : QWidget(parent)
{
    m_playheadImage = playheadImage(this);
    m_scrollLeftTimer.setInterval(scrollTickMs);
    m_scrollRightTimer.setInterval(scrollTickMs);
    connect(&m_scrollLeftTimer, &QTimer::timeout, this, &FhTimeline2::scrollLeft);
    connect(&m_scrollRightTimer, &QTimer::timeout, this, &FhTimeline2::scrollRight);
    setMinimumHeight(22);
}

QString FhTimeline2::formatTime(int time)
{
    // 600 tenths make a minute; the tenths left over are dropped, so 754 gives 01:15.
    const int minutes = time / 600;
    const int seconds = (time % 600) / 10;
    auto two = [](int n) { return n < 10 ? QStringLiteral("0%1").arg(n) : QString::number(n); };
    return two(minutes) + QLatin1Char(':') + two(seconds);
}

void FhTimeline2::updatePercent()
{
    // The cast comes before the division, which would otherwise be one of integers and give 0 for
    // nearly the whole clip.
    m_playheadPercent = float(m_currentTime) / safeLength() * 100.0f;
}

void FhTimeline2::setLength(int length)
{
    m_length = length;
    updatePercent();
    // The same time is another percentage of a new length, so listeners that place the playhead by
    // percent are told.
    emit dragPositionChanged(m_playheadPercent);
    update();
}

void FhTimeline2::setCurrentTime(int time)
{
    m_currentTime = time;
    // This replaces the percentage even during a drag; unlike setLength it emits nothing, so a
    // listener may call it in answer to a signal.
    updatePercent();
    update();
}

void FhTimeline2::setPlayheadPercent(float percent)
{
    m_playheadPercent = percent;
    update();
}

void FhTimeline2::setScrollPosition(float position)
{
    m_scrollPosition = position;
    update();
}

void FhTimeline2::setScale(float scale)
{
    // contentWidth divides by the scale, so zero or less falls back to showing everything.
    m_scale = scale > 0 ? scale : 100;
    update();
}

void FhTimeline2::setVideoDuration(double duration)
{
    m_videoDuration = duration;
    update();
}

int FhTimeline2::contentWidth() const
{
    // A 424-pixel ruler has 400 pixels between its margins; at scale 50 the content is 800 wide.
    // The lower bound of 1 keeps pixelsPerUnit above zero for timeAtX, which divides by it.
    return std::max(1, int((width() - 2 * margin) / m_scale * 100));
}

int FhTimeline2::minorStep() const
{
    // Takes the smallest step whose ticks stand at least 5 pixels apart. For length 600 on 800
    // pixels, step 1 gives 1.3 pixels and step 10 gives 13.3, so 10 is chosen.
    const double w = contentWidth();
    for (int step : {1, 10, 20, 50, 100, 300}) {
        if (w / (double(safeLength()) / step) >= 5)
            return step;
    }
    return 600;
}

int FhTimeline2::labelStep() const
{
    // Same search with 50 pixels, room for one label; in the example above it yields 50. With
    // these two limits the result is a multiple of minorStep at any zoom, which paintEvent needs
    // because it tests for labels only at the small ticks. Check this when changing either list or
    // limit.
    const double w = contentWidth();
    for (int step : {10, 20, 50, 100, 300}) {
        if (w / (double(safeLength()) / step) >= 50)
            return step;
    }
    return 600;
}

double FhTimeline2::xOfTime(double time) const
{
    return margin + time * pixelsPerUnit() - offset();
}

double FhTimeline2::timeAtX(double x) const
{
    // Exact inverse of xOfTime, neither rounded nor limited: an x inside the left margin of an
    // unscrolled ruler gives a negative time.
    return (x - margin + offset()) / pixelsPerUnit();
}

int FhTimeline2::playheadX() const
{
    // The result is in content coordinates, without the scroll offset. A drag leaves m_currentTime
    // untouched until release, so the percentage is the one that is up to date.
    if (m_dragging)
        return margin + int(std::lround(m_playheadPercent * contentWidth() / 100.0));
    return margin + int(std::lround(m_currentTime * pixelsPerUnit()));
}

void FhTimeline2::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.translate(-offset(), 0);
    const int minor = minorStep();
    const int labelled = labelStep();
    const double spacing = contentWidth() / (double(safeLength()) / minor);
    QFont font = p.font();
    font.setPixelSize(9);
    p.setFont(font);
    p.setPen(palette().color(QPalette::WindowText));
    double x = margin;
    // x is summed as a double and cut to a pixel only for drawing, so uneven tick spacing does not
    // drift away from the times.
    for (int t = 0; t <= safeLength(); t += minor, x += spacing) {
        const int ix = int(x);
        p.drawLine(ix, 18, ix, height() - 2);
        if (t % labelled == 0) {
            p.drawText(QRect(ix - 14, 2, 30, 20), Qt::AlignHCenter | Qt::AlignTop, formatTime(t));
            p.drawLine(ix, 16, ix, height() - 2);
        }
    }
    // Marks where the video starts over: a duration of 150 in a clip of 400 gives lines at 150 and
    // 300. The test also keeps the loop from running forever on a step of zero or less.
    if (m_videoDuration > 0) {
        p.setPen(palette().color(QPalette::Highlight).lighter(150));
        for (double v = m_videoDuration; v < m_length; v += m_videoDuration) {
            const int vx = int(margin + v * pixelsPerUnit());
            p.drawLine(vx, 0, vx, height());
        }
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setPen(Qt::red);
    const int px = playheadX();
    p.drawLine(px, 10, px, height());
    p.drawImage(QRect(px - 8, 1, 17, 17), m_playheadImage);
}

void FhTimeline2::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        return;
    const double x = event->position().x();
    if (m_playing) {
        // During playback the playhead is first brought to the mouse, so the distance test below
        // normally finds it there and takes the grab branch.
        m_currentTime = fhRoundHalfAwayToInt(timeAtX(x));
        updatePercent();
        emit dragPositionChanged(m_playheadPercent);
        m_dragTime = m_currentTime;
    }
    // playheadX is a content coordinate, so the scroll offset comes off before comparing it with
    // the mouse. A grab keeps the current time, and a click near the playhead does not shift it.
    if (std::abs(x - (playheadX() - offset())) < grabDistance) {
        m_dragTime = m_currentTime;
        m_dragging = true;
        emit signalSetDragMode(true);
    } else {
        m_currentTime = fhRoundHalfAwayToInt(timeAtX(x));
        updatePercent();
        emit currentTimeChanged(m_currentTime);
        emit dragPositionChanged(m_playheadPercent);
        m_dragTime = m_currentTime;
        m_dragging = true;
        emit signalSetDragMode(true);
        update();
    }
    emit mouseDown(m_dragTime);
}

void FhTimeline2::mouseMoveEvent(QMouseEvent *event)
{
    if (m_playing || !m_dragging)
        return;
    const double x = event->position().x();
    if (x < 0) {
        // Percent per 100 ms tick: 2.5 just outside the ruler, 10 once the mouse is over 100
        // pixels away. The step follows each move while a running timer is left alone, since
        // restarting it would delay the next tick.
        m_autoScrollStep = x < -100 ? 10.0f : 2.5f;
        if (!m_scrollLeftTimer.isActive())
            m_scrollLeftTimer.start();
    } else if (x > width()) {
        m_autoScrollStep = x > width() + 100 ? 10.0f : 2.5f;
        if (!m_scrollRightTimer.isActive())
            m_scrollRightTimer.start();
    } else {
        m_scrollLeftTimer.stop();
        m_scrollRightTimer.stop();
        m_dragTime = float(timeAtX(x));
        m_playheadPercent = m_dragTime / safeLength() * 100.0f;
        emit dragPositionChanged(m_playheadPercent);
        // Painted at once instead of queued, so the playhead keeps up with the mouse.
        repaint();
    }
}

void FhTimeline2::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton || !m_dragging)
        return;
    if (m_playing) {
        // Playback moves the playhead itself; the press only placed it.
        m_dragging = false;
        return;
    }
    m_scrollLeftTimer.stop();
    m_scrollRightTimer.stop();
    m_dragging = false;
    emit signalSetDragMode(false);
    // A drag can end in a margin or outside the clip, hence the limits. m_dragging is already
    // false here, so playheadX goes by the settled time again.
    m_currentTime = std::clamp(fhRoundHalfAwayToInt(m_dragTime), 0, m_length);
    emit currentTimeChanged(m_currentTime);
    updatePercent();
    emit dragPositionChanged(m_playheadPercent);
    update();
}

void FhTimeline2::scrollLeft()
{
    emit scrollPositionChanged(m_scrollPosition - m_autoScrollStep);
    // Read after the signal: a receiver that calls setScrollPosition directly has moved the
    // content by now, and the time is that of the new left edge. The requested position is not
    // limited here and can be negative.
    m_dragTime = float(timeAtX(0));
    m_playheadPercent = m_dragTime / safeLength() * 100.0f;
    emit dragPositionChanged(m_playheadPercent);
    update();
}

void FhTimeline2::scrollRight()
{
    emit scrollPositionChanged(m_scrollPosition + m_autoScrollStep);
    // The playhead stays at the right edge while the content moves under it; a time past the end
    // is limited on release.
    m_dragTime = float(timeAtX(width()));
    m_playheadPercent = m_dragTime / safeLength() * 100.0f;
    emit dragPositionChanged(m_playheadPercent);
    update();
}
