/*
 * Draws the header of a panel section and turns clicks and keys into changes of its open and solo
 * state. Mouse and keyboard both end in activate(), which shows or hides the body and emits the
 * signals, while setExpanded() and setSoloMode() change the same state silently, so a panel can
 * call them from its slots without a loop. The body is held by a guarded pointer and tested before
 * each use, because it may be deleted before the header.
 */
#include "fhcollapseheader.h"

#include "fhfocusframe.h"
#include "fhiconpixmap.h"
#include "fhwidgetresources.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QTransform>

FhCollapseHeader::FhCollapseHeader(const QString &title, QWidget *content, QWidget *parent)
    : QFrame(parent), m_title(title), contentWidget(content),
      m_rightToLeft(QApplication::layoutDirection() == Qt::RightToLeft)
{
    initWidgetResources();
    setFixedHeight(25);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFrameShape(QFrame::Panel);
    setLineWidth(1);
    // Without tracking, move events arrive only while a button is held, and the solo tooltip would
    // not show on hover.
    setMouseTracking(true);
    setAutoFillBackground(true);
    // A Tab stop of its own, opened and closed by Space or Enter.
    setFocusPolicy(Qt::TabFocus);
    const bool dark = darkTheme();
    if (dark)
        setBackgroundRole(QPalette::Base);
    const QPixmap triangle = iconPixmapFromFile(this, QStringLiteral(":/images/triangle.png"), QSize(12, 12));
    const QPixmap down = triangle.transformed(QTransform().rotate(90), Qt::SmoothTransformation);
    m_open = down;
    m_open.setDevicePixelRatio(triangle.devicePixelRatio());
    m_closed = triangle;
    // In right-to-left layouts the triangle is turned by 90 degrees twice, so the closed mark
    // points the other way, towards the title.
    if (m_rightToLeft) {
        m_closed = down.transformed(QTransform().rotate(90), Qt::SmoothTransformation);
        m_closed.setDevicePixelRatio(triangle.devicePixelRatio());
    }
    m_solo = QPixmap(dark ? QStringLiteral(":/images/solomode_bright.png") : QStringLiteral(":/images/solomode.png"));
    applyShadow();
}

FhCollapseHeader::~FhCollapseHeader() = default;

void FhCollapseHeader::applyShadow()
{
    // A closed section in solo mode looks flat; the others look raised. Both flags feed this, so
    // each setter calls it again.
    setFrameShadow(soloMode && !expanded ? QFrame::Plain : QFrame::Raised);
}

void FhCollapseHeader::setSoloMode(bool solo)
{
    soloMode = solo;
    applyShadow();
    update();
}

void FhCollapseHeader::setExpanded(bool open, bool showContent)
{
    expanded = open;
    // Closing hides the body whatever showContent says; showContent matters only when opening.
    if ((showContent || !open) && contentWidget)
        contentWidget->setVisible(open);
    applyShadow();
    update();
}

void FhCollapseHeader::setVisible(bool visible)
{
    QFrame::setVisible(visible);
    // Showing the header again must not reveal the body of a closed section.
    if (contentWidget)
        contentWidget->setVisible(visible && expanded);
}

QRect FhCollapseHeader::soloZone() const
{
    // Must cover the same pixels as inSoloZone(). With height 25 and width 200, top is 6 and the
    // area spans x 181 to 191 and y 7 to 17.
    const int top = (height() - 12) / 2;
    return m_rightToLeft ? QRect(9, top + 1, 11, 11) : QRect(width() - 19, top + 1, 11, 11);
}

bool FhCollapseHeader::inSoloZone(const QPoint &pos) const
{
    const int w = width();
    const int top = (height() - 12) / 2;
    if (!(pos.y() > top && pos.y() < top + 12))
        return false;
    if (m_rightToLeft)
        return pos.x() >= 9 && pos.x() < 20;
    // Both bounds are exclusive: at width 200 this accepts x 181 to 191, as soloZone() does.
    return pos.x() > w - 20 && pos.x() < w - 8;
}

