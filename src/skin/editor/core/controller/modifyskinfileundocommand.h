#pragma once
// A file entry changed in place (the kind says which fields); the modified
// and old-value copies belong to the command.
// The file tables hand in the list they show; the command keeps that
// pointer. The kind (SkinExternalFileKind, SkinLocalFileKind) names the
// entry, the log lines and the fields written back.

#include "skinexternalfilekind.h"
#include "skinlocalfilekind.h"
#include "skinundocommand.h"

#include <QList>

template<class Kind>
class ModifySkinFileUndoCommand : public SkinUndoCommand
{
public:
    using Entry = typename Kind::Entry;
    ModifySkinFileUndoCommand(const QSharedPointer<SkinModel2> &model, QList<Entry *> *list, int index,
                              Entry *modified, QUndoCommand *parent = nullptr);
    ~ModifySkinFileUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    void writeLog(const char *operation) const;
    void apply(const Entry *from, const char *operation);
    QList<Entry *> *list;
    int index;
    Entry *modified;
    Entry *original = nullptr;
};

// Both kinds are instantiated once, in modifyskinfileundocommand.cpp.
extern template class ModifySkinFileUndoCommand<SkinExternalFileKind>;
extern template class ModifySkinFileUndoCommand<SkinLocalFileKind>;
