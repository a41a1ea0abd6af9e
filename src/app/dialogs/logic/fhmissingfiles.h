#pragma once
// FhMissingFiles: finds the file references of a project that cannot be
// resolved (node inputs and videos, element files, floor plans, skins and
// assets of HTML5 outputs, the project background sound) and points one
// reference at a new place through the project controller. No window and no
// state of its own; the caller owns the records it returns.

#include "fhpanoprojectcontroller.h"
#include "missingfile.h"

#include <QList>
#include <QString>

class FhMissingFiles
{
public:
    // Every missing reference, in node order, then the master node's
    // elements (tours), the outputs' skins and assets, and the project
    // background sound.
    static QList<MissingFile *> collect(HlvPanoramaProject &project);

    // The element pass of one node, appended to the list.
    static void collectElementFiles(const FhPanoramaNodeSPtr &node, QList<MissingFile *> &list);

    // A text holding "$" or "://" counts as present; anything else is
    // expanded by the node and looked up on disk. Empty texts are absent.
    static bool fileExistsForNode(const QString &path, const FhPanoramaNodeSPtr &node);

    // Where the record's stored name points, as the check that found it
    // missing resolves it: a skin in the skin folder, anything else from
    // its node or the project (placeholders expanded, relative names joined
    // to the project folder). Never against the process's working folder.
    static QString resolvedPath(HlvPanoramaProject &project, const MissingFile &record);

    // The untranslated display name of a kind (context "DialogRelocateFiles").
    static const char *kindName(int kind);

    // Applies newPath (already in the project's relative form) to the
    // reference through the controller, with empty undo texts (the caller
    // frames the macro). False when the reference is still unresolved: an
    // input image that does not load from its new place.
    static bool relocate(FhPanoProjectController &controller, HlvPanoramaProject &project,
                         const MissingFile &record, const QString &newPath);

    // The text stored for a relocated skin: absolute, with the leading
    // project folder replaced by "$d/".
    static QString skinText(HlvPanoramaProject &project, const QString &newPath);
};
