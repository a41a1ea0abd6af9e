#pragma once
// FhPanotourImport: the import of the outside tour tool's project files
// (".kpt" XML) into a project that holds only the new-project template. Its
// panoramas become tour nodes, their spots hotspots and lens flares, its
// floor plans the master's, with node markers; the project is named beside
// the imported file and marked as one to be saved under a name.
//
// The file is someone else's: read() refuses it by its size and shape and
// weighs what it would build before anything of the project is touched, so a
// refused file leaves the project as it was; build() then cannot fail. The
// import holds the parsed document between the two; the caller owns the
// project. GUI thread only.

#include "fhprogress.h"

#include <QDomDocument>
#include <QDomElement>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class FhPanoramaNode;
class HlvPanoramaProject;

class FhPanotourImport
{
public:
    // Results of read(), build() and importPanotourProject().
    enum Result : int {
        Imported = 0,
        CannotOpen = -1,    // a special file, too large, missing or unreadable
        NotWellFormed = -2, // the parser's message with its line and column
        TooLarge = -3,      // it would build more than a project file may hold
    };

    // Reads and parses the file and weighs the project it would build:
    // Imported, or a failure with its sentence in errorText().
    int read(const QString &kptFileName);
    QString errorText() const { return m_error; }

    // Builds what read() took into the project (the new-project template):
    // nodes, then their spots, then the floor plans; names the project beside
    // the imported file, loads the node images with the progress and marks
    // the project unsaved. Imported (read() must have succeeded).
    int build(HlvPanoramaProject &project, FhProgressSPtr progress);
    // What the build said of the file without failing, one sentence each.
    QStringList notices() const { return m_notices; }

    // The project text a file's import would make, at least, in bytes: what
    // read() weighs against the size a project file may have.
    qint64 projectBytes() const { return m_projectBytes; }

    // "File can't be opened!"
    static QString cannotOpenText();
    // A photo name that is the imported file itself; %1 the panorama.
    static QString namesItselfText(const QString &panorama);

private:
    struct Entry
    {
        QSharedPointer<FhPanoramaNode> node;
        QDomElement pano;
        bool planar = false;
    };

    qint64 weigh() const;
    void importNodes(HlvPanoramaProject &project);
    void importSpots(const Entry &entry);
    void importFloorplans(HlvPanoramaProject &project);

    QString m_fileName;
    QDomDocument m_document;
    QDomElement m_project;
    QString m_error;
    QStringList m_notices;
    qint64 m_projectBytes = 0;
    // A pano's "objectId" -> what it became; a later pano of the same id
    // replaces the earlier one.
    QMap<QString, Entry> m_lookup;
};

// read() then build(), as one call: a failure is said through the project's
// showErrorMessage (critical), each notice too (not critical); the project
// is left as it was on a failure.
int importPanotourProject(HlvPanoramaProject &project, const QString &kptFileName, FhProgressSPtr progress);
