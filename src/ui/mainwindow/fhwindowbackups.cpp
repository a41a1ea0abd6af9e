// The project window's automatic backups: named by their time, the oldest
// beyond the kept count removed once the new one is written.

#include "fhwindowbackups.h"

#include "dlgpanomainwindow.h"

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
    {
        QFileInfoList backups;
        for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("project*.hlvr")}, QDir::Files, QDir::Time))
            if (isBackupFileName(info.fileName()))
                backups << info;
        while (backups.size() > count) {
            const QFileInfo oldest = backups.takeLast();
            if (oldest.absoluteFilePath() != file)
                QFile::remove(oldest.absoluteFilePath());
        }
    }
    QVariantMap record = FhSettings::value(FhSettingKeys::general::autobackupprojects);
    record.insert(QString::number(QCoreApplication::applicationPid()), QStringList{p->fileName(), file});
    FhSettings::setValue(FhSettingKeys::general::autobackupprojects, record);
}
