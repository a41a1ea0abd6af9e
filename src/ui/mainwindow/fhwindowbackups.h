#pragma once
// FhWindowBackups: the project window's automatic backups, named by their
// time; the oldest beyond the kept count go once the new one is written.

#include <QString>
#include <QStringList>

class QDateTime;

class DlgPanoMainWindow;
class FhWindowSeam;

class FhWindowBackups
{
public:
    FhWindowBackups(DlgPanoMainWindow &window, FhWindowSeam &seam) : m_window(window), m_seam(seam) {}

    static QString backupFileName(const QDateTime &time);
    static bool isBackupFileName(const QString &fileName);
    void autobackup();

private:
    DlgPanoMainWindow &m_window;
    FhWindowSeam &m_seam;
};
