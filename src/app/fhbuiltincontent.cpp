#include "fhbuiltincontent.h"

#include "fhbuiltinskins.h"
#include "fhresources.h"
#include "fhsettings.h"
#include "fhsyncfolder.h"
#include "htmltemplate.h"
#include "skinfunctions.h"

#include "fhfolderoptions.h"
#include "fhsystem.h"
#include "htmltemplatenames.h"
#include "hlvpanoramaprojectfile.h"
#include "skinfiletexts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <sys/file.h>

namespace {

// Stops at the first entry: every run asks, of folders of many files.
bool holdsNothing(const QDir &dir, QDir::Filters filters)
{
    return !QDirIterator(dir.path(), filters | QDir::NoDotAndDotDot | QDir::Hidden).hasNext();
}

// Held while one run installs: runs that start at once on a fresh shared
// home wait for the first instead of each copying everything and queueing
// on the settings. The system lets go of it however the run ends. Without
// a data folder there is nothing to install into, and nothing to hold.
class InstallLock
{
public:
    InstallLock()
    {
        QDir data = appDataFolder();
        if (!data.mkpath(QStringLiteral("FernhollowSoftware")))
            return;
        m_file.setFileName(data.filePath(QStringLiteral("FernhollowSoftware/.halvora-install.lock")));
        if (m_file.open(QIODevice::ReadWrite))
            ::flock(m_file.handle(), LOCK_EX);
    }
    InstallLock(const InstallLock &) = delete;
    InstallLock &operator=(const InstallLock &) = delete;

private:
    QFile m_file; // closing it lets go
};

// Where the user's folder of a kind of built-in content cannot hold it (no
// writable home: a read-only container, HOME unset or elsewhere), the
// program's own copy is read instead, for this run only. A folder the user
// chose stays theirs.
bool readFromProgramWhereMissing()
{
    using namespace FhBuiltinContent;
    FhFolderOptions options = FhFolderOptions::current();
    bool fellBack = false;
    const auto fallBack = [&](const QString &key, const QDir &installed, QDir::Filters filters, const char *resource) {
        if (!options.folder(key).isEmpty() || (installed.exists() && !holdsNothing(installed, filters)))
            return;
        options.chosen.insert(key, QString::fromLatin1(resource));
        fellBack = true;
    };
    fallBack(FhSettingKeys::general::skin_dir.name, skinDir(false), QDir::Files, skinsResource);
    fallBack(FhSettingKeys::general::skin_vrdir.name, skinDir(true), QDir::Files, vrSkinsResource);
    const QDir templates = htmlTemplateDir(QString());
    fallBack(HtmlTemplateNames::templateDirKey(), templates, QDir::Dirs, templatesResource);
    fallBack(HtmlTemplateNames::templateDirKey() + QLatin1Char('/') + QLatin1String(librariesFolder),
             QDir(templates.filePath(QLatin1String(librariesFolder))), QDir::Dirs, librariesResource);
    if (fellBack)
        FhFolderOptions::setCurrent(options);
    return fellBack;
}

} // namespace

bool copyBuiltinSkins(bool updateResources, bool vr)
{
    initHalvoraResources();
    initHalvoraBuiltinSkins();
    const QDir target = skinDir(vr);
    if (!updateResources && target.exists() && !holdsNothing(target, QDir::Files))
        return false;
    syncFolder(QDir(QString::fromLatin1(vr ? FhBuiltinContent::vrSkinsResource : FhBuiltinContent::skinsResource)),
               target);
    return true;
}

bool copyBuiltinLibraries(bool updateResources)
{
    initHalvoraResources();
    const QDir target(htmlTemplateDir(QString()).filePath(QString::fromLatin1(FhBuiltinContent::librariesFolder)));
    if (!updateResources && target.exists() && !holdsNothing(target, QDir::AllEntries))
        return false;
    syncFolder(QDir(QString::fromLatin1(FhBuiltinContent::librariesResource)), target);
    return true;
}

FhInstallReport installBuiltinContent(const QString &buildRevision)
{
    using namespace FhBuiltinContent;
    initHalvoraResources();
    initHalvoraBuiltinSkins();
    FhInstallReport report;
    // Without a data folder (no usable home) nothing is installed, nor is
    // the version noted: the program's own content is read where it is.
    if (!hasAppDataFolder()) {
        report.readFromProgram = readFromProgramWhereMissing();
        return report;
    }
    std::unique_ptr<InstallLock> lock;
    if (FhSettings::value(FhSettingKeys::install::version) != buildRevision) {
        lock = std::make_unique<InstallLock>();
        // Another run may have installed it while this one waited.
        FhSettings::sync();
    }
    report.versionChanged = FhSettings::value(FhSettingKeys::install::version) != buildRevision;

    report.skinsCopied = copyBuiltinSkins(report.versionChanged, false);
    report.vrSkinsCopied = copyBuiltinSkins(report.versionChanged, true);

    QDir components = skinComponentsDir();
    if (!components.exists(componentsFolder()))
        components.mkpath(componentsFolder());
    if (components.cd(componentsFolder())
        && (report.versionChanged || holdsNothing(components, QDir::Dirs))) {
        syncFolder(QDir(QString::fromLatin1(componentsResource)), components);
        report.componentsCopied = true;
    }

    const QDir templates = htmlTemplateDir(QString());
    if (report.versionChanged || !templates.exists() || holdsNothing(templates, QDir::AllEntries)) {
        syncFolder(QDir(QString::fromLatin1(templatesResource)), templates);
        copyBuiltinLibraries(true);
        FhSettings::setValue(FhSettingKeys::install::version, buildRevision);
        // On the disk before the next run waiting for the lock reads it.
        FhSettings::sync();
        report.templatesCopied = true;
    }
    report.readFromProgram = readFromProgramWhereMissing();
    return report;
}
