#pragma once
// Hand-written project files of the outside tour tool, the new-project
// template they are imported into as the window imports them, and a project
// told as lines of facts ("node2.Point01=90/-45 ..."), so a case names what
// it expects and a saved project can be compared with its reopened self.

#include "../images/nodeimagefixture.h"
#include "fhpanoramaelementmap.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhpanotourimport.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramafloorplanitem.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramapatch.h"
#include "hlvconfigpanoramapatchitem.h"
#include "hlvconfigpanoramaposition.h"
#include "hlvconfigpanoramasound.h"
#include "hlvconfigpanoramasounditem.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvpanoramaproject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QStringList>

namespace ImportFixture {

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A document of the outside tool: the project's children inside a root of
// any name.
inline QByteArray kpt(const QString &projectChildren)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<document>\n<project>\n") + projectChildren
            + QStringLiteral("\n</project>\n</document>\n"))
        .toUtf8();
}

// A plain-coloured photo (or plan) of the size.
inline bool writePicture(const QString &path, int width, int height, QColor colour)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path);
}

// The project as a window's import gets it: the built-in template, its
// file name emptied and its text recorded as unchanged.
inline HlvPanoramaProjectSPtr templateProject()
{
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    if (project->open(HlvPanoramaProject::newProjectTemplatePath(), FhProgressSPtr(), QStringLiteral("*")) != 0)
        return HlvPanoramaProjectSPtr();
    project->setFileName(QString());
    project->markUnmodified();
    return project;
}

// At the six significant digits a project file keeps.
inline QString n(double value)
{
    return QString::number(value);
}

// Stored texts as they are, so that "not written" reads empty.
inline QString stored(const FhConfigNode *view, const char *key)
{
    return view ? view->getString(QByteArray(key)) : QStringLiteral("<none>");
}

// Everything the import writes, one fact a line, in node order.
inline QStringList describe(HlvPanoramaProject &project)
{
    QStringList facts;
    QStringList ids;
    for (const FhPanoramaNodeSPtr &node : project.nodeList())
        ids << node->nodeId();
    facts << QStringLiteral("nodes=") + ids.join(QLatin1Char(','));
    facts << QStringLiteral("file=") + QFileInfo(project.fileName()).fileName();
    for (const FhPanoramaNodeSPtr &node : project.nodeList()) {
        HlvConfigPanorama *view = node->config();
        if (!view)
            continue;
        const QString id = node->nodeId() + QLatin1Char('.');
        HlvConfigPanoramaUserdata *userdata = view->userdata();
        HlvConfigPanoramaInput *input = view->input();
        facts << id + QStringLiteral("title=") + userdata->title();
        facts << id + QStringLiteral("description=") + userdata->description();
        facts << id + QStringLiteral("tags=") + userdata->tagList().join(QLatin1Char('|'));
        facts << id + QStringLiteral("gps=") + userdata->latitude() + QLatin1Char(';') + userdata->longitude();
        facts << id + QStringLiteral("input=") + input->filename() + QLatin1Char(' ') + stored(input, "type");
        QStringList faces;
        for (int face = 0; face < 6; ++face)
            faces << input->cubeFaceFileName(face);
        facts << id + QStringLiteral("faces=") + faces.join(QLatin1Char('|'));
        HlvConfigPanoramaViewingparameter *viewing = view->viewingparameter();
        facts << id + QStringLiteral("view=")
                     + QStringList{stored(viewing->pan(), "start"), stored(viewing->tilt(), "start"),
                                   stored(viewing->fov(), "start"), stored(viewing->fov(), "min"),
                                   stored(viewing->fov(), "max"), stored(viewing, "pannorth")}
                           .join(QLatin1Char('/'));
        for (const HlvConfigPanoramaSoundItem *sound : view->sounds()->soundItems())
            facts << id + QStringLiteral("sound=%1 %2 %3 %4/%5 loop %6")
                              .arg(sound->id(), stored(sound, "type"), sound->filename(), n(sound->position()->pan()),
                                   n(sound->position()->tilt()))
                              .arg(sound->loop());
        for (const HlvConfigPanoramaPatchItem *patch : input->patch()->patchItems())
            facts << id + QStringLiteral("patch=%1 fov %2 tilt %3 roll %4 locked %5")
                              .arg(patch->filename(), n(patch->fov()), n(patch->tilt()), n(patch->roll()))
                              .arg(int(patch->locked()));
        for (const HlvConfigPanoramaFloorplanCoordinates *marker : userdata->floorplanCoordinatesList())
            facts << id + QStringLiteral("marker=%1 %2,%3 auto %4")
                              .arg(marker->floorplanId())
                              .arg(marker->x())
                              .arg(marker->y())
                              .arg(int(marker->autoPlace()));
        // Hotspots, then lens flares: the order the project file keeps them in.
        QStringList flares;
        for (FhPanoramaElement *element : node->elements()) {
            if (auto *point = qobject_cast<FhPanoramaElementPointHotspot *>(element)) {
                facts << id + point->id()
                             + QStringLiteral("=%1/%2 link %3/%4 url '%5' target '%6' title '%7' text '%8' node %9")
                                   .arg(n(point->pan()), n(point->tilt()))
                                   .arg(point->linkType())
                                   .arg(point->linkSubtype())
                                   .arg(point->url(), point->target(), point->title(), point->description(),
                                        point->nodeId());
            } else if (auto *polygon = qobject_cast<FhPanoramaElementPolyHotspot *>(element)) {
                QStringList vertices;
                for (const FhPanoramaVertexSPtr &v : polygon->vertices())
                    vertices << n(v->pan) + QLatin1Char('/') + n(v->tilt);
                facts << id + polygon->id()
                             + QStringLiteral("=%1 link %2 url '%3' target '%4' title '%5' text '%6' node %7")
                                   .arg(vertices.join(QLatin1Char(' ')))
                                   .arg(polygon->linkType())
                                   .arg(polygon->url(), polygon->target(), polygon->title(), polygon->description(),
                                        polygon->nodeId());
            } else if (auto *flare = qobject_cast<FhPanoramaElementPinnedLensflare *>(element)) {
                flares << id + flare->id()
                             + QStringLiteral("=%1/%2 type %3 node %4")
                                   .arg(n(flare->pan()), n(flare->tilt()))
                                   .arg(flare->lensflareType())
                                   .arg(flare->nodeId());
            }
        }
        facts << flares;
    }
    if (FhPanoramaNodeSPtr master = project.masterNode(); master && master->config()) {
        for (const HlvConfigPanoramaFloorplanItem *plan : master->config()->floorplans()->floorplans())
            facts << QStringLiteral("%1=%2 type %3 anchors %4 background %5")
                         .arg(plan->id(), plan->floorplanFileName())
                         .arg(plan->type())
                         .arg(plan->floorplanAnchorNodes())
                         .arg(plan->floorplanOutputBackgroundColor().name(QColor::HexArgb));
        QStringList maps;
        for (FhPanoramaElement *element : master->elements())
            if (auto *map = qobject_cast<FhPanoramaElementMap *>(element))
                maps << map->id();
        facts << QStringLiteral("maps=") + maps.join(QLatin1Char(','));
    }
    return facts;
}

} // namespace ImportFixture
