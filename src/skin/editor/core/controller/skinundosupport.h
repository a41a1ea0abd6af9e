#pragma once
// What several of the skin editor's undo commands do the same way: the
// document updates after a change of logic blocks or variables, taking a
// sound out of the skin, and the names commands show for sounds and variables.

#include <QString>

class SkinModel2;
class SkinSound;
class SkinVariable;

namespace SkinUndoSupport {

// After a change of element logic blocks: element warnings, then a refresh.
void updateAfterElementBlocks(SkinModel2 &document);
// After a change of variable logic blocks: variable warnings, then a refresh.
void updateAfterVariableBlocks(SkinModel2 &document);
// After a change of the variable list: element and variable warnings, then a refresh.
void updateAfterVariables(SkinModel2 &document);

// Takes `sound` out of the skin (by identity) and out of the selection;
// returns whether it was there, so the command then owns it.
bool takeOutSound(SkinModel2 &document, SkinSound *sound);

// The id of a sound and the name of a variable; empty for none.
QString idOf(const SkinSound *sound);
QString nameOf(const SkinVariable *v);

} // namespace SkinUndoSupport
