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

// Skin file (28) and VR skin file (58) edits change which skins the outputs use.
inline bool changesSkins(int property)
{
    return property == OutputSkinFile || property == OutputVrSkinFile;
}

inline bool isMergingCode(int code)
{
    static const int codes[] = {3,  11,  12,  13,  16,  17,  18,  19,  20,  21,  22,  25,  26,  35,  43,  44,
                                50, 65,  66,  67,  68,  69,  73,  75,  78,  81,  86,  93,  94,  95,  98,  113,
                                114, 115, 117, 118, 119, 120, 127, 128, 129, 132, 133};
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

} // namespace FhOutputCommandSupport
