#include "fhpatchtool.h"

#include "fhpanoramaelementpatch.h"
#include "fhpanoramanode.h"
#include "fhpanoramaviewer.h"
#include "hlvpanoramaproject.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QSettings>

PanoViewerTool FhPatchTool::id() const
{
    return ToolPatches;
}

QString FhPatchTool::iconResource() const
{
    return QStringLiteral(":/images/Tool_Patches.png");
}

QString FhPatchTool::label() const
{
    return FhPanoramaViewer::tr("Patches (%1)");
}

bool FhPatchTool::ownsKind(int elementKind) const
{
    return elementKind == PanoramaElementPatch;
}

bool FhPatchTool::doubleClick(QMouseEvent *event, double, double)
{
    // The patch takes the levelled direction under the pointer, not the
    // one given.
    if (!m_viewer.isFlatPanorama())
        createPatchAt(event);
    return true;
}

QString FhPatchTool::newPatchFilename(const FhPanoramaNodeSPtr &node, const HlvPanoramaProjectSPtr &p) const
{
    QSettings settings;
    const QString format = settings.value(QStringLiteral("defaultcomboboxes/patchfileformat"), QStringLiteral("psd"))
                               .toString();
    QString name = settings.value(QStringLiteral("patch/defaultname")).toString();
    if (name.isEmpty())
        name = QStringLiteral("$(d)/patches/$(n)_patch%1")
                   .arg(settings.value(QStringLiteral("patch/positionfilename"), false).toBool() ? QStringLiteral("$c")
                                                                                                  : QString());
    const bool master = node->isMaster() && p->isTour();
    auto protect = [master](QString text) {
        if (master) {
            text.replace(QStringLiteral("$(n)"), QStringLiteral("<~n~>")).replace(QStringLiteral("$n"), QStringLiteral("<~n~>"));
            text.replace(QStringLiteral("$(y)"), QStringLiteral("<~y~>")).replace(QStringLiteral("$y"), QStringLiteral("<~y~>"));
        }
        return text;
    };
    auto finish = [master](QString text) {
        text = QDir::fromNativeSeparators(text);
        if (master) {
            text.replace(QStringLiteral("<~n~>"), QStringLiteral("master_$n"));
            text.replace(QStringLiteral("<~y~>"), QStringLiteral("master_$y"));
        }
        while (text.contains(QStringLiteral("//")))
            text.replace(QStringLiteral("//"), QStringLiteral("/"));
        return text;
    };
    if (name.contains(QStringLiteral("$c")))
        return finish(node->expandFilename(protect(QStringLiteral("%1.%2").arg(name, format)), true));
    QString candidate;
    for (int k = 0; k <= 9999; ++k) {
        QString text = k == 0 ? QStringLiteral("%1.%2").arg(name, format)
                              : QStringLiteral("%1_%2.%3").arg(name).arg(k).arg(format);
        text = protect(text);
        text.replace(QStringLiteral("$i"), node->inputFolder(true));
        candidate = finish(node->expandFilename(text, true));
        const QFileInfo info(candidate);
        bool taken = info.exists();
        for (const FhPanoramaElement *el : node->elements()) {
            const auto *other = qobject_cast<const FhPanoramaElementPatch *>(el);
            if (taken || !other || other->filename().isEmpty())
                continue;
            const QFileInfo used(node->expandFilename(other->filename(), true));
            taken = used.completeBaseName() == info.completeBaseName() &&
                    QDir::cleanPath(used.absolutePath()) == QDir::cleanPath(info.absolutePath());
        }
        if (!taken)
            break;
    }
    return candidate;
}

void FhPatchTool::createPatchAt(QMouseEvent *event)
{
    FhPanoramaViewer &v = m_viewer;
    const HlvPanoramaProjectSPtr p = v.project.toStrongRef();
    if (!p)
        return;
    double cp = 0, ct = 0;
    v.pointerPosition(int(event->position().x()), int(event->position().y()), true, cp, ct);
    const double f = v.verticalFov();
    double roll = 0.0;
    if (ct > 90.0 - f / 10.0) {
        cp = 0;
        ct = 90;
        roll = -v.pan();
    } else if (ct < f / 10.0 - 90.0) {
        cp = 0;
        ct = -90;
        roll = v.pan();
    }
    auto *patch = new FhPanoramaElementPatch;
    patch->setPan(cp);
    patch->setTilt(ct);
    patch->setRoll(roll);
    patch->setFov(f * 0.5);
    patch->setApplyAfterLevelling(false);
    if (event->modifiers() & Qt::ShiftModifier) {
        if (event->modifiers() & Qt::ControlModifier)
            patch->setPatchKind(4);
        else if (event->modifiers() & Qt::AltModifier)
            patch->setPatchKind(6);
        else
            patch->setPatchKind(5);
    }
    patch->setLastModified(QDateTime::currentDateTime());
    patch->setFilename(QDir::toNativeSeparators(p->relativeFilename(newPatchFilename(v.currentNode, p))));
    emit v.signalCreatePanoramaElement(v.currentNode, FhPanoramaViewer::tr("Create Patch"), patch, true);
    v.patchJustCreated = true;
    p->setActivePanoramaElement(patch, true);
}
