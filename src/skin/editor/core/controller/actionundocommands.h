#pragma once
// Undo commands for an element's action and modifier lists: create,
// modify (replace in place), rearrange and delete. Entries are found by
// identity; the commands hold them by shared pointer, so an entry out of
// its list lives on in its command. Action changes recompute the element
// warnings (targets, variables, filters); modifier changes and
// rearranging an action only refresh.
//
// One set of commands serves both lists; a kind names the list, the class
// names and labels the log lines carry, and what a change recomputes.

#include "skinelementaction.h"
#include "skinelementmodifier.h"
#include "skinundocommand.h"

struct SkinActionListKind
{
    using Entry = SkinElementAction;
    static QList<QSharedPointer<Entry>> &listOf(SkinElement &element) { return element.actions; }
    static int typeOf(const Entry &entry) { return entry.actionType; }
    static void afterChange(SkinModel2 &document);
    static constexpr const char *createCommand = "CreateActionUndoCommand";
    static constexpr const char *deleteCommand = "DeleteActionUndoCommand";
    static constexpr const char *modifyCommand = "ModifyActionUndoCommand";
    static constexpr const char *rearrangeCommand = "RearrangeActionUndoCommand";
    static constexpr const char *createTypeLabel = " | Action Type: ";
    static constexpr const char *deleteTypeLabel = "| Action Type: ";
    static constexpr const char *oldIndexLabel = "| Old Index: ";
};

struct SkinModifierListKind
{
    using Entry = SkinElementModifier;
    static QList<QSharedPointer<Entry>> &listOf(SkinElement &element) { return element.modifiers; }
    static int typeOf(const Entry &entry) { return entry.modifierType; }
    static void afterChange(SkinModel2 &document);
    static constexpr const char *createCommand = "CreateModifierUndoCommand";
    static constexpr const char *deleteCommand = "DeleteModifierUndoCommand";
    static constexpr const char *modifyCommand = "ModifyModifierUndoCommand";
    static constexpr const char *rearrangeCommand = "RearrangeModifierUndoCommand";
    static constexpr const char *createTypeLabel = "| Type: ";
    static constexpr const char *deleteTypeLabel = " | Type: ";
    static constexpr const char *oldIndexLabel = " | Old Index: ";
};

template<class Kind>
class CreateListEntryUndoCommand : public SkinUndoCommand
{
public:
    using EntrySPtr = QSharedPointer<typename Kind::Entry>;
    CreateListEntryUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element, EntrySPtr entry,
                               QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    void writeLog(const char *operation) const;
    SkinElementSPtr element;
    EntrySPtr entry;
};

template<class Kind>
class DeleteListEntryUndoCommand : public SkinUndoCommand
{
public:
    using EntrySPtr = QSharedPointer<typename Kind::Entry>;
    DeleteListEntryUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element, EntrySPtr entry,
                               QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    void writeLog(const char *operation) const;
    SkinElementSPtr element;
    EntrySPtr entry;
    int removedIndex = -1;
};

template<class Kind>
class ModifyListEntryUndoCommand : public SkinUndoCommand
{
public:
    using EntrySPtr = QSharedPointer<typename Kind::Entry>;
    ModifyListEntryUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element, EntrySPtr modified,
                               EntrySPtr original, QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    void writeLog(const char *operation) const;
    SkinElementSPtr element;
    EntrySPtr modifiedEntry;
    EntrySPtr replacedEntry;
};

// Rearranging only refreshes, for both lists.
template<class Kind>
class RearrangeListEntryUndoCommand : public SkinUndoCommand
{
public:
    using EntrySPtr = QSharedPointer<typename Kind::Entry>;
    // `newIndex` counts in the list before the move (its size: after the last).
    RearrangeListEntryUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element, EntrySPtr entry,
                                  int newIndex, QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    void writeLog(const char *operation) const;
    SkinElementSPtr element;
    EntrySPtr entry;
    int oldIndex = -1;
    int newIndex = 0;
    int insertIndex = 0;
};

// Both kinds are instantiated once, in actionundocommands.cpp.
extern template class CreateListEntryUndoCommand<SkinActionListKind>;
extern template class DeleteListEntryUndoCommand<SkinActionListKind>;
extern template class ModifyListEntryUndoCommand<SkinActionListKind>;
extern template class RearrangeListEntryUndoCommand<SkinActionListKind>;
extern template class CreateListEntryUndoCommand<SkinModifierListKind>;
extern template class DeleteListEntryUndoCommand<SkinModifierListKind>;
extern template class ModifyListEntryUndoCommand<SkinModifierListKind>;
extern template class RearrangeListEntryUndoCommand<SkinModifierListKind>;

using CreateActionUndoCommand = CreateListEntryUndoCommand<SkinActionListKind>;
using DeleteActionUndoCommand = DeleteListEntryUndoCommand<SkinActionListKind>;
using RearrangeActionUndoCommand = RearrangeListEntryUndoCommand<SkinActionListKind>;
using CreateModifierUndoCommand = CreateListEntryUndoCommand<SkinModifierListKind>;
using DeleteModifierUndoCommand = DeleteListEntryUndoCommand<SkinModifierListKind>;
using ModifyModifierUndoCommand = ModifyListEntryUndoCommand<SkinModifierListKind>;
using RearrangeModifierUndoCommand = RearrangeListEntryUndoCommand<SkinModifierListKind>;

class ModifyActionUndoCommand : public ModifyListEntryUndoCommand<SkinActionListKind>
{
public:
    // `originalActionIndex` names the action replaced, in the list as it is now.
    ModifyActionUndoCommand(const QSharedPointer<SkinModel2> &model, SkinElementSPtr element,
                            SkinElementActionSPtr modifiedAction, int originalActionIndex,
                            QUndoCommand *parent = nullptr)
        : ModifyListEntryUndoCommand(model, element, modifiedAction,
                                     element ? element->actions.value(originalActionIndex) : SkinElementActionSPtr(),
                                     parent)
    {
    }
};
