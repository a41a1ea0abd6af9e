/*
 * Supplies the neutral behaviour of a tool: it owns no element kind and declines presses and
 * drags, so a derived tool overrides only what it handles. Two helpers serve the derived tools.
 */
#include "fhviewertool.h"

#include "fhpanoramaviewer.h"
#include "hlvpanoramaproject.h"

#include <cmath>

FhViewerTool::FhViewerTool(FhPanoramaViewer &viewer, FhViewerDrag &drag)
    : m_viewer(viewer), m_drag(drag)
{
}

FhViewerTool::~FhViewerTool() = default;

bool FhViewerTool::ownsKind(int) const
{
    return false;
}

bool FhViewerTool::pressOn(FhPanoramaElement *, QMouseEvent *)
{
    return false;
}

bool FhViewerTool::pressHandles(FhPanoramaElement *, QMouseEvent *)
{
    return false;
}

bool FhViewerTool::drag(FhPanoramaElement *, QMouseEvent *)
{
    return false;
}

void FhViewerTool::release(FhPanoramaElement *) {}

// Zeroes the smaller component: dp 3 and dt -5 leave only dt. On a tie dp is dropped.
void FhViewerTool::keepDominantAxis(bool shift, float &dp, float &dt)
{
    if (!shift)
        return;
    if (std::fabs(dp) > std::fabs(dt))
        dt = 0;
    else
        dp = 0;
}

// The element is announced first and made active afterwards; without a project the second step is
// skipped.
void FhViewerTool::create(FhPanoramaElement *element, const QString &undoText)
{
    emit m_viewer.signalCreatePanoramaElement(m_viewer.currentNode(), undoText, element, true);
    if (const HlvPanoramaProjectSPtr p = m_viewer.project().toStrongRef())
        p->setActivePanoramaElement(element, true);
}
