#pragma once
// What the element entry list commands need of an element's modifiers: the
// list, an entry's type, what a change recomputes (a refresh), and the class
// names and labels the log lines carry.

#include "skinelementmodifier.h"
#include "skinmodel2.h"

struct SkinModifierListKind
{
    using Entry = SkinElementModifier;
    static QList<QSharedPointer<Entry>> &listOf(SkinElement &element) { return element.modifiers; }
    static int typeOf(const Entry &entry) { return entry.modifierType; }
    static void afterChange(SkinModel2 &document) { document.refresh(); }
    static constexpr const char *createCommand = "CreateModifierUndoCommand";
    static constexpr const char *deleteCommand = "DeleteModifierUndoCommand";
    static constexpr const char *modifyCommand = "ModifyModifierUndoCommand";
    static constexpr const char *rearrangeCommand = "RearrangeModifierUndoCommand";
    static constexpr const char *createTypeLabel = "| Type: ";
    static constexpr const char *deleteTypeLabel = " | Type: ";
    static constexpr const char *oldIndexLabel = " | Old Index: ";
};
