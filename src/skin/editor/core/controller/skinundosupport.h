#pragma once
// What several of the skin editor's undo commands do the same way: the
// document updates after a change of logic blocks or variables, taking a
// sound out of the skin or an entry out of its list and back, and the names
// commands show for sounds, variables and elements.

#include "skinelement.h"

#include <QString>
#include <QtGlobal>

class SkinModel2;
class SkinSound;
class SkinVariable;

namespace SkinUndoSupport {

// After a change of element logic blocks, of variable logic blocks or of
// the variable list: the warnings, then a refresh, told at once
// (SkinModel2::refreshWithWarnings).
void updateAfterElementBlocks(SkinModel2 &document);
void updateAfterVariableBlocks(SkinModel2 &document);
void updateAfterVariables(SkinModel2 &document);

// Takes `sound` out of the skin (by identity) and out of the selection;
// returns whether it was there, so the command then owns it.
bool takeOutSound(SkinModel2 &document, SkinSound *sound);

// Takes `entry` out of `list` (by identity); returns where it stood, -1 when
// it was not there. The entry list commands put it back with putBack.
template<class List, class Entry>
int takeOut(List &list, const Entry &entry)
{
    const int at = int(list.indexOf(entry));
    if (at >= 0)
        list.removeAt(at);
    return at;
}

// `entry` back at `at`, kept inside the list as it is now.
template<class List, class Entry>
void putBack(List &list, const Entry &entry, int at)
{
    list.insert(qBound(0, at, int(list.size())), entry);
}

// The id of a sound and the name of a variable; empty for none.
QString idOf(const SkinSound *sound);
QString nameOf(const SkinVariable *v);
QString idOf(const SkinElementSPtr &element);

} // namespace SkinUndoSupport
