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

QString projectQuestion(const FhRecoveryEntry &entry)
{
    if (entry.document.isEmpty())
        return tr("Halvora did not close correctly the last time you used it. Do you want to load the last "
                  "auto-saved project file?");
    return tr("Halvora did not close correctly the last time you used it. Do you want to load the last "
              "auto-saved project file for project '%1'?")
        .arg(QFileInfo(entry.document).fileName());
}

} // namespace

std::optional<FhRecoveryEntry> offerProjectBackupEntry()
{
    std::optional<FhRecoveryEntry> accepted;
    const auto offer = [&accepted](FhRecoveryEntry entry) {
        if (entry.backup.isEmpty() || supersededBySave(entry.document, entry.backup))
            return;
        if (askYesNo(projectQuestion(entry))) {
            if (entry.document.isEmpty())
                entry.document = QStringLiteral("*");
            accepted = entry;
        }
    };
    {
        FhRecoveryRecords::Orphans orphans;
        for (const FhRecoveryEntry &entry : orphans.entries(FhRecoveryEntry::Project)) {
            if (accepted)
                break;
            orphans.take(entry);
            offer(entry);
        }
    }
    const FhSettingKey<QVariantMap> &key = FhSettingKeys::general::autobackupprojects;
    if (!FhSettings::contains(key))
        return accepted;
    QVariantMap records = FhSettings::value(key);
    // Key order, as the map holds them; every record looked at goes.
    const QStringList keys = records.keys();
    for (const QString &recordKey : keys) {
        if (accepted)
            break;
        const QStringList entry = records.take(recordKey).toStringList();
        if (entry.size() == 2) {
            FhRecoveryEntry read;
            read.document = entry.at(0);
            read.backup = entry.at(1);
            offer(read);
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

bool offerProjectBackup(QStringList &filenames, QStringList &backupProjectFiles)
{
    const std::optional<FhRecoveryEntry> accepted = offerProjectBackupEntry();
    if (!accepted)
        return false;
    filenames.append(accepted->backup);
    backupProjectFiles.append(accepted->document);
    return true;
}

QList<SkinBackupOffer> offerSkinBackups()
{
    const FhSettingKey<QVariantMap> &recordsKey = FhSettingKeys::general::autobackupskins;
    const FhSettingKey<QStringList> &singleKey = FhSettingKeys::general::autobackupskin;
    QList<FhRecoveryEntry> records;
    QSet<QString> backups;
    const auto note = [&](const FhRecoveryEntry &entry) {
        if (entry.backup.isEmpty() || backups.contains(entry.backup) || supersededBySave(entry.document, entry.backup))
            return;
        backups.insert(entry.backup);
        records.append(entry);
    };
    const auto noteOld = [&](const QStringList &entry) {
        if (entry.size() != 2)
            return;
        FhRecoveryEntry read;
        read.kind = FhRecoveryEntry::Skin;
        read.document = entry.at(0);
        read.backup = entry.at(1);
        note(read);
    };
    FhRecoveryRecords::Orphans orphans;
    for (const FhRecoveryEntry &entry : orphans.entries(FhRecoveryEntry::Skin)) {
        orphans.take(entry);
        note(entry);
    }
    if (FhSettings::contains(recordsKey)) {
        const QVariantMap map = FhSettings::value(recordsKey);
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            noteOld(it.value().toStringList());
    }
    if (FhSettings::contains(singleKey))
        noteOld(FhSettings::value(singleKey));
    QList<SkinBackupOffer> accepted;
    for (const FhRecoveryEntry &entry : std::as_const(records)) {
        const QString text =
            entry.document.isEmpty()
                ? tr("The skin editor did not close correctly the last time you used it. Do you want to load the "
                     "last auto-saved skin file?")
                : tr("The skin editor did not close correctly the last time you used it. Do you want to load the "
                     "last auto-saved skin file for skin '%1'?")
                      .arg(QFileInfo(entry.document).fileName());
        if (askYesNo(text))
            accepted.append(entry);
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
    filename = accepted.first().backup;
    backupSkinFile = accepted.first().document;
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
