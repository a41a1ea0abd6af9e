/*
 * Draws a handle between two end caps and turns mouse drags on it into a scale and a position,
 * both in percent. A press picks one of three drags by the part it hits, each move applies the
 * travel since the press to the values saved then, and the release ends it. Painting and hit
 * testing share handleStart and trackLength, so a change to that geometry moves both. The setters
 * and the drags report through the same two signals, and position is limited so that the handle
 * stays on the track.
 */
#include "fhscalescrollbar2.h"
#include "fhsettings.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTransform>
#include <algorithm>

namespace {
constexpr int thickness = 18;
// Room kept free at both ends of the track, so the caps still fit when the handle reaches 0 or 100
// percent.
constexpr int cap = 12;

// The end cap of the handle; a plain rounded cap when the image is missing.
QImage capImage()
{
    QImage image(QStringLiteral(":/images/scrollbarhandle.png"));
    if (!image.isNull())
        return image;
    image = QImage(cap, thickness, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(128, 128, 128));
    // Twice as wide as the image on purpose: the right-hand rounded corners fall outside it, so
    // the cap meets the handle's body with a straight edge.
    p.drawRoundedRect(QRectF(1, 1, 2 * cap, thickness - 2), 5, 5);
    return image;
}
} // namespace

FhScaleScrollbar2::FhScaleScrollbar2(int orientation, QWidget *parent)
    : QWidget(parent), m_orientation(orientation)
{
    const QImage image = capImage();
    if (horizontal()) {
        m_capStart = image;
        m_capEnd = image.mirrored(true, false);
        setFixedHeight(thickness);
    } else {
        m_capStart = image.transformed(QTransform().rotate(-90), Qt::SmoothTransformation);
        m_capEnd = m_capStart.mirrored(false, true);
        setFixedWidth(thickness);
    }
    setBackgroundRole(QPalette::Midlight);
    setAutoFillBackground(true);
    // Without tracking, moves arrive only while a button is held, and the resize cursor would not
    // appear on hovering over a cap.
    setMouseTracking(true);
    setToolTip(tr("Right-click for options"));
}

void FhScaleScrollbar2::setShowCurrent(bool show)
{
    m_showCurrent = show;
    update();
}

void FhScaleScrollbar2::setScale(float scale)
{
    m_scale = std::max(scale, m_minScale);
    emit scaleChanged(m_scale);
    // The position is limited again because a larger scale leaves less room: at position 70, going
    // from scale 20 to 50 pulls it back to 50. Receivers get the scale before the position.
    setPosition(m_position);
    update();
}

void FhScaleScrollbar2::setMinScale(float scale)
{
    // The present scale is not raised here; the new minimum counts from the next setScale or cap
    // drag.
    m_minScale = scale;
    update();
}

void FhScaleScrollbar2::setPosition(float position)
{
    // The inner max keeps the upper limit from going below 0 when the scale exceeds 100, as
    // std::clamp needs ordered limits. The signal goes out even for an unchanged value, so a
    // directly connected slot must not call back unconditionally.
    m_position = std::clamp(position, 0.0f, std::max(0.0f, 100.0f - m_scale));
    emit positionChanged(m_position);
    update();
}

void FhScaleScrollbar2::setCurrent(float current)
{
    m_current = current;
    update();
}

int FhScaleScrollbar2::trackLength() const
{
    // At least 1, because mouseMoveEvent divides by it even when the bar is narrower than its
    // caps.
    return std::max(1, (horizontal() ? width() : height()) - 2 * cap);
}

int FhScaleScrollbar2::handleStart() const
{
    // With a 224-pixel bar the track is 200 long; position 25 starts the handle at 25 * 200 / 100
    // + 12 = 62, and scale 50 ends it at 162.
    return int(m_position * trackLength() / 100 + cap);
}

int FhScaleScrollbar2::handleEnd() const
{
    return handleStart() + int(m_scale * trackLength() / 100);
}

int FhScaleScrollbar2::capLength() const
{
    return horizontal() ? m_capEnd.width() : m_capEnd.height();
}

