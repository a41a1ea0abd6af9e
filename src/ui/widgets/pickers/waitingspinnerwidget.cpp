/*
 * Draws a ring of lines and moves the brightest one on by one line per timer tick. rotate advances
 * the counter and requests a repaint; paintEvent turns the counter into a distance for each line,
 * and lineColor turns that into an opacity. start and stop switch the visibility, the timer and,
 * if asked, the parent's enabled state together.
 */
#include "waitingspinnerwidget.h"

#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

WaitingSpinnerWidget::WaitingSpinnerWidget(QWidget *parent, bool centerOnParent, bool disableParentWhenSpinning)
    : QWidget(parent), m_centerOnParent(centerOnParent), m_disableParentWhenSpinning(disableParentWhenSpinning)
{
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &WaitingSpinnerWidget::rotate);
    updateSize();
    updateTimer();
    hide();
}

void WaitingSpinnerWidget::setRoundness(double roundness)
{
    m_roundness = std::clamp(roundness, 0.0, 100.0);
}

void WaitingSpinnerWidget::setRevolutionsPerSecond(double revolutions)
{
    m_revolutionsPerSecond = revolutions;
    updateTimer();
}

void WaitingSpinnerWidget::setNumberOfLines(int lines)
{
    m_numberOfLines = lines;
    m_currentCounter = 0;
    updateTimer();
}

void WaitingSpinnerWidget::setLineLength(int length)
{
    m_lineLength = length;
    updateSize();
}

void WaitingSpinnerWidget::setLineWidth(int width)
{
    m_lineWidth = width;
    updateSize();
}

void WaitingSpinnerWidget::setInnerRadius(int radius)
{
    m_innerRadius = radius;
    updateSize();
}

void WaitingSpinnerWidget::updateSize()
{
    const int size = 2 * (m_innerRadius + m_lineLength);
    setFixedSize(size, size);
}

void WaitingSpinnerWidget::updateTimer()
{
    // One tick moves one line: 20 lines at 1.5708 turns a second need 31.4 ticks, so the interval
    // is int(31.83) = 31 ms. A product of zero or less falls back to 1000 ms and avoids the
    // division.
    const double perSecond = m_numberOfLines * m_revolutionsPerSecond;
    m_timer->setInterval(perSecond > 0 ? int(1000.0 / perSecond) : 1000);
}

void WaitingSpinnerWidget::updatePosition()
{
    QWidget *parent = parentWidget();
    if (parent && m_centerOnParent)
        move(parent->width() / 2 - width() / 2, parent->height() / 2 - height() / 2);
}

void WaitingSpinnerWidget::start()
{
    updatePosition();
    m_spinning = true;
    show();
    if (parentWidget() && m_disableParentWhenSpinning)
        parentWidget()->setEnabled(false);
    // A repeated start while running leaves the timer and the counter alone, so the rotation does
    // not jump.
    if (!m_timer->isActive()) {
        m_timer->start();
        m_currentCounter = 0;
    }
}

void WaitingSpinnerWidget::stop()
{
    m_spinning = false;
    hide();
    if (parentWidget() && m_disableParentWhenSpinning)
        parentWidget()->setEnabled(true);
    if (m_timer->isActive()) {
        m_timer->stop();
        m_currentCounter = 0;
    }
}

void WaitingSpinnerWidget::rotate()
{
    ++m_currentCounter;
    if (m_currentCounter >= m_numberOfLines)
        m_currentCounter = 0;
    update();
}

QColor WaitingSpinnerWidget::lineColor(int distance) const
{
    QColor colour = m_colour;
    if (distance == 0)
        return colour;
    const double minimumAlpha = m_minimumTrailOpacity / 100.0;
    // With 20 lines and 80 percent the threshold is ceil(15.2) = 16. Opaque black with a minimum
    // of 0.0314 then gets 1 - 8 x 0.9686 / 17 = about 0.54 at distance 8, and the minimum from 17
    // on. Dividing by threshold + 1 keeps distance 16 just above the minimum.
    const int threshold = int(std::ceil((m_numberOfLines - 1) * m_trailFadePercentage / 100.0));
    if (distance > threshold) {
        colour.setAlphaF(float(minimumAlpha));
        return colour;
    }
    const double alpha = colour.alphaF() - distance * (colour.alphaF() - minimumAlpha) / (threshold + 1);
    colour.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return colour;
}

void WaitingSpinnerWidget::paintEvent(QPaintEvent *)
{
    // Centring again on each paint lets the spinner follow a parent resized while it runs.
    updatePosition();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::transparent);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (m_currentCounter >= m_numberOfLines)
        m_currentCounter = 0;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < m_numberOfLines; ++i) {
        painter.save();
        painter.translate(m_innerRadius + m_lineLength, m_innerRadius + m_lineLength);
        painter.rotate(360.0 * i / m_numberOfLines);
        painter.translate(m_innerRadius, 0);
        int distance = m_currentCounter - i;
        if (distance < 0)
            distance += m_numberOfLines;
        painter.setBrush(lineColor(distance));
        painter.drawRoundedRect(QRect(0, -(m_lineWidth / 2), m_lineLength, m_lineWidth), m_roundness, m_roundness,
                                Qt::RelativeSize);
        painter.restore();
    }
}
