/*
 * Shows an information icon whose click either opens a help topic or, without a topic, pops up the
 * tooltip. The constructor picks cursor and tooltip by the same test on the topic that the click
 * handler uses, so the two must stay in step.
 */
#include "fhinfoicon.h"

#include "fhiconlabels.h"
#include "fhapplicationservices.h"
#include "fhiconpixmap.h"
#include "fhwidgetresources.h"
#include <QToolTip>

FhInfoIcon::FhInfoIcon(const QString &toolTip, const QString &topic, const QString &anchor, QWidget *parent)
    : QLabel(parent), helpTopic(topic), helpAnchor(anchor)
{
    setPixmap(iconPixmapFromFile(this, QStringLiteral(":/images/about.png"), QSize(18, 18)));
    if (!helpTopic.isEmpty()) {
        setCursor(Qt::PointingHandCursor);
        QString tip = toolTip;
        // The line break separates the caller's text from the hint; an empty tip gets the hint
        // alone.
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
    // Sent in both cases, even when no services instance exists to open the help.
    emit clicked();
}
