/*
 * Offers a context menu whose 'Clear' entry only sends clearId; the label keeps its text until the
 * receiver changes it.
 */
#include "idlabel.h"

#include "fhvideoidedit.h"
#include "fhasker.h"
#include "fhexternallink.h"
#include "fhiconlabels.h"
#include "fhvideoid.h"
#include "fhwebrequests.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

IdLabel::IdLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &IdLabel::showContextMenu);
}

void IdLabel::showContextMenu(QPoint point)
{
    QMenu menu;
    menu.addAction(tr("Clear"), this, &IdLabel::clearId);
    // exec returns once the menu has closed, so the menu can live on the stack.
    menu.exec(mapToGlobal(point));
}
