#pragma once
// HlvProjectWriter: the project file's writer. Writes the project's runtime
// state back into its document and the document to a file the one safe way
// (beside the target, renamed over it only once complete, so a crash or a
// full disk leaves the previous file), refuses a project its reader would
// refuse, and says in the sentence the user is shown why a write failed.
// Save As takes every stored name to the new file first, and puts them back
// when the write fails. It is handed the project and the project's record
// of its file, which only the project holds.

#include "fhprogress.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

class HlvPanoramaProject;
class HlvProjectDiskRecord;
class HlvProjectSnapshot;
class QDomDocument;

class HlvProjectWriter
{
    // The sentences are the project's, in its translation context.
    Q_DECLARE_TR_FUNCTIONS(HlvPanoramaProject)

public:
    // The build's revision and version on the document's root.
    static void stamp(QDomDocument &document);
    // "The project file '%1' was changed on disk since ..." as asked.
    static QString changedOnDiskText(const QString &fileName);

    HlvProjectWriter(HlvPanoramaProject &project, HlvProjectDiskRecord &disk);

    // Write-back, stamp, beforeSave, then the document's text.
    QString projectToString();
    HlvProjectSnapshot snapshot();
    int restoreSnapshot(const HlvProjectSnapshot &snapshot, FhProgressSPtr progress);
    int writeCopy(const QString &fileName, const std::function<void(HlvPanoramaProject &)> &change);
    // Write-back, stamp, beforeSave, then the file; 0 or -1 (the project
    // tells why).
    int writeProjectFile(const QString &fileName);
    // HlvPanoramaProject::save.
    int save(const QString &newFileName);

private:
    // Attributes in name order, so the same project gives the same file on
    // every save; written straight into the file, with no text of the whole
    // document in memory beside it. Empty when written, else why not.
    QString writeDocument(const QString &fileName);

    HlvPanoramaProject &m_project;
    HlvProjectDiskRecord &m_disk;
};
