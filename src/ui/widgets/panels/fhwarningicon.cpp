#include "fhwarningicon.h"

#include "fhiconlabels.h"
#include "fhapplicationservices.h"
#include "fhiconpixmap.h"
#include "fhwidgetresources.h"
#include <QToolTip>

FhWarningIcon::FhWarningIcon(const QString &warning, const QString &fix, QWidget *parent) : QLabel(parent)
{
    setPixmap(iconPixmapFromFile(this, QStringLiteral(":/images/warning.png"), QSize(18, 18)));
    setWarning(warning, fix);
}

void FhWarningIcon::setWarning(const QString &warning, const QString &fix)
{
    // Both branches set all three properties, so a later call can turn a fixable icon back into a
    // plain one.
    if (!fix.isEmpty()) {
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
