/*
 * Picture labels that react to the mouse: a switch, an info icon, a warning icon and a click
 * label. Each mouse handler passes the event to the base class, then does its own work and emits
 * its signal last. What a click on an icon does follows from text given beforehand: a help topic
 * opens the help, a fix makes the warning clickable.
 */
#include "fhiconlabels.h"

#include "fhapplicationservices.h"
#include "fhiconpixmap.h"
#include "fhwidgetresources.h"

#include <QToolTip>

// ------------------------------------------------------------ FhSwitchWidget

FhSwitchWidget::FhSwitchWidget(QWidget *parent) : QLabel(parent)
{
    // Runs before the first ":/" path is read; a pixmap loaded from a path not yet registered
    // would be null.
    initWidgetResources();
    m_on = QPixmap(QStringLiteral(":/images/switch_on.png"))
               .scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_off = QPixmap(QStringLiteral(":/images/switch_off.png"))
                .scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    setPixmap(m_off);
}

void FhSwitchWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    switchedOn = !switchedOn;
    setPixmap(switchedOn ? m_on : m_off);
    emit toggled(switchedOn);
}

// ---------------------------------------------------------------- FhInfoIcon

FhInfoIcon::FhInfoIcon(const QString &toolTip, const QString &topic, const QString &anchor, QWidget *parent)
    : QLabel(parent), helpTopic(topic), helpAnchor(anchor)
{
    setPixmap(iconPixmapFromFile(this, QStringLiteral(":/images/about.png"), QSize(18, 18)));
    if (!helpTopic.isEmpty()) {
        setCursor(Qt::PointingHandCursor);
        QString tip = toolTip;
        // The line break is added only after a text, so an empty tip leaves just the documentation
        // hint.
        if (!tip.isEmpty())
            tip += QLatin1Char('\n');
        setToolTip(tip + tr("(Click the info icon to see the documentation.)"));
    } else {
        setCursor(Qt::WhatsThisCursor);
        setToolTip(toolTip);
    }
}

void FhInfoIcon::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (!helpTopic.isEmpty()) {
        if (FhApplicationServices *services = FhApplicationServices::instance())
            services->openHelp(helpTopic, helpAnchor);
    } else {
        QToolTip::showText(mapToGlobal(QPoint(0, 0)), toolTip(), this);
    }
    emit clicked();
}

// ------------------------------------------------------------- FhWarningIcon

FhWarningIcon::FhWarningIcon(const QString &warning, const QString &fix, QWidget *parent) : QLabel(parent)
{
    setPixmap(iconPixmapFromFile(this, QStringLiteral(":/images/warning.png"), QSize(18, 18)));
    setWarning(warning, fix);
}

void FhWarningIcon::setWarning(const QString &warning, const QString &fix)
{
    // Both branches set tip, cursor and flag, so a later call without a fix leaves nothing of an
    // earlier one.
    if (!fix.isEmpty()) {
        // The two-argument arg() fills both places in one pass, so a "%2" inside the warning is
        // kept as text.
        setToolTip(QStringLiteral("%1\n%2").arg(warning, fix));
        setCursor(Qt::PointingHandCursor);
        fixable = true;
    } else {
        setToolTip(warning);
        setCursor(Qt::ArrowCursor);
        fixable = false;
    }
}

void FhWarningIcon::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (fixable)
        emit fixMe();
}

// -------------------------------------------------------------- FhClickLabel

void FhClickLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    emit mousePress();
}

void FhClickLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // QWidget's handler calls mousePressEvent, so a double click emits mousePress twice, for the
    // first and the second press, before mouseDoubleClick.
    QWidget::mouseDoubleClickEvent(event);
    emit mouseDoubleClick();
}
