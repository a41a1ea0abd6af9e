#include "fhstartupchecks.h"
#include "fhapplicationtexts.h"

#include "fhasker.h"
#include "fhsettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <QVariantMap>

namespace {

using FhApplicationTexts::tr;

bool askYesNo(const QString &text)
{
    return FhAsker::question(tr("Warning"), text, FhAsker::Buttons(FhAsker::Yes) | FhAsker::No, FhAsker::No)
           == FhAsker::Yes;
}

// A backup older than its document's file holds nothing the file lacks:
// the file was saved after it, and the backup is not offered.
bool supersededBySave(const QString &document, const QString &backup)
{
    const QFileInfo saved(document);
    const QFileInfo copy(backup);
    return !document.isEmpty() && saved.exists() && copy.exists() && saved.lastModified() > copy.lastModified();
}

} // namespace

bool offerProjectBackup(QStringList &filenames, QStringList &backupProjectFiles)
{
    const FhSettingKey<QVariantMap> &key = FhSettingKeys::general::autobackupprojects;
    if (!FhSettings::contains(key))
        return false;
    QVariantMap records = FhSettings::value(key);
    bool accepted = false;
    // Key order, as the map holds them; every record looked at goes.
    const QStringList keys = records.keys();
    for (const QString &recordKey : keys) {
        QStringList entry = records.take(recordKey).toStringList();
        if (entry.size() != 2 || entry.at(1).isEmpty() || supersededBySave(entry.at(0), entry.at(1)))
            continue;
        QString text;
        if (!entry.at(0).isEmpty()) {
            text = tr("Halvora did not close correctly the last time you used it. Do you want to load the last "
                      "auto-saved project file for project '%1'?")
                       .arg(QFileInfo(entry.at(0)).fileName());
        } else {
            entry[0] = QStringLiteral("*");
            text = tr("Halvora did not close correctly the last time you used it. Do you want to load the last "
                      "auto-saved project file?");
        }
        if (askYesNo(text)) {
            filenames.append(entry.at(1));
            backupProjectFiles.append(entry.at(0));
            accepted = true;
            break;
        }
    }
    // Records not offered yet stay, so a second auto-saved project is still
    // offered at the next start.
    if (records.isEmpty())
        FhSettings::remove(key);
    else
        FhSettings::setValue(key, records);
    return accepted;
}

QList<SkinBackupOffer> offerSkinBackups()
{
    const FhSettingKey<QVariantMap> &recordsKey = FhSettingKeys::general::autobackupskins;
    const FhSettingKey<QStringList> &singleKey = FhSettingKeys::general::autobackupskin;
    QList<QStringList> records;
    QSet<QString> backups;
    const auto note = [&](const QStringList &entry) {
        if (entry.size() != 2 || entry.at(1).isEmpty() || backups.contains(entry.at(1))
            || supersededBySave(entry.at(0), entry.at(1)))
            return;
        backups.insert(entry.at(1));
        records.append(entry);
    };
    if (FhSettings::contains(recordsKey)) {
        const QVariantMap map = FhSettings::value(recordsKey);
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            note(it.value().toStringList());
    }
    if (FhSettings::contains(singleKey))
        note(FhSettings::value(singleKey));
    QList<SkinBackupOffer> accepted;
    for (const QStringList &entry : std::as_const(records)) {
        const QString text =
            entry.at(0).isEmpty()
                ? tr("The skin editor did not close correctly the last time you used it. Do you want to load the "
                     "last auto-saved skin file?")
                : tr("The skin editor did not close correctly the last time you used it. Do you want to load the "
                     "last auto-saved skin file for skin '%1'?")
                      .arg(QFileInfo(entry.at(0)).fileName());
        if (askYesNo(text))
            accepted.append(SkinBackupOffer{entry.at(1), entry.at(0)});
    }
    FhSettings::remove(recordsKey);
    FhSettings::remove(singleKey);
    return accepted;
}

bool offerSkinBackup(QString &filename, QString &backupSkinFile)
{
    const QList<SkinBackupOffer> accepted = offerSkinBackups();
    if (accepted.isEmpty())
        return false;
    filename = accepted.first().backupFile;
    backupSkinFile = accepted.first().skinFile;
    return true;
}

bool isBetaChannel(const QString &applicationVersion)
{
    if (applicationVersion.toLower().contains(QLatin1String("beta")))
        return true;
    return FhSettings::value(FhSettingKeys::versioncheck::enabledbeta);
}

int updateCheckInterval(const QString &applicationVersion)
{
    if (FhSettings::contains(FhSettingKeys::versioncheck::url_v7))
        return FhStartupKeys::customFeedInterval;
    return isBetaChannel(applicationVersion) ? FhStartupKeys::betaInterval : FhStartupKeys::releaseInterval;
}

bool takeAutomaticUpdateCheck(const QString &applicationVersion, quint32 now)
{
    const quint64 last = FhSettings::value(FhSettingKeys::versioncheck::lastcheck);
    // 64 bits, so a stored time near the end of the 32-bit range does not wrap.
    if (last + quint64(updateCheckInterval(applicationVersion)) >= now)
        return false;
    if (!FhSettings::value(FhSettingKeys::versioncheck::enabled))
        return false;
    FhSettings::setValue(FhSettingKeys::versioncheck::lastcheck, now);
    return true;
}
