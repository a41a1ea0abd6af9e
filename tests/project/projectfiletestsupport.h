#pragma once
// Shared set-up of the project file, element and tag tests: the vocabulary
// tables, the skin's video hotspot template ids, a stand-in for the
// application object, private settings, and projects read from XML text.

#include "fhapplicationservices.h"
#include "fhenumtables.h"
#include "hlvpanoramaproject.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace ProjectFileTest {

// What the window start-up registers; tests switch it on and off to play
// window mode and console mode.
class FakeApplication : public FhApplicationServices
{
public:
    QString buildRevision() const override { return QStringLiteral("20014"); }
    int units() const override { return unitsValue; }
    int unitsValue = 0;
};

inline FakeApplication &fakeApplication()
{
    static FakeApplication app;
    return app;
}

inline void setWindowMode(bool on)
{
    FhApplicationServices::setInstance(on ? &fakeApplication() : nullptr);
}

// The skin vocabulary's video hotspot template ids, as the skin library registers them.
inline QString skinKeywordForTest(SkinKeywordTable table, int value)
{
    if (table != SkinKeywordTable::VideoHotspotTemplateId)
        return QString();
    static const QStringList ids{QStringLiteral("ht_video_file"), QStringLiteral("ht_video_url"),
                                 QStringLiteral("ht_video_youtube"), QStringLiteral("ht_video_vimeo")};
    return ids.value(value);
}

// Vocabulary, version and settings in a folder of the test's own.
inline void initEnvironment(QTemporaryDir &settingsDir)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("FernhollowSoftware"));
    QCoreApplication::setApplicationName(QStringLiteral("HalvoraTest"));
    QCoreApplication::setApplicationVersion(QStringLiteral("7.0.7"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    initEnumTables();
    SkinKeywordProvider provider;
    provider.keyword = &skinKeywordForTest;
    setSkinKeywordProvider(provider);
}

inline HlvPanoramaProjectSPtr loadXml(const QString &xml, int *result = nullptr)
{
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    const int r = project->loadProjectXml(xml, FhProgressSPtr());
    if (result)
        *result = r;
    return project;
}

// A tour of the given node bodies (each the children of one "panorama"), the master after it.
inline QString tourXml(const QStringList &nodeBodies, const QString &masterBody = QString(),
                       const QString &rootAttributes = QStringLiteral(" version=\"7.0.7\" rev=\"20014\""))
{
    QString xml = QStringLiteral("<halvoraconfig%1><tour>").arg(rootAttributes);
    for (const QString &body : nodeBodies)
        xml += QStringLiteral("<panorama>%1</panorama>").arg(body);
    xml += QStringLiteral("</tour><panorama><id>master</id>%1</panorama></halvoraconfig>").arg(masterBody);
    return xml;
}

inline QString singleXml(const QString &body,
                         const QString &rootAttributes = QStringLiteral(" version=\"7.0.7\" rev=\"20014\""))
{
    return QStringLiteral("<halvoraconfig%1><panorama>%2</panorama></halvoraconfig>").arg(rootAttributes, body);
}

} // namespace ProjectFileTest
