#pragma once
// FhWindowBackups: the project window's automatic backups, named by their
// time; the oldest beyond the kept count go once the new one is written,
// and none is written while a batch run holds the project.

#include <QString>
#include <QStringList>

class QDateTime;

class DlgPanoMainWindow;

class FhWindowBackups
{
public:
    explicit FhWindowBackups(DlgPanoMainWindow &window) : m_window(window) {}

    static QString backupFileName(const QDateTime &time);
    static bool isBackupFileName(const QString &fileName);
    void setBatchRunning(bool running);
    QStringList takeBatchMessages();
    void autobackup();

private:
    DlgPanoMainWindow &m_window;
    // A backup fell due during a batch run; it is written at the run's end.
    bool backupDue = false;
};
