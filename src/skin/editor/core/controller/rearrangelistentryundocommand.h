#pragma once
// An entry moved inside an element's list; rearranging only refreshes, for both lists.
// Entries are found by identity and held by shared pointer, so an entry out
// of its list lives on in its command. The kind (SkinActionListKind,
// SkinModifierListKind) names the list, the log lines and what a change
// recomputes.

#include "skinactionlistkind.h"
#include "skinmodifierlistkind.h"
#include "skinundocommand.h"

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

// Both kinds are instantiated once, in rearrangelistentryundocommand.cpp.
extern template class RearrangeListEntryUndoCommand<SkinActionListKind>;
extern template class RearrangeListEntryUndoCommand<SkinModifierListKind>;
