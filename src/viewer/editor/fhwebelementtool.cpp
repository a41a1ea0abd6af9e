/*
 * Describes the web element tool and places a new element where the user double-clicks.
 */
#include "fhwebelementtool.h"

#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramanode.h"
#include "fhpanoramaviewer.h"

PanoViewerTool FhWebElementTool::id() const
{
    return ToolWebElements;
}

QString FhWebElementTool::iconResource() const
{
    return QStringLiteral(":/images/Tool_WebElements.png");
}

QString FhWebElementTool::label() const
{
    return FhPanoramaViewer::tr("Web Elements (%1)");
}

bool FhWebElementTool::ownsKind(int elementKind) const
{
    return elementKind == PanoramaElementWebElement;
}

// Needs a current node, which supplies the unique id. The element is filled in completely before
// create announces it, and the false result keeps the view from also navigating.
bool FhWebElementTool::doubleClick(QMouseEvent *, double pan, double tilt)
{
    auto *media = new FhPanoramaElementPinnedMedia;
    media->setId(m_viewer.currentNode()->uniqueElementName(PanoramaElementWebElement));
    media->setMediaKind(3);
    media->setSize(QSize(1000, 1000));
    media->setPan(pan);
    media->setTilt(tilt);
    create(media, FhPanoramaViewer::tr("Create Web Element"));
    m_viewer.markDirty();
    return false;
}
