#pragma once
// Set-up of the project controller tests: private settings and vocabulary,
// a stand-in image backend (which nodes count as holding an image), small
// tours read from XML text into a controller's own project, and readers of
// the undo stack and the node order.

#include "fhasker.h"
#include "fhcontrolleroptions.h"
#include "fhenumtables.h"
#include "fhlibrarysettings.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelement.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaimagebackend.h"
#include "fhpanoramanode.h"
#include "fhprojectfiledialog.h"
#include "fhserviceoptions.h"
#include "hlvpanoramaproject.h"

#include <QCoreApplication>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QUndoStack>

namespace ControllerFixture {

class FakeImageBackend : public FhPanoramaImageBackend
{
public:
    QSharedPointer<HlvPanorama> createPanorama() override { return {}; }
    bool isNull(const FhPanoramaNode &node) const override { return !loadedIds.contains(node.nodeId()); }
    bool isFullyLoaded(const FhPanoramaNode &node) const override { return !isNull(node); }
    int panoramaType(const FhPanoramaNode &) const override { return 1; }
    int stereoFormat(const FhPanoramaNode &) const override { return 0; }
    bool sourceImageMetadata(const FhPanoramaNode &, FhNodeImageMetadata &) const override { return false; }
    bool reloadMainImage(FhPanoramaNode &, FhProgressSPtr) override { return false; }
    qint64 loadedTileCount() const override { return 0; }

    QSet<QString> loadedIds;
};

inline FakeImageBackend &backend()
{
    static FakeImageBackend b;
    return b;
}

inline void initEnvironment(QTemporaryDir &settingsDir)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("FernhollowSoftware"));
    QCoreApplication::setApplicationName(QStringLiteral("HalvoraControllerTest"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    initEnumTables();
    FhPanoramaImageBackend::setInstance(&backend());
    // Recent files and the last folder are kept in the settings, as the window keeps them.
    FhLibrarySettings::apply();
}

// Fresh settings and options, no recorded questions or dialogs, no answering handlers.
inline void reset()
{
    QSettings().clear();
    FhControllerOptions::setCurrent(FhControllerOptions());
    FhServiceOptions::setCurrent(FhServiceOptions());
    backend().loadedIds.clear();
    FhAsker::setHandler({});
    FhAsker::clearRecorded();
    FhProjectFileDialog::setHandler({});
    FhProjectFileDialog::clearRecorded();
}

inline QString tourXml(const QStringList &nodeBodies, const QString &masterBody = QString())
{
    QString xml = QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour>");
    for (const QString &body : nodeBodies)
        xml += QStringLiteral("<panorama>%1</panorama>").arg(body);
    return xml + QStringLiteral("</tour><panorama><id>master</id>%1</panorama></halvoraconfig>").arg(masterBody);
}

// Reads the tour into the controller's project and starts with an empty history.
inline bool loadTour(FhPanoProjectController &controller, const QStringList &nodeBodies,
                     const QString &masterBody = QString())
{
    if (controller.project()->loadProjectXml(tourXml(nodeBodies, masterBody), FhProgressSPtr()) != 0)
        return false;
    controller.clearUndoStack();
    return true;
}

inline bool loadSingle(FhPanoProjectController &controller, const QString &body)
{
    const QString xml =
        QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><panorama>%1</panorama></halvoraconfig>")
            .arg(body);
    if (controller.project()->loadProjectXml(xml, FhProgressSPtr()) != 0)
        return false;
    controller.clearUndoStack();
    return true;
}

// Node bodies node1 ... nodeN with titles T1 ... TN.
inline QStringList plainNodes(int count)
{
    QStringList bodies;
    for (int i = 1; i <= count; ++i)
        bodies << QStringLiteral("<id>node%1</id><userdata><title>T%1</title></userdata>").arg(i);
    return bodies;
}

inline QString pointHotspot(const QString &id, const QString &url, const QString &linkType = QStringLiteral("node"))
{
    return QStringLiteral("<hotspot><type>point</type><id>%1</id><url>%2</url><linktype>%3</linktype></hotspot>")
        .arg(id, url, linkType);
}

inline QStringList ids(const HlvPanoramaProjectSPtr &project)
{
    QStringList list;
    for (const FhPanoramaNodeSPtr &n : project->nodeList())
        list << n->nodeId();
    return list;
}

inline QStringList elementIds(const FhPanoramaNodeSPtr &node)
{
    QStringList list;
    for (FhPanoramaElement *e : node->elements())
        list << e->id();
    return list;
}

// The texts of the undo history, oldest first.
inline QStringList history(const FhPanoProjectController &controller)
{
    QStringList texts;
    QUndoStack *stack = controller.undoStack();
    for (int i = 0; stack && i < stack->count(); ++i)
        texts << stack->text(i);
    return texts;
}

inline void selectNodes(const HlvPanoramaProjectSPtr &project, const QStringList &nodeIds)
{
    for (const FhPanoramaNodeSPtr &n : project->nodeList())
        n->setSelected(nodeIds.contains(n->nodeId()));
}

} // namespace ControllerFixture
