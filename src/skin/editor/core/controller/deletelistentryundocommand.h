#pragma once
// An entry taken out of an element's list; undo puts it back where it stood.
// Entries are found by identity and held by shared pointer, so an entry out
// of its list lives on in its command. The kind (SkinActionListKind,
// SkinModifierListKind) names the list, the log lines and what a change
// recomputes.

#include "skinactionlistkind.h"
#include "skinmodifierlistkind.h"
#include "skinundocommand.h"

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

// Both kinds are instantiated once, in deletelistentryundocommand.cpp.
extern template class DeleteListEntryUndoCommand<SkinActionListKind>;
extern template class DeleteListEntryUndoCommand<SkinModifierListKind>;
