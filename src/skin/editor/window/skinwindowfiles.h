#pragma once
// SkinWindowFiles: the skin editor window's skin files: new, open, drop,
// save, save as, the questions before the skin is replaced, the title, the
// recent files and the automatic backups. It keeps what the file held when
// this editor last read or wrote it, and the recent files list.

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

class SkinPreview;
class SkinWindowHost;
struct SkinWindowCommands;
struct SkinWindowViews;
struct FhRecoveryEntry;
class FhRecentFiles;
class QDateTime;
class QMenu;
struct SkinWindowFileState;

class SkinWindowFiles
{
    // The window's texts keep its translation context.
    Q_DECLARE_TR_FUNCTIONS(DialogSkin2)
public:
    // `livePreview`: the window's preview, told of a new title and of files saved.
    SkinWindowFiles(SkinWindowHost &host, const SkinWindowViews &views, const SkinWindowCommands &commands,
                    const QPointer<SkinPreview> &livePreview, SkinWindowFileState &state);
    // An editor that goes leaves nothing of its own to recover.
    ~SkinWindowFiles() { dropBackupRecord(); }

    // The name of a backup taken at `when`; a number above 1 tells apart
    // the backups of several editors taken in the same second.
    static QString backupFileName(const QDateTime &when, int number = 1);
    static bool isBackupFileName(const QString &name);
    QString askSkinFile(bool save, const QString &start);
    bool writeSkin(const QString &path);
    bool overwriteChangedFile();
    bool showInOtherEditor(const QString &path);
    // Something the skin file does not hold: an edit, another name, or
    // what the loader had to change.
    bool hasUnsavedWork() const;
    bool maybeSave();
    bool saveFile();
    int saveAsFile();
    void newFile();
    bool loadSkin(const QString &path, const QString &displayPath, bool useDisplayPath);
    void loadSkin(const QString &path);
    void loadSkinAsCopy(const QString &path);
    void openFile();
    void loadDroppedFile(QString fn);
    void slotOpenRecentFile(const QString &path);
    void addRecentFile(const QString &path);
    void updateRecentFilesMenu();
    void setSkinEditorTitle();
    void skinChanged();
    // A copy of unsaved work, named in the crash-recovery records; none of
    // a skin with nothing unsaved.
    void autobackup();
    // The work is saved, or the editor closes normally: its recovery entry goes.
    void dropBackupRecord();
    // Opens an automatic backup of its skin file (empty for an untitled
    // skin) under that name, marked modified until it is saved; a save asks
    // before it overwrites a file that holds something else than the work
    // was read from.
    bool loadRecoveredSkin(const FhRecoveryEntry &entry);
    // The recent files list, shown in `menu`; made once, with the menus.
    void attachRecentFiles(QMenu *menu);

private:
    // The backup this editor's recovery entry names; empty without one.
    QString ownBackup() const;

    SkinWindowHost &m_host;
    const SkinWindowViews &m_views;
    const SkinWindowCommands &m_commands;
    const QPointer<SkinPreview> &m_livePreview;
    SkinWindowFileState &m_state;
    // The content of the skin file as this editor last read or wrote it;
    // empty for a skin that has no file of its own.
    QByteArray m_fileDigest;
    FhRecentFiles *m_recent = nullptr;
    // This editor's entry in the recovery records: its number in the
    // process, so no two editors share one.
    QString m_backupKey;
};
