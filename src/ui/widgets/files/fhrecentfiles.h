#pragma once
// The recent-files list of a window, and the menu that shows it; the project
// window and the skin editor share it. The list lives in the settings under
// the owner's key, newest first. Entries whose file names repeat show as much
// of their folders as tells them apart, and every entry has its whole path
// as its tool tip. A file no longer where it was stays listed, marked
// missing, with Locate (choose where it is now: the entry follows it and the
// file opens) and Remove. The menu is built again each time it opens, and
// shows names as they are ("&" is no accelerator mark). GUI thread only.

#include "fhsettingkeys.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QMenu;

class FhRecentFiles : public QObject
{
    Q_OBJECT
public:
    // At most `maximum` entries under the setting `key`.
    FhRecentFiles(const FhSettingKey<QStringList> &key, int maximum, QObject *parent);

    // The menu filled by rebuild(), emptied first each time; it is rebuilt
    // whenever it is about to show.
    void setMenu(QMenu *menu);
    QMenu *menu() const { return m_menu; }
    // The file types Locate offers ("Halvora project file (*.hlvr)").
    void setLocateFilter(const QString &filter);

    QStringList files() const;
    // Puts the file first (a file already listed moves up); resource paths
    // (":/...") and empty names are not listed. Rebuilds the menu.
    void add(const QString &path);
    void remove(const QString &path);
    // The entry `from` becomes `to` in its place (no twice listed file).
    void replace(const QString &from, const QString &to);
    void clear();
    // The menu from the settings, as they are now.
    void rebuild();

    // What an entry shows: the file name, and where names look alike (the
    // same letters composed or decomposed count as alike), as many of the
    // last folders as tell the files apart ("tour.hlvr - north/2024"); a
    // path alike to its root in another spelling is marked by its spelling.
    static QStringList displayNames(const QStringList &paths);
    // The text of a missing file's entry.
    static QString missingText(const QString &displayName);

signals:
    // An entry (or a located file) was chosen.
    void openRequested(const QString &path);
    // The list in the settings changed here.
    void changed();

private:
    void store(const QStringList &files);
    void locate(const QString &path);

    FhSettingKey<QStringList> m_key;
    int m_maximum;
    QString m_filter;
    QPointer<QMenu> m_menu;
};
