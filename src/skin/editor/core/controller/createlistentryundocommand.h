#pragma once
// An entry appended to an element's list; undo takes it out again.
// Entries are found by identity and held by shared pointer, so an entry out
// of its list lives on in its command. The kind (SkinActionListKind,
// SkinModifierListKind) names the list, the log lines and what a change
// recomputes.

#include "skinactionlistkind.h"
#include "skinmodifierlistkind.h"
#include "skinundocommand.h"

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

// Both kinds are instantiated once, in createlistentryundocommand.cpp.
extern template class CreateListEntryUndoCommand<SkinActionListKind>;
extern template class CreateListEntryUndoCommand<SkinModifierListKind>;
