#pragma once
// Undo commands for an element's action and modifier lists: create,
// modify (replace in place), rearrange and delete. One set of commands
// serves both lists; a kind names the list, the class names and labels the
// log lines carry, and what a change recomputes. Action changes recompute
// the element warnings (targets, variables, filters); modifier changes and
// rearranging an action only refresh. This header names each command of
// each list.

#include "createlistentryundocommand.h"
#include "deletelistentryundocommand.h"
#include "modifyactionundocommand.h"
#include "modifylistentryundocommand.h"
#include "rearrangelistentryundocommand.h"

using CreateActionUndoCommand = CreateListEntryUndoCommand<SkinActionListKind>;
using DeleteActionUndoCommand = DeleteListEntryUndoCommand<SkinActionListKind>;
using RearrangeActionUndoCommand = RearrangeListEntryUndoCommand<SkinActionListKind>;
using CreateModifierUndoCommand = CreateListEntryUndoCommand<SkinModifierListKind>;
using DeleteModifierUndoCommand = DeleteListEntryUndoCommand<SkinModifierListKind>;
using ModifyModifierUndoCommand = ModifyListEntryUndoCommand<SkinModifierListKind>;
using RearrangeModifierUndoCommand = RearrangeListEntryUndoCommand<SkinModifierListKind>;

