/*
 * Supplies the undo texts for node and project edits, translated at each call under the
 * FhPanoProjectController context.
 */
#include "fhundotexts.h"

#include <QCoreApplication>

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("FhPanoProjectController", text);
}
} // namespace

namespace FhUndoTexts {

// Replacing wins, whatever nodeGiven says.
QString addNode(bool nodeGiven, bool replaceInput)
{
    if (replaceInput)
        return tr("Replace Node");
    return nodeGiven ? tr("Add Node") : tr("Add empty Node");
}

QString removeNodes(int count)
{
    // A count of 1, 0 or less gives the singular.
    return count > 1 ? tr("Remove Nodes") : tr("Remove Node");
}

QString rearrangeNodes(int count)
{
    return count > 1 ? tr("Rearrange Nodes") : tr("Rearrange Node");
}

QString sortNodes()
{
    return tr("Sort Nodes");
}

QString setStartPano()
{
    return tr("Set Start Panorama");
}

QString convertToTour()
{
    return tr("Convert to Tour");
}

QString addProject()
{
    return tr("Add Project");
}

} // namespace FhUndoTexts
