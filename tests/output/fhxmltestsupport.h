#pragma once
// Shared set-up of the player configuration writer tests: vocabulary and
// settings, projects read from XML text, an HTML5 output item writing into a
// temporary folder, and a stand-in for the node image facts.

#include "fhenumtables.h"
#include "fhxmlnodeimageinfo.h"
#include "fhxmlpanorama.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvpanoramaproject.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

namespace FhXmlTest {

inline void initEnvironment(QTemporaryDir &settingsDir)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("FernhollowSoftware"));
    QCoreApplication::setApplicationName(QStringLiteral("HalvoraTest"));
    QCoreApplication::setApplicationVersion(QStringLiteral("7.0.7"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    initEnumTables();
}

inline QString tourXml(const QStringList &nodeBodies, const QString &masterBody = QString())
{
    QString xml = QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour>");
    for (const QString &body : nodeBodies)
        xml += QStringLiteral("<panorama>%1</panorama>").arg(body);
    return xml + QStringLiteral("</tour><panorama><id>master</id>%1</panorama></halvoraconfig>").arg(masterBody);
}

inline QString singleXml(const QString &body)
{
    return QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><panorama>%1</panorama></halvoraconfig>")
        .arg(body);
}

// Image facts by node id; unknown nodes have no image.
class StandInImageInfo : public FhXmlNodeImageInfo
{
public:
    struct Facts
    {
        int type = 0;
        QSize size;
        int cubeFaceSize = 0;
    };
    int panoramaType(const FhPanoramaNodeSPtr &node) const override { return facts.value(node->nodeId()).type; }
    QSize imageSize(const FhPanoramaNodeSPtr &node) const override { return facts.value(node->nodeId()).size; }
    int optimalCubeFaceSize(const FhPanoramaNodeSPtr &node) const override
    {
        return facts.value(node->nodeId()).cubeFaceSize;
    }
    QHash<QString, Facts> facts;
};

// One output run: project, HTML5 output item over its own document, writer.
struct Run
{
    QTemporaryDir dir;
    HlvPanoramaProjectSPtr project;
    QDomDocument outputDocument;
    std::unique_ptr<HlvConfigPanoramaOutputHtmlCss> output;
    QVariantMap variables;
    StandInImageInfo images;
    std::unique_ptr<FhXmlPanorama> writer;

    // outputBody: children of the output item element besides "filename".
    explicit Run(const QString &projectXml, const QString &outputBody = QString())
    {
        project.reset(new HlvPanoramaProject);
        project->loadProjectXml(projectXml, FhProgressSPtr());
        outputDocument.setContent(QStringLiteral("<output><filename>%1</filename>%2</output>")
                                      .arg(outputFile(), outputBody));
        output.reset(new HlvConfigPanoramaOutputHtmlCss(outputDocument.documentElement()));
        writer.reset(new FhXmlPanorama(project, output.get(), &variables, &images));
    }
    QString outputFolder() const { return dir.path() + QStringLiteral("/out"); }
    QString outputFile() const { return outputFolder() + QStringLiteral("/tour.xml"); }
    QString sourcePath(const QString &name) const { return dir.path() + QStringLiteral("/src/") + name; }
    // A source file of the given content under src/.
    QString makeSource(const QString &name, const QByteArray &content = QByteArrayLiteral("data")) const
    {
        const QString path = sourcePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return path;
    }
    int write(FhProgressSPtr progress = FhProgressSPtr()) { return writer->write(progress); }
    // The document as written: the writer keeps finished nodes of a tour as
    // text only. Each call reads it anew; the documents read stay alive.
    QDomElement root()
    {
        written.append(QDomDocument());
        written.last().setContent(writer->xmlText());
        return written.last().documentElement();
    }
    QList<QDomDocument> written;
};

// The first descendant element with the tag whose attribute has the value
// (any element with the tag when attribute is empty).
inline QDomElement find(const QDomElement &parent, const QString &tag, const QString &attribute = QString(),
                        const QString &value = QString())
{
    const QDomNodeList list = parent.elementsByTagName(tag);
    for (int i = 0; i < list.size(); ++i) {
        const QDomElement e = list.at(i).toElement();
        if (attribute.isEmpty() || e.attribute(attribute) == value)
            return e;
    }
    return QDomElement();
}

inline QStringList childTags(const QDomElement &parent)
{
    QStringList tags;
    for (QDomNode n = parent.firstChild(); !n.isNull(); n = n.nextSibling())
        tags.append(n.isComment() ? QStringLiteral("#comment") : n.nodeName());
    return tags;
}

} // namespace FhXmlTest
