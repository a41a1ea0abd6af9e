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

#include "fhprogressstop.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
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
// a data folder there is nothing to install into, and nothing to hold. The
// wait is said once, and a stop of the run ends it.
class InstallLock
{
public:
    InstallLock()
    {
        QDir data = appDataFolder();
        if (!data.mkpath(QStringLiteral("FernhollowSoftware")))
            return;
        m_file.setFileName(data.filePath(QStringLiteral("FernhollowSoftware/.halvora-install.lock")));
        if (!m_file.open(QIODevice::ReadWrite))
            return;
        bool said = false;
        for (;;) {
            if (::flock(m_file.handle(), LOCK_EX | LOCK_NB) == 0)
                return;
            // A home without locks (NFS without its lock service) is written
            // without: as the output folders are.
            if (errno != EWOULDBLOCK && errno != EINTR)
                return;
            if (fhIsStopRequested()) {
                m_stopped = true;
                return;
            }
            if (!said) {
                said = true;
                std::fprintf(stderr, "%s\n",
                             qPrintable(QCoreApplication::translate("FhBuiltinContent", FhBuiltinContent::installWaitText)
                                            .arg(QDir::toNativeSeparators(data.absolutePath()))));
                std::fflush(stderr);
            }
            QThread::msleep(20);
        }
    }
    InstallLock(const InstallLock &) = delete;
    InstallLock &operator=(const InstallLock &) = delete;

    // A stop came while it waited: nothing is to be installed.
    bool stopped() const { return m_stopped; }

private:
    QFile m_file; // closing it lets go
    bool m_stopped = false;
};

// The kinds of built-in content, each read from the program where the
// user's folder cannot hold it.
struct ContentFolder
{
    QString key;
    QDir installed;
    QDir::Filters filters;
    const char *resource;
};

QList<ContentFolder> contentFolders()
{
    using namespace FhBuiltinContent;
    const QDir templates = htmlTemplateDir(QString());
    return {
        {FhSettingKeys::general::skin_dir.name, skinDir(false), QDir::Files, skinsResource},
        {FhSettingKeys::general::skin_vrdir.name, skinDir(true), QDir::Files, vrSkinsResource},
        {HtmlTemplateNames::templateDirKey(), templates, QDir::Dirs, templatesResource},
        {HtmlTemplateNames::templateDirKey() + QLatin1Char('/') + QLatin1String(librariesFolder),
         QDir(templates.filePath(QLatin1String(librariesFolder))), QDir::Dirs, librariesResource},
    };
}

// Where the user's folder of a kind of built-in content cannot hold it (no
// writable home: a read-only container, HOME unset or elsewhere; a home
// that filled while it was installed), the program's own copy is read
// instead, for this run only. A folder the user chose stays theirs.
bool readFromProgramWhereMissing(const QStringList &incomplete = {})
{
    FhFolderOptions options = FhFolderOptions::current();
    bool fellBack = false;
    for (const ContentFolder &kind : contentFolders()) {
        if (!options.folder(kind.key).isEmpty())
            continue;
        const bool missing = !kind.installed.exists() || holdsNothing(kind.installed, kind.filters);
        const QString installed = QDir::cleanPath(kind.installed.absolutePath());
        const bool cut = std::any_of(incomplete.cbegin(), incomplete.cend(), [&](const QString &file) {
            return QDir::cleanPath(file).startsWith(installed + QLatin1Char('/'));
        });
        if (!missing && !cut)
            continue;
        options.chosen.insert(kind.key, QString::fromLatin1(kind.resource));
        fellBack = true;
    }
    if (fellBack)
        FhFolderOptions::setCurrent(options);
    return fellBack;
}

// One folder of built-in content synchronised; what could not be copied is
// noted in the report.
void syncContent(const char *resource, const QDir &target, FhInstallReport &report)
{
    QStringList failed;
    QString reason;
    syncFolder(QDir(QString::fromLatin1(resource)), target, &failed, &reason);
    if (report.notCopied.isEmpty())
        report.firstReason = reason;
    report.notCopied += failed;
}

} // namespace

namespace {

bool copySkins(bool updateResources, bool vr, FhInstallReport &report)
{
    initHalvoraResources();
    initHalvoraBuiltinSkins();
    const QDir target = skinDir(vr);
    if (!updateResources && target.exists() && !holdsNothing(target, QDir::Files))
        return false;
    syncContent(vr ? FhBuiltinContent::vrSkinsResource : FhBuiltinContent::skinsResource, target, report);
    return true;
}

bool copyLibraries(bool updateResources, FhInstallReport &report)
{
    initHalvoraResources();
    const QDir target(htmlTemplateDir(QString()).filePath(QString::fromLatin1(FhBuiltinContent::librariesFolder)));
    if (!updateResources && target.exists() && !holdsNothing(target, QDir::AllEntries))
        return false;
    syncContent(FhBuiltinContent::librariesResource, target, report);
    return true;
}

} // namespace

bool copyBuiltinSkins(bool updateResources, bool vr)
{
    FhInstallReport report;
    return copySkins(updateResources, vr, report);
}

bool copyBuiltinLibraries(bool updateResources)
{
    FhInstallReport report;
    return copyLibraries(updateResources, report);
}

QString FhInstallReport::sentence() const
{
    // A home this user may not write is read past as none is: only one
    // that filled (its disk, its quota) is said.
    const auto reason = [](int error) { return QString::fromLocal8Bit(std::strerror(error)); };
    if (notCopied.isEmpty() || (firstReason != reason(ENOSPC) && firstReason != reason(EDQUOT)))
        return QString();
    const auto text = [](const char *source) { return QCoreApplication::translate("FhBuiltinContent", source); };
    const qsizetype more = notCopied.size() - 1;
    return text(FhBuiltinContent::homeFullText)
        .arg(QDir::toNativeSeparators(appDataFolder().absolutePath()), QDir::toNativeSeparators(notCopied.first()),
             firstReason, more > 0 ? text(FhBuiltinContent::moreNotWrittenText).arg(more) : QString());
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
        if (lock->stopped()) {
            report.stopped = true;
            return report;
        }
        // Another run may have installed it while this one waited.
        FhSettings::sync();
    }
    report.versionChanged = FhSettings::value(FhSettingKeys::install::version) != buildRevision;

    report.skinsCopied = copySkins(report.versionChanged, false, report);
    report.vrSkinsCopied = copySkins(report.versionChanged, true, report);

    QDir components = skinComponentsDir();
    if (!components.exists(componentsFolder()))
        components.mkpath(componentsFolder());
    if (components.cd(componentsFolder())
        && (report.versionChanged || holdsNothing(components, QDir::Dirs))) {
        syncContent(componentsResource, components, report);
        report.componentsCopied = true;
    }

    const QDir templates = htmlTemplateDir(QString());
    if (report.versionChanged || !templates.exists() || holdsNothing(templates, QDir::AllEntries)) {
        syncContent(templatesResource, templates, report);
        copyLibraries(true, report);
        report.templatesCopied = true;
    }
    // A stop ends the copies between two files: the next run finishes them.
    if (fhIsStopRequested()) {
        report.stopped = true;
        return report;
    }
    // Noted only once every file is there: a home that filled meanwhile
    // is installed into again by the next run.
    if (report.templatesCopied && report.notCopied.isEmpty()) {
        FhSettings::setValue(FhSettingKeys::install::version, buildRevision);
        // On the disk before the next run waiting for the lock reads it.
        FhSettings::sync();
    }
    report.readFromProgram = readFromProgramWhereMissing(report.notCopied);
    return report;
}
