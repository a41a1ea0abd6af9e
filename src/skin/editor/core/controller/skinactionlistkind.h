#pragma once
// What the element entry list commands need of an element's actions: the
// list, an entry's type, what a change recomputes, and the class names and
// labels the log lines carry.

#include "skinelementaction.h"
#include "skinmodel2.h"

struct SkinActionListKind
{
    using Entry = SkinElementAction;
    static QList<QSharedPointer<Entry>> &listOf(SkinElement &element) { return element.actions; }
    static int typeOf(const Entry &entry) { return entry.actionType; }
    // Actions name targets, variables and filters: the element warnings follow.
    static void afterChange(SkinModel2 &document)
    {
        document.refreshWithWarnings();
    }
    static constexpr const char *createCommand = "CreateActionUndoCommand";
    static constexpr const char *deleteCommand = "DeleteActionUndoCommand";
    static constexpr const char *modifyCommand = "ModifyActionUndoCommand";
    static constexpr const char *rearrangeCommand = "RearrangeActionUndoCommand";
    static constexpr const char *createTypeLabel = " | Action Type: ";
    static constexpr const char *deleteTypeLabel = "| Action Type: ";
    static constexpr const char *oldIndexLabel = "| Old Index: ";
};
