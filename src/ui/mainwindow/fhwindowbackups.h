#pragma once
// FhWindowBackups: the project window's automatic backups, named by their
// time; the oldest beyond the kept count go once the new one is written. A
// project with nothing unsaved is not backed up, and the window's entry in
// the crash-recovery records lives only while its work is unsaved.

#include <QString>
#include <QStringList>

class QDateTime;

class DlgPanoMainWindow;
class FhWindowSeam;

class FhWindowBackups
{
public:
    FhWindowBackups(DlgPanoMainWindow &window, FhWindowSeam &seam);
    ~FhWindowBackups();

    static QString backupFileName(const QDateTime &time);
    static bool isBackupFileName(const QString &fileName);
    void autobackup();
    // The window's work was saved, replaced or closed: nothing of it is left
    // to recover.
    void dropRecord();

private:
    DlgPanoMainWindow &m_window;
    FhWindowSeam &m_seam;
    // The window's entry in the recovery records, unique in the process.
    QString m_owner;
};
