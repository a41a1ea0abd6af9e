#pragma once
// Small helpers shared by the files of the output commands. Nothing here
// owns anything.

#include "hlvpanoramaproject.h"
#include <QDomNode>
#include <QPointer>
#include <QUndoCommand>
#include <QWeakPointer>
#include "fhcommandlookup.h"
#include "fhpropertycodes.h"
#include "fhundolog.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputitem.h"
#include <algorithm>

namespace FhOutputCommandSupport {

inline HlvConfigPanoramaOutput *outputView(const HlvPanoramaProjectSPtr &project)
{
    HlvConfigPanorama *master = FhCommandLookup::masterView(project);
    return master ? master->output() : nullptr;
}

inline QString filenameOf(const HlvConfigPanoramaOutputItem *item)
{
    return item ? item->getString("filename") : QString();
}

inline bool isChildOf(const QDomNode &child, const QDomNode &parent)
{
    return !child.isNull() && !parent.isNull() && child.parentNode() == parent;
}

// Takes the item out of the output list and its element out of "output".
// Returns the list place it had, or -1 when it was not in the list.
inline int takeOutputItem(HlvConfigPanoramaOutput *output, HlvConfigPanoramaOutputItem *item, const QDomNode &element)
{
    const qsizetype index = item ? output->items().indexOf(item) : -1;
    if (index < 0)
        return -1;
    output->items().removeAt(index);
    if (isChildOf(element, output->node()))
        output->node().removeChild(element);
    return int(index);
}

// What an output code does in the output commands besides being the merge
// id. Codes not listed neither merge nor change the skins.
struct OutputCodeEffects {
    int code;
    bool merges;       // continuous values: a run of edits is one undo step
    bool changesSkins; // the skin files the outputs use
};

inline OutputCodeEffects effectsOf(int code)
{
    static const OutputCodeEffects table[] = {
        {OutputQuality, true, false},
        {OutputLevelSwitchBias, true, false},
        {OutputLevelSwitchBiasHidpi, true, false},
        {OutputLevelTileSize, true, false},
        {OutputLevelsLoadedAtStart, true, false},
        {OutputUnused17, true, false},
        {OutputUnused18, true, false},
        {OutputCubeFaceSize, true, false},
        {OutputUnused20, true, false},
        {OutputWindowWidth, true, false},
        {OutputWindowHeight, true, false},
        {OutputPreviewResolution, true, false},
        {OutputPreviewQuality, true, false},
        {OutputSkinMaxInlineSize, true, false},
        {OutputHotspotTextWidth, true, false},
        {OutputHotspotTextHeight, true, false},
        {OutputHotspotTextBorderRadius, true, false},
        {OutputTransitionZoomFov, true, false},
        {OutputTransitionZoomAfterInFov, true, false},
        {OutputTransitionZoomAfterOutFov, true, false},
        {OutputTransitionZoomSpeed, true, false},
        {OutputTransitionTime, true, false},
        {OutputTransitionSoftEdge, true, false},
        {OutputSoundsTransitionTime, true, false},
        {OutputFlyInSpeed, true, false},
        {OutputSensitivity, true, false},
        {OutputWheelSpeed, true, false},
        {OutputAutoRotateSpeed, true, false},
        {OutputAutoRotateDelay, true, false},
        {OutputAutoRotateNodeDelay, true, false},
        {OutputAutoRotateReturnToHorizon, true, false},
        {OutputThumbWidth, true, false},
        {OutputThumbHeight, true, false},
        {OutputThumbSizeByRatio, true, false},
        {OutputThumbPan, true, false},
        {OutputThumbTilt, true, false},
        {OutputThumbRoll, true, false},
        {OutputThumbFov, true, false},
        {OutputAnimationWidth, true, false},
        {OutputAnimationHeight, true, false},
        {OutputAnimationFrameRate, true, false},
        {OutputAnimationMotionBlurSamples, true, false},
        {OutputAnimationShutterAngle, true, false},
        {OutputSkinFile, false, true},
        {OutputVrSkinFile, false, true},
    };
    const auto found = std::find_if(std::begin(table), std::end(table),
                                    [code](const OutputCodeEffects &row) { return row.code == code; });
    return found != std::end(table) ? *found : OutputCodeEffects{code, false, false};
}

inline bool changesSkins(int property)
{
    return effectsOf(property).changesSkins;
}

inline bool isMergingCode(int code)
{
    return effectsOf(code).merges;
}

} // namespace FhOutputCommandSupport
