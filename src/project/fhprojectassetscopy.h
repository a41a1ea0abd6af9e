#pragma once
// FhProjectAssetsCopy: "Save Project with Assets" without a window: a copy of
// the project file in another folder, every file it refers to copied beside it
// (panoramas/, patches/, media/, assets/, the skins, the translation
// catalogues) and the copy's references pointed at the copies. The open
// project is only read. Made on the stack for one save; the window asks for
// the file name, reads the project's translation catalogues and passes their
// translated file names in, and shows the result.

#include "hlvpanoramaproject.h"

#include <QDir>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class FhProjectAssetsCopy
{
public:
    enum Result {
        Saved,
        InsideProjectFolder, // the copy would land in the project's folder or below it
        FoldersNotMade,      // the copy's subfolders could not be made
        ProjectNotRead,      // the project's XML did not read back
        ProjectNotWritten,   // the copy's project file could not be written
    };

    // For each language of the project's catalogues, in the order they were
    // read: a referenced file name to its translated file name. A file a
    // language replaces is copied beside the original.
    using TranslatedFiles = QList<QMap<QString, QString>>;

    explicit FhProjectAssetsCopy(HlvPanoramaProjectSPtr project, TranslatedFiles translatedFiles = {});

    // Whether the copy at fileName would lie in the project's folder or below.
    bool isInsideProjectFolder(const QString &fileName) const;
    // Writes the copy as fileName; what could not be copied is in failures()
    // (the copy still refers to those, by their absolute names), also when
    // the result is Saved.
    Result save(const QString &fileName);
    QStringList failures() const { return m_failures; }
    // A failure with what stopped its copy ("name: reason").
    QString failureText(const QString &failure) const;

    // The name itself when the folder has no entry of it, else name_1, name_2 ...
    static QString freeFolderName(const QDir &folder, const QString &name);

private:
    bool copyProjectAssets(HlvPanoramaProjectSPtr copy, const QString &target);
    // The copy's path (empty when nothing was copied).
    QString copyAssetFile(const QString &destination, const QString &reference,
                          QMap<QString, QString> *copiedFileNames);
    void copySkinTranslations(const QString &target, const QString &skin);
    void fail(const QString &name, const QString &reason);

    HlvPanoramaProjectSPtr m_project;
    TranslatedFiles m_translatedFiles;
    // What this save could not copy (empty: everything).
    QStringList m_failures;
    QHash<QString, QString> m_reasons;
    // Files written by this save, target to source.
    QMap<QString, QString> m_targets;
};
