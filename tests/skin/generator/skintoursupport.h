#pragma once
// Tours for the skin generator tests that need a real project: the node
// images loaded the way the output writer loads them, and the tour written
// by the HTML5 writer. Only for the test targets linked with the output
// library.

#include "fhhtmlpanorama.h"
#include "fhnodeimagebackend.h"
#include "fhnodeimageloader.h"
#include "fhxmltestsupport.h"
#include "skin.h"

#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

namespace SkinTourTest {

// Settings kept in `settings` and node images rendered without a window.
inline void initEnvironment(QTemporaryDir &settings)
{
    FhXmlTest::initEnvironment(settings);
    FhNodeImageBackend::install();
}

// The project settings of a tour whose field of view is measured vertically.
inline QString verticalFov()
{
    return QStringLiteral("<projectsettings><fovmode>vertical</fovmode></projectsettings>");
}

// A node body showing `image`, followed by `more` (user data, view, hotspots).
inline QString nodeXml(const QString &id, const QString &image, const QString &more = {})
{
    return QStringLiteral("<id>%1</id><input><type>auto</type><filename>%2</filename></input>").arg(id, image) + more;
}

// The view straight ahead with a 90 degree field of view.
inline QString frontView()
{
    return QStringLiteral("<viewingparameter><pan><start>0</start></pan><tilt><start>0</start></tilt><fov><start>90</start></fov></viewingparameter>");
}

// The project of those node bodies, with its node images loaded.
inline HlvPanoramaProjectSPtr loadProject(const QStringList &nodes, const QString &master = {})
{
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    project->loadProjectXml(FhXmlTest::tourXml(nodes, master), FhProgressSPtr());
    FhNodeImageLoader::loadNodeImages(*project, false, FhProgressSPtr());
    FhNodeImageLoader::waitForAllImages(*project, FhProgressSPtr());
    return project;
}

// Writes the project as an HTML5 tour into `folder` (tour.xml, index.html,
// the player), announcing the sounds of `skins`; false, with the writer's
// errors as a warning, when it fails.
inline bool writeHtmlTour(const HlvPanoramaProjectSPtr &project, const QString &folder, const QList<SkinSPtr> &skins = {})
{
    QDomDocument document;
    document.setContent(QStringLiteral("<output><filename>%1/tour.xml</filename><masssimulation>0</masssimulation>"
                                       "<leveltileenabled>0</leveltileenabled><tilesize>256</tilesize>"
                                       "<html><filename>%1/index.html</filename></html></output>")
                            .arg(folder));
    HlvConfigPanoramaOutputHtmlCss output(document.documentElement());
    QVariantMap variables;
    FhHtmlPanorama writer(project, &output, &variables);
    writer.skinDocuments.append(skins);
    const int result = writer.write(FhProgressSPtr());
    if (result != 0 || !writer.errors().isEmpty()) {
        qWarning() << "the writer answered" << result << writer.errors();
        return false;
    }
    return QFile::exists(QDir(folder).filePath(QStringLiteral("tour.xml")));
}

} // namespace SkinTourTest