void FhCollapseHeader::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const QPixmap &triangle = expanded ? m_open : m_closed;
    painter.drawPixmap(m_rightToLeft ? QRect(w - 17, (h - 12) / 2, 12, 12) : QRect(5, (h - 12) / 2, 12, 12), triangle);
    painter.setPen(palette().color(QPalette::ButtonText));
    if (m_rightToLeft) {
        painter.setLayoutDirection(Qt::RightToLeft);
        painter.drawText(QRect(w - 225, (h - 15) / 2, w - 50, 15), Qt::AlignRight | Qt::AlignVCenter, m_title);
    } else {
        painter.drawText(QRect(25, (h - 15) / 2, w - 50, 15), Qt::AlignLeft | Qt::AlignVCenter, m_title);
    }
    // The solo button is painted only under the mouse, but its zone reacts to clicks regardless.
    if (hovered)
        painter.drawPixmap(m_rightToLeft ? QRect(8, (h - 12) / 2, 12, 12) : QRect(w - 20, (h - 12) / 2, 12, 12), m_solo);
    fhPaintFocusFrame(painter, *this);
}

void FhCollapseHeader::mousePressEvent(QMouseEvent *event)
{
    activate(event->modifiers(), inSoloZone(event->position().toPoint()));
}

void FhCollapseHeader::keyPressEvent(QKeyEvent *event)
{
    // Space or Enter does what a click on the title does, with the same
    // modifiers: Alt for solo mode, Ctrl for every section.
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        activate(event->modifiers(), false);
        // activate() leaves the frame sunken until the mouse button is released; a key press has
        // no such step here, so the frame is raised at once.
        applyShadow();
        update();
        event->accept();
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}

void FhCollapseHeader::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    // The focus frame is drawn in paintEvent(), so a change of focus needs a repaint.
    update();
}

void FhCollapseHeader::focusOutEvent(QFocusEvent *event)
{
    QFrame::focusOutEvent(event);
    update();
}

void FhCollapseHeader::activate(Qt::KeyboardModifiers mods, bool soloZone)
{
    // Ctrl is tested first and wins over Alt and the solo zone. The header's own state stays as it
    // is; the panel is expected to set it through setExpanded().
    if (mods & Qt::ControlModifier) {
        emit toggleAllOpen(!expanded);
        return;
    }
    if (soloZone) {
        soloMode = !soloMode;
        // Emitted before expanded is assigned, so a directly connected slot that calls
        // setExpanded() on this header has its value overwritten by the next line.
        emit toggleSoloMode(soloMode);
        expanded = true;
    } else if (mods & Qt::AltModifier) {
        soloMode = !soloMode;
        emit toggleSoloMode(soloMode);
        // Entering solo mode opens the section; leaving it flips the state. From closed, the first
        // Alt+click gives solo and open, the second gives neither.
        expanded = soloMode || !expanded;
    } else {
        expanded = !expanded;
    }
    if (contentWidget)
        contentWidget->setVisible(expanded);
    // Pressed look until mouseReleaseEvent() or leaveEvent() restores the normal shadow.
    setFrameShadow(QFrame::Sunken);
    update();
    emit toggled(expanded);
}

void FhCollapseHeader::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    applyShadow();
    update();
}

void FhCollapseHeader::mouseMoveEvent(QMouseEvent *event)
{
    if (inSoloZone(event->position().toPoint()))
        QToolTip::showText(event->globalPosition().toPoint(), tr("Toggle Solo Mode"), this);
    else
        QToolTip::hideText();
}

void FhCollapseHeader::enterEvent(QEnterEvent *event)
{
    QFrame::enterEvent(event);
    hovered = true;
    update();
}

void FhCollapseHeader::leaveEvent(QEvent *event)
{
    QFrame::leaveEvent(event);
    hovered = false;
    applyShadow();
    update();
}
