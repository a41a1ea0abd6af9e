#pragma once
// Shared set-up of the undo command tests: private settings and vocabulary,
// a stand-in image backend (which nodes count as loaded and their panorama
// types), stand-in image services (load requests and fields of view), small
// projects read from XML text, and a capture of the "UndoLog: " lines. The
// tests own one QUndoStack each, which owns the pushed commands.

#include "fhenumtables.h"
#include "fhnodeimageservices.h"
#include "fhpanoramaelement.h"
#include "fhpanoramaimagebackend.h"
#include "fhpanoramanode.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvpanoramaproject.h"

#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

namespace CommandFixture {

class FakeImageBackend : public FhPanoramaImageBackend
{
public:
    QSharedPointer<HlvPanorama> createPanorama() override { return {}; }
    bool isNull(const FhPanoramaNode &node) const override { return !loadedIds.contains(node.nodeId()); }
    bool isFullyLoaded(const FhPanoramaNode &node) const override { return !isNull(node); }
    int panoramaType(const FhPanoramaNode &node) const override { return types.value(node.nodeId(), 1); }
    int stereoFormat(const FhPanoramaNode &) const override { return 0; }
    bool sourceImageMetadata(const FhPanoramaNode &, FhNodeImageMetadata &) const override { return false; }
    bool reloadMainImage(FhPanoramaNode &, FhProgressSPtr) override { return false; }
    qint64 loadedTileCount() const override { return 0; }

    QSet<QString> loadedIds;
    QHash<QString, int> types;
};

class FakeImageServices : public FhNodeImageServices
{
public:
    void loadImage(const FhPanoramaNodeSPtr &node) override { loadRequests.append(node->nodeId()); }
    void setHorizontalFov(const FhPanoramaNodeSPtr &node, double hfov) override { hfovs[node->nodeId()] = hfov; }

    QStringList loadRequests;
    QHash<QString, double> hfovs;
};

inline FakeImageBackend &backend()
{
    static FakeImageBackend b;
    return b;
}

inline FakeImageServices &services()
{
    static FakeImageServices s;
    return s;
}

// ---- "UndoLog: " capture ---------------------------------------------------

inline QStringList &capturedLines()
{
    static QStringList lines;
    return lines;
}

inline void captureHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg) {
        if (message.startsWith(QLatin1String("UndoLog")))
            capturedLines().append(message);
        return; // the model's other diagnostics stay quiet
    }
    if (type == QtFatalMsg)
        abort();
    fprintf(stderr, "%s\n", qPrintable(message));
}

inline QLoggingCategory::CategoryFilter &previousFilter()
{
    static QLoggingCategory::CategoryFilter filter = nullptr;
    return filter;
}

// The test runner silences debug output; the log lines are what some tests read.
inline void enableDefaultDebug(QLoggingCategory *category)
{
    if (previousFilter())
        previousFilter()(category);
    if (qstrcmp(category->categoryName(), "default") == 0)
        category->setEnabled(QtDebugMsg, true);
}

inline QStringList undoLogLines()
{
    QStringList lines;
    for (const QString &line : capturedLines()) {
        if (line.startsWith(QLatin1String("UndoLog: ")))
            lines.append(line);
    }
    return lines;
}

// ---- environment ---------------------------------------------------------------

inline void initEnvironment(QTemporaryDir &settingsDir)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("FernhollowSoftware"));
    QCoreApplication::setApplicationName(QStringLiteral("HalvoraCommandTest"));
    QCoreApplication::setApplicationVersion(QStringLiteral("7.0.7"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    initEnumTables();
    FhPanoramaImageBackend::setInstance(&backend());
    FhNodeImageServices::setInstance(&services());
    previousFilter() = QLoggingCategory::installFilter(&enableDefaultDebug);
    qInstallMessageHandler(&captureHandler);
}

inline void resetFakes()
{
    backend().loadedIds.clear();
    backend().types.clear();
    services().loadRequests.clear();
    services().hfovs.clear();
    capturedLines().clear();
}

// ---- projects ----------------------------------------------------------------------

inline HlvPanoramaProjectSPtr loadXml(const QString &xml)
{
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    if (project->loadProjectXml(xml, FhProgressSPtr()) != 0)
        return HlvPanoramaProjectSPtr();
    return project;
}

inline const char *rootAttributes()
{
    return " version=\"7.0.7\" rev=\"20014\"";
}

// A tour of the given node bodies (each the children of one "panorama"), the master after it.
inline HlvPanoramaProjectSPtr loadTour(const QStringList &nodeBodies, const QString &masterBody = QString())
{
    QString xml = QStringLiteral("<halvoraconfig%1><tour>").arg(QLatin1String(rootAttributes()));
    for (const QString &body : nodeBodies)
        xml += QStringLiteral("<panorama>%1</panorama>").arg(body);
    xml += QStringLiteral("</tour><panorama><id>master</id>%1</panorama></halvoraconfig>").arg(masterBody);
    return loadXml(xml);
}

inline HlvPanoramaProjectSPtr loadSingle(const QString &body)
{
    return loadXml(QStringLiteral("<halvoraconfig%1><panorama>%2</panorama></halvoraconfig>")
                       .arg(QLatin1String(rootAttributes()), body));
}

// A node body with an id, an input file and further children.
inline QString node(const QString &id, const QString &filename = QString(), const QString &more = QString())
{
    QString body = QStringLiteral("<id>%1</id>").arg(id);
    if (!filename.isEmpty())
        body += QStringLiteral("<input><filename>%1</filename></input>").arg(filename);
    return body + more;
}

// A point hotspot, its url (a node link is "{id}") and link type keyword.
inline QString pointHotspot(const QString &id, const QString &url, const QString &linkType = QStringLiteral("node"),
                            double pan = 0.0)
{
    return QStringLiteral("<hotspot><type>point</type><id>%1</id><url>%2</url><linktype>%3</linktype>"
                          "<position><pan>%4</pan></position></hotspot>")
        .arg(id, url, linkType)
        .arg(pan);
}

inline QString hotspots(const QStringList &items)
{
    return QStringLiteral("<hotspots>%1</hotspots>").arg(items.join(QString()));
}

inline QStringList ids(const HlvPanoramaProjectSPtr &project)
{
    QStringList list;
    for (const FhPanoramaNodeSPtr &n : project->nodeList())
        list << n->nodeId();
    return list;
}

inline QStringList documentIds(const HlvPanoramaProjectSPtr &project)
{
    QStringList list;
    for (QDomElement e = project->tourElement().firstChildElement(QStringLiteral("panorama")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("panorama")))
        list << e.firstChildElement(QStringLiteral("id")).text();
    return list;
}

// Ids of a node's elements in list order ("" for kinds without id).
inline QStringList elementIds(const FhPanoramaNodeSPtr &n)
{
    QStringList list;
    for (FhPanoramaElement *e : n->elements())
        list << e->id();
    return list;
}

inline HlvConfigPanoramaInput *input(const HlvPanoramaProjectSPtr &project, const QString &id)
{
    const FhPanoramaNodeSPtr n = project->nodeById(id);
    return n && n->config() ? n->config()->input() : nullptr;
}

} // namespace CommandFixture
