/*
 * Asks for a file on a double click and pins a media element for it at the given direction. The
 * derived tool supplies the kind, dialog texts and undo text, and create() passes the finished
 * element on. A cancelled dialog creates nothing, and the method returns false either way.
 */
#include "fhpinnedfiletool.h"

#include "fhfiledialogs.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramanode.h"
#include "fhpanoramaviewer.h"
#include "hlvpanoramaproject.h"

bool FhPinnedFileTool::ownsKind(int kind) const
{
    return kind == elementKind();
}

bool FhPinnedFileTool::doubleClick(QMouseEvent *, double pan, double tilt)
{
    const HlvPanoramaProjectSPtr p = m_viewer.project().toStrongRef();
    if (!p)
        return false;
    FhFileDialogRequest request;
    request.kind = FhFileDialogRequest::OpenFile;
    request.parent = &m_viewer;
    request.startPath = p->basePath(true);
    request.nativeDialog = nativeFileDialogs();
    request.caption = dialogCaption();
    request.filter = dialogFilter();
    const QString file = askFileName(request);
    if (!file.isEmpty()) {
        const int kind = mediaKind();
        auto *media = new FhPanoramaElementPinnedMedia;
        media->setId(m_viewer.currentNode()->uniqueElementName(elementKind()));
        media->setMediaKind(kind);
        if (kind != 2)
            media->setMode(3);
        if (kind == 1)
            media->setCopyFile(true);
        media->setPan(pan);
        media->setTilt(tilt);
        media->setFilename(p->relativeFilename(file), p.data());
        create(media, undoText());
        // A sound, kind 0, has no picture to show. The poster is loaded by the element's stored
        // name, its size taken from the chosen path.
        if (kind != 0) {
            m_viewer.loadPosterImage(media->filename());
            m_viewer.usePosterSizeForActiveMedia(file);
        }
    }
    m_viewer.markDirty();
    return false;
}
