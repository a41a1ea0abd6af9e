// The project window's automatic backups: named by their time, the oldest
// beyond the kept count removed once the new one is written.

#include "fhwindowbackups.h"

#include "dlgpanomainwindow.h"

#include "fhrecoveryrecords.h"
#include "fhsettings.h"
#include "panothumbnailview.h"
#include "fhasker.h"
#include "fhdockcalls.h"
#include "fhexportrun.h"
#include "fhdockfactory.h"
#include "fhdockwidget.h"
#include "fhfiledialogs.h"
#include "fhgeometry.h"
#include "fhimagereaderwriter.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaprojectfilter.h"
#include "fhprogressstatusbar.h"
#include "fhrecentfiles.h"
#include "fhsystem.h"
#include "fhvideofile.h"
#include "fhviewersettings.h"
#include "fhwritejournal.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <utility>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUndoStack>

FhWindowBackups::FhWindowBackups(DlgPanoMainWindow &window, FhWindowSeam &seam)
    : m_window(window)
    , m_seam(seam)
{
    static int windows = 0;
    m_owner = QStringLiteral("window-%1").arg(++windows);
}

FhWindowBackups::~FhWindowBackups()
{
    dropRecord();
}

void FhWindowBackups::dropRecord()
{
    FhRecoveryRecords::drop(FhRecoveryEntry::Project, m_owner);
}

QString FhWindowBackups::backupFileName(const QDateTime &time)
{
    return QStringLiteral("project") + time.toString(QStringLiteral("-yyyy-MM-dd(HH-mm-ss)")) + QStringLiteral(".hlvr");
}

bool FhWindowBackups::isBackupFileName(const QString &fileName)
{
    static const QRegularExpression pattern(
        QStringLiteral("^project-\\d{4}-\\d{2}-\\d{2}\\(\\d{2}-\\d{2}-\\d{2}\\)\\.hlvr$"));
    return pattern.match(fileName).hasMatch();
}

void FhWindowBackups::autobackup()
{
    const HlvPanoramaProjectSPtr p = m_window.project();
    if (!p)
        return;
    m_seam.commitOpenEdit();
    // Nothing unsaved, nothing to recover: the file holds it all, and a copy
    // would only stand to be offered over a later save.
    if (!m_window.projectIsUnsaved()) {
        dropRecord();
        return;
    }
    QString folder = FhSettings::value(FhSettingKeys::general::autobackupfolder);
    if (folder.isEmpty())
        folder = FhProject::autobackupDir().absolutePath();
    QDir dir(folder);
    dir.mkpath(QStringLiteral("."));
    const int count = qMax(1, FhSettings::value(FhSettingKeys::general::autobackupcount));
    const QString file = dir.absoluteFilePath(backupFileName(QDateTime::currentDateTime()));
    // Older backups go only once the new one is safely written, and only
    // files this program named: a user's "project-notes.hlvr" stays.
    if (p->writeProjectFile(file) != 0)
        return; // the project has reported it; the record keeps naming a backup that exists
    FhRecoveryEntry entry;
    entry.kind = FhRecoveryEntry::Project;
    entry.owner = m_owner;
    entry.document = p->fileName();
    entry.backup = file;
    entry.readDigest = p->readDigest();
    FhRecoveryRecords::put(entry);
    {
        // What another window's or process's record names is what a crash
        // would offer for it: never pruned.
        const QSet<QString> recorded = FhRecoveryRecords::recordedBackups();
        QFileInfoList backups;
        for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("project*.hlvr")}, QDir::Files, QDir::Time))
            if (isBackupFileName(info.fileName()) && info.absoluteFilePath() != QFileInfo(file).absoluteFilePath()
                && !recorded.contains(info.absoluteFilePath()))
                backups << info;
        // The new copy counts among those kept.
        while (backups.size() > count - 1) {
            const QFileInfo oldest = backups.takeLast();
            QFile::remove(oldest.absoluteFilePath());
        }
    }
}
