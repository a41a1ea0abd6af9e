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
#include "fhswapfilewarnings.h"

namespace FhStartupKeys {
// A custom update feed ("versioncheck/url_v7") makes checks run every 15 minutes.
inline constexpr int customFeedInterval = 900;
inline constexpr int betaInterval = 10800;
inline constexpr int releaseInterval = 604800;
// Less free space than this on the swap file's volume warns.
inline constexpr qint64 lowSpaceBytes = 1000000000;
} // namespace FhStartupKeys

// Asks about each recorded auto-saved project in turn until one is accepted;
// the accepted backup file and its project file (or "*" for a project never
// saved) are appended. Returns whether one was accepted. The records that
// were offered (or malformed) are removed; those after an accepted one stay
// for the next start.
bool offerProjectBackup(QStringList &filenames, QStringList &backupProjectFiles);
// An auto-saved skin the user chose to load: the backup file, and the skin
// file it was taken of (empty for an untitled skin).
struct SkinBackupOffer {
    QString backupFile;
    QString skinFile;
};
// Asks about every recorded auto-saved skin, one question each: the record
// of every skin editor, then the single record older versions wrote unless
// it names one of those backups. Returns those accepted, in order; every
// record goes.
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

