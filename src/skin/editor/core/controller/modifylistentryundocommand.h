#pragma once
// An entry of an element's list replaced in place by another.
// Entries are found by identity and held by shared pointer, so an entry out
// of its list lives on in its command. The kind (SkinActionListKind,
// SkinModifierListKind) names the list, the log lines and what a change
// recomputes.

#include "skinactionlistkind.h"
#include "skinmodifierlistkind.h"
#include "skinundocommand.h"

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

// Both kinds are instantiated once, in modifylistentryundocommand.cpp.
extern template class ModifyListEntryUndoCommand<SkinActionListKind>;
extern template class ModifyListEntryUndoCommand<SkinModifierListKind>;
