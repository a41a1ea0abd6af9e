/*
 * Small helpers shared by undo commands: one refresh path for block and variable changes, the
 * removal of a sound, and names for log lines that accept null.
 */
#include "skinundosupport.h"

#include "skinmodel2.h"
#include "skinsound.h"
#include "skinvariable.h"

namespace SkinUndoSupport {

void updateAfterElementBlocks(SkinModel2 &document)
{
    document.refreshWithWarnings();
}

void updateAfterVariableBlocks(SkinModel2 &document)
{
    document.refreshWithWarnings();
}

void updateAfterVariables(SkinModel2 &document)
{
    document.refreshWithWarnings();
}

bool takeOutSound(SkinModel2 &document, SkinSound *sound)
{
    const bool found = document.sounds.removeOne(sound);
    // Cleared even if the sound was not listed, and before the refresh, so views don't read a
    // selection that is gone.
    if (document.selectedSound == sound)
        document.setSelectedSound(nullptr);
    document.refresh();
    return found;
}

QString idOf(const SkinSound *sound)
{
    return sound ? sound->id : QString();
}

QString nameOf(const SkinVariable *v)
{
    return v ? v->name : QString();
}

QString idOf(const SkinElementSPtr &element)
{
    return element ? element->id : QString();
}

} // namespace SkinUndoSupport
