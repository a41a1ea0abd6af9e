#pragma once
// The translated undo texts that the project controller gives the node
// structure commands (translation context "FhPanoProjectController"); kept
// here so that every caller names a step the same way.

#include <QString>

namespace FhUndoTexts {

// "Replace Node" when replacing an input, else "Add Node" for a given node,
// else "Add empty Node".
QString addNode(bool nodeGiven, bool replaceInput);
// "Remove Node" for one node, "Remove Nodes" for several.
QString removeNodes(int count);
// "Rearrange Node" for one selected node, "Rearrange Nodes" for several.
QString rearrangeNodes(int count);
QString sortNodes();
QString setStartPano();
QString convertToTour();
QString addProject();

} // namespace FhUndoTexts
