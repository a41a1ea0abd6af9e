#pragma once
// The checks the application makes around start-up and then in the
// background: the offers to reload automatically saved projects and skins
// after an unclean exit, the warnings about the image cache swap file, and
// the schedule of the automatic update check. Questions and warnings go
// through the asker.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include "fhrecoveryrecords.h"
#include "fhswapfilewarnings.h"

#include <optional>

namespace FhStartupKeys {
// A custom update feed ("versioncheck/url_v7") makes checks run every 15 minutes.
inline constexpr int customFeedInterval = 900;
inline constexpr int betaInterval = 10800;
inline constexpr int releaseInterval = 604800;
// Less free space than this on the swap file's volume warns.
inline constexpr qint64 lowSpaceBytes = 1000000000;
} // namespace FhStartupKeys

// Asks about each recorded auto-saved project in turn until one is accepted:
// the records of processes that are gone, then the single record older
// versions kept in the settings. Returns the accepted one, its document "*"
// for a project never saved. The records that were offered (or malformed,
// or older than their project's file) go; those after an accepted one stay
// for the next start.
std::optional<FhRecoveryEntry> offerProjectBackupEntry();
// The same, the accepted backup file and its project file appended; whether
// one was accepted.
bool offerProjectBackup(QStringList &filenames, QStringList &backupProjectFiles);
// An auto-saved skin the user chose to load: the backup, the skin file it
// was taken of (empty for an untitled skin) and what else its editor was.
using SkinBackupOffer = FhRecoveryEntry;
// Asks about every recorded auto-saved skin, one question each: the entries
// of the processes that are gone, then the records of every editor older
// versions kept in the settings and their single record unless it names one
// of those backups. Returns those accepted, in order; every record goes.
QList<SkinBackupOffer> offerSkinBackups();
// The first of offerSkinBackups(), for callers that open one.
bool offerSkinBackup(QString &filename, QString &backupSkinFile);

// The application version contains "beta", or "versioncheck/enabledbeta".
bool isBetaChannel(const QString &applicationVersion);
// Seconds between automatic checks.
int updateCheckInterval(const QString &applicationVersion);
// True when an automatic check is due and enabled at `now` (seconds since
// 1970, UTC); it then stores now as the time of the last check.
bool takeAutomaticUpdateCheck(const QString &applicationVersion, quint32 now);

