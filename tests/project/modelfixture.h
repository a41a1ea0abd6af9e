#pragma once
// Builds small projects in memory for the model tests: a tour (or a single
// panorama) whose node elements are written as XML, wrapped in views and
// handed to the project the way the reader does, without any file.

#include "hlvconfigpanorama.h"
#include "hlvpanoramaproject.h"

#include <QDomDocument>
#include <QString>
#include <QStringList>

namespace ModelFixture {

struct NodeSpec
{
    QString id;
    QString xml; // further child elements of the node's "panorama" element
};

// A node element with a title and an input file (and its type keyword).
inline QString nodeXml(const QString &title, const QString &filename, const QString &type = QString())
{
    QString xml;
    if (!title.isEmpty())
        xml += QStringLiteral("<userdata><title>%1</title></userdata>").arg(title);
    if (!filename.isEmpty() || !type.isEmpty()) {
        xml += QStringLiteral("<input>");
        if (!type.isEmpty())
            xml += QStringLiteral("<type>%1</type>").arg(type);
        if (!filename.isEmpty())
            xml += (type == QLatin1String("cubefaces") ? QStringLiteral("<filenamefront>%1</filenamefront>")
                                                        : QStringLiteral("<filename>%1</filename>"))
                       .arg(filename);
        xml += QStringLiteral("</input>");
    }
    return xml;
}

// A tour: one node per spec, the master element after the tour element.
inline HlvPanoramaProjectSPtr makeTour(const QList<NodeSpec> &nodes, const QString &masterXml = QString(),
                                       const QString &tourXml = QString())
{
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    QString xml = QStringLiteral("<halvoraconfig><tour>");
    for (const NodeSpec &node : nodes) {
        xml += QStringLiteral("<panorama>");
        if (!node.id.isNull())
            xml += QStringLiteral("<id>%1</id>").arg(node.id);
        xml += node.xml + QStringLiteral("</panorama>");
    }
    xml += tourXml + QStringLiteral("</tour><panorama>") + masterXml + QStringLiteral("</panorama></halvoraconfig>");
    if (!project->document().setContent(xml))
        return HlvPanoramaProjectSPtr();

    const QDomElement root = project->document().documentElement();
    const QDomElement tour = root.firstChildElement(QStringLiteral("tour"));
    for (QDomElement e = tour.firstChildElement(QStringLiteral("panorama")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("panorama")))
        project->addNode(new HlvConfigPanorama(e));
    const QDomElement master = root.firstChildElement(QStringLiteral("panorama"));
    project->setMasterNode(project->newNodeForView(new HlvConfigPanorama(master)));
    project->setTourElement(tour);
    project->setMasterPanoramaElement(master);
    return project;
}

inline HlvPanoramaProjectSPtr makeTourOfIds(const QStringList &ids)
{
    QList<NodeSpec> specs;
    for (const QString &id : ids)
        specs.append({id, QString()});
    return makeTour(specs);
}

// A single panorama: the only node is also the master node.
inline HlvPanoramaProjectSPtr makeSingle(const QString &id, const QString &nodeXml = QString())
{
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    const QString xml = QStringLiteral("<halvoraconfig><panorama><id>%1</id>%2</panorama></halvoraconfig>").arg(id, nodeXml);
    if (!project->document().setContent(xml))
        return HlvPanoramaProjectSPtr();
    const QDomElement element = project->document().documentElement().firstChildElement(QStringLiteral("panorama"));
    FhPanoramaNodeSPtr node = project->addNode(new HlvConfigPanorama(element));
    project->setMasterNode(node);
    project->setMasterPanoramaElement(element);
    return project;
}

// Ids of the node list, and of the "panorama" elements of the tour in document order.
inline QStringList listIds(const HlvPanoramaProjectSPtr &project)
{
    QStringList ids;
    for (const FhPanoramaNodeSPtr &node : project->nodeList())
        ids << node->nodeId();
    return ids;
}

inline QStringList documentIds(const HlvPanoramaProjectSPtr &project)
{
    QStringList ids;
    for (QDomElement e = project->tourElement().firstChildElement(QStringLiteral("panorama")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("panorama")))
        ids << e.firstChildElement(QStringLiteral("id")).text();
    return ids;
}

} // namespace ModelFixture
