#pragma once
// What the tag widget tests share: the vocabularies, a small tour whose
// nodes carry tags (and whose master holds tag colours, symbols, export
// titles, muted tags and a floor plan with tags), and a helper that clicks
// a chip at a given x.

#include "fhenumtables.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvpanoramaproject.h"
#include "skinvocabulary.h"

#include <QtTest>

namespace TagTestProject {

inline void initTables()
{
    initEnumTables();
    skinVocabularyTables();
}

// Nodes tagged "hall|kitchen" and "garden|Hall", a floor plan tagged
// "upstairs|hall"; the master's maps as given.
inline HlvPanoramaProjectSPtr tour()
{
    const QString xml = QStringLiteral(
        "<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour>"
        "<panorama><id>node1</id><userdata><tags>hall|kitchen</tags></userdata></panorama>"
        "<panorama><id>node2</id><userdata><tags>garden|Hall</tags></userdata></panorama>"
        "</tour><panorama><id>master</id>"
        "<floorplans><floorplan><id>FloorPlan01</id><floorplantags>upstairs|hall</floorplantags></floorplan></floorplans>"
        "</panorama></halvoraconfig>");
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    if (project->loadProjectXml(xml, FhProgressSPtr()) != 0)
        return HlvPanoramaProjectSPtr();
    return project;
}

inline HlvConfigPanoramaUserdata *masterUserdata(const HlvPanoramaProjectSPtr &project)
{
    return project->masterNode()->config()->userdata();
}

inline void clickAt(QWidget *widget, int x, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(widget, button, {}, QPoint(x, widget->height() / 2));
}

} // namespace TagTestProject
