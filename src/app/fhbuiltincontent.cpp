#include "fhbuiltincontent.h"

#include "fhbuiltinskins.h"
#include "fhresources.h"
#include "fhsyncfolder.h"
#include "htmltemplate.h"
#include "skinfunctions.h"

#include <QDir>
#include <QSettings>

namespace {

bool holdsNothing(const QDir &dir, QDir::Filters filters)
{
    return dir.entryList(filters | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted).isEmpty();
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
    QSettings settings;
    report.versionChanged = settings.value(QLatin1String(installVersionKey)).toString() != buildRevision;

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
        settings.setValue(QLatin1String(installVersionKey), buildRevision);
        report.templatesCopied = true;
    }
    return report;
}