void FhScaleScrollbar2::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        // The base class ignores the press, so it travels on to the parent and starts no drag.
        QWidget::mousePressEvent(event);
        return;
    }
    const int x = along(event->position().toPoint());
    const int g = handleStart();
    const int h = handleEnd();
    m_pressPoint = event->position().toPoint();
    m_startPosition = m_position;
    m_startScale = m_scale;
    if (x >= g - cap && x < g)
        m_resizingStart = true;
    else if (x >= g && x < h)
        m_moving = true;
    else if (x >= h && x < h + capLength())
        m_resizingEnd = true;
}

void FhScaleScrollbar2::mouseMoveEvent(QMouseEvent *event)
{
    const int x = along(event->position().toPoint());
    const int g = handleStart();
    const int h = handleEnd();
    const bool overCap = (x >= g - cap && x < g) || (x >= h && x < h + cap);
    const Qt::CursorShape resize = horizontal() ? Qt::SizeHorCursor : Qt::SizeVerCursor;
    setCursor(overCap || m_resizingStart || m_resizingEnd ? resize : Qt::ArrowCursor);
    // Travel in percent of the track, measured from the press and not from the last move, so
    // rounding does not add up: 20 pixels on a 200-pixel track are 10.
    const float d = float(along(event->position().toPoint()) - along(m_pressPoint)) * 100.0f / trackLength();
    if (m_moving) {
        m_position = std::clamp(m_startPosition + d, 0.0f, std::max(0.0f, 100.0f - m_scale));
        emit positionChanged(m_position);
        update();
    } else if (m_resizingEnd) {
        // The start stays put, so the handle can grow only as far as 100 less its position.
        m_scale = std::clamp(m_startScale + d, m_minScale, std::max(m_minScale, 100.0f - m_position));
        emit scaleChanged(m_scale);
        update();
    } else if (m_resizingStart) {
        // Dragging the start cap keeps the far end fixed: from position 20 and scale 40, a travel
        // of 10 gives 30 and 30, still ending at 60. A move beyond either limit is dropped, and
        // the handle stays where the last accepted move left it.
        if (m_startPosition + d < 0 || m_startScale - d < m_minScale)
            return;
        m_position = m_startPosition + d;
        m_scale = std::clamp(m_startScale - d, m_minScale, std::max(m_minScale, 100.0f - m_position));
        m_position = std::clamp(m_position, 0.0f, std::max(0.0f, 100.0f - m_scale));
        emit scaleChanged(m_scale);
        emit positionChanged(m_position);
        update();
    }
}

void FhScaleScrollbar2::mouseReleaseEvent(QMouseEvent *)
{
    m_resizingStart = m_moving = m_resizingEnd = false;
}

void FhScaleScrollbar2::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool dark = FhSettings::value(FhSettingKeys::general::darktheme);
    const QPalette pal = palette();
    const QColor body = dark ? pal.color(QPalette::Dark) : pal.color(QPalette::Midlight);
    const QColor top = dark ? pal.color(QPalette::Midlight) : pal.color(QPalette::Light);
    const QColor bottom = dark ? pal.color(QPalette::Shadow) : pal.color(QPalette::Dark);
    const int g = handleStart();
    const int len = int(m_scale * trackLength() / 100);
    if (horizontal()) {
        p.drawImage(QRect(g - cap, 0, cap, thickness), m_capStart);
        p.fillRect(QRect(g, 0, len, thickness), body);
        p.setPen(top);
        p.drawLine(g, 0, g + len - 1, 0);
        p.setPen(bottom);
        p.drawLine(g, thickness - 1, g + len - 1, thickness - 1);
        p.drawImage(QRect(g + len, 0, cap, thickness), m_capEnd);
        if (m_showCurrent) {
            p.setPen(Qt::red);
            // Mapped over the whole track like handleStart, so the line is independent of the
            // handle's scale and position.
            const int x = int(m_current * trackLength() / 100) + cap;
            p.drawLine(x, 0, x, thickness);
        }
    } else {
        p.drawImage(QRect(0, g - cap, thickness, cap), m_capStart);
        p.fillRect(QRect(0, g, thickness, len), body);
        p.setPen(top);
        p.drawLine(0, g, 0, g + len - 1);
        p.setPen(bottom);
        p.drawLine(thickness - 1, g, thickness - 1, g + len - 1);
        p.drawImage(QRect(0, g + len, thickness, cap), m_capEnd);
    }
}
