// The editor view's project hook and the background helper the project
// window uses around it.

#include "fhpanoramaviewer.h"
#include "fhvideopanocontrols.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvpanoramaproject.h"

#include <QDir>
#include <QPalette>

void FhPanoramaViewer::projectChanged()
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    if (!p)
        return;
    if (const FhPanoramaNodeSPtr node = p->currentNode(); node && node->config()) {
        if (HlvConfigPanoramaViewingparameter *vp = node->config()->viewingparameter()) {
            setPan(vp->pan()->start());
            setTilt(vp->tilt()->start());
            setFov(vp->fov()->start(), false);
        }
    }
    // Poster frames are cached in this process's own temporary folder, so
    // another running instance keeps the frames it still shows.
    QDir folder(privateTempFolder());
    for (const QString &name : folder.entryList({QStringLiteral("halvoratemp_*.jpg")}, QDir::Files))
        folder.remove(name);
}

void setWidgetBackground(QWidget *widget, const QColor &colour)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::Window, QBrush(colour));
    widget->setPalette(palette);
}
