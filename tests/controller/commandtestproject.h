#pragma once
// Set-up shared by the tests of the descriptive, map, Street View, tag,
// animation and linking commands: private settings, the vocabularies (with
// a stand-in for the skin keyword tables that the skin library registers in
// the program), small fixture projects read from the test data folder, and
// a recorder of the project's signals in the order they come.

#include "fhenumtables.h"
#include "fhpanoramaelement.h"
#include "hlvpanoramaproject.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaMethod>
#include <QObject>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

namespace CommandTestProject {

inline QString skinKeywordOf(SkinKeywordTable table, int value)
{
    static const char *const propertyTypes[] = {"userdata", "hotspot", "animation", "none"};
    static const char *const valueTypes[] = {"text", "number", "boolean", "hotspot"};
    if (value < 0 || value > 3)
        return QString();
    if (table == SkinKeywordTable::SkinVariablePropertyType)
        return QString::fromLatin1(propertyTypes[value]);
    if (table == SkinKeywordTable::SkinVariableType)
        return QString::fromLatin1(valueTypes[value]);
    return QString();
}

inline int skinValueOf(SkinKeywordTable table, const QString &keyword, int fallback)
{
    for (int v = 0; v <= 3; ++v) {
        if (skinKeywordOf(table, v) == keyword)
            return v;
    }
    return fallback;
}

inline void initEnvironment(QTemporaryDir &settingsDir)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("FernhollowSoftware"));
    QCoreApplication::setApplicationName(QStringLiteral("HalvoraCommandTest"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    initEnumTables();
    SkinKeywordProvider provider;
    provider.keyword = &skinKeywordOf;
    provider.value = &skinValueOf;
    setSkinKeywordProvider(provider);
}

inline QString dataPath(const QString &name)
{
    return QStringLiteral(HALVORA_TEST_DATA "/controller/commands2/") + name;
}

// A fixture project of the data folder; null when it cannot be read.
inline HlvPanoramaProjectSPtr load(const QString &name)
{
    QFile file(dataPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return HlvPanoramaProjectSPtr();
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    if (project->loadProjectXml(QString::fromUtf8(file.readAll()), FhProgressSPtr()) != 0)
        return HlvPanoramaProjectSPtr();
    return project;
}

// The project as its file would hold it.
inline QString saved(const HlvPanoramaProjectSPtr &project)
{
    return project->projectToString();
}

// The names of the project's change signals, in the order they come.
class SignalLog
{
public:
    explicit SignalLog(HlvPanoramaProject *project)
    {
        using P = HlvPanoramaProject;
        add(project, &P::userdataUpdated, "userdataUpdated");
        add(project, &P::tagsUpdated, "tagsUpdated");
        add(project, &P::tagColorsChanged, "tagColorsChanged");
        add(project, &P::mutedTagsChanged, "mutedTagsChanged");
        add(project, &P::connectionsChanged, "connectionsChanged");
        add(project, &P::activePanoramaElementEdited, "activePanoramaElementEdited");
        add(project, &P::fovModeChanged, "fovModeChanged");
        add(project, &P::useAltitudeChanged, "useAltitudeChanged");
        add(project, &P::projectSettingsChanged, "projectSettingsChanged");
        add(project, &P::fhcloudIdChanged, "fhcloudIdChanged");
        add(project, &P::outputSkinsChanged, "outputSkinsChanged");
        add(project, &P::activeOutputEdited, "activeOutputEdited");
        add(project, &P::floorplanUndoRedo, "floorplanUndoRedo");
        add(project, &P::activeMapEdited, "activeMapEdited");
        add(project, &P::streetviewDataChanged, "streetviewDataChanged");
        add(project, &P::animationChanged, "animationChanged");
        add(project, &P::animationUpdateClips, "animationUpdateClips");
        add(project, &P::activeAnimationSequenceClipChanged, "activeAnimationSequenceClipChanged");
        add(project, &P::activePanoramaElementChanged, "activePanoramaElementChanged");
    }

    int count(const QString &name) const { return int(names.count(name)); }
    void clear() { names.clear(); }

    QStringList names;

private:
    template<class Signal>
    void add(HlvPanoramaProject *project, Signal signal, const char *name)
    {
        QObject::connect(project, signal, &m_context, [this, name] { names.append(QString::fromLatin1(name)); });
    }

    QObject m_context;
};

} // namespace CommandTestProject
