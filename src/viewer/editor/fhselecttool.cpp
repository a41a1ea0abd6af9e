/*
 * Names the selection tool and gives its icon and label; a double click asks for the properties
 * through a signal of the viewer.
 */
#include "fhselecttool.h"

#include "fhpanoramaviewer.h"

PanoViewerTool FhSelectTool::id() const
{
    return ToolSelect;
}

QString FhSelectTool::iconResource() const
{
    return QStringLiteral(":/images/Tool_Select.png");
}

QString FhSelectTool::label() const
{
    return FhPanoramaViewer::tr("Select (%1)");
}

bool FhSelectTool::doubleClick(QMouseEvent *, double, double)
{
    emit m_viewer.signalOpenProperties(false);
    return true;
}
