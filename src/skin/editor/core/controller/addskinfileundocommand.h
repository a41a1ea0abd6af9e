#pragma once
// A file entry appended to its list; undo takes it out, and the command owns
// it while it is out.
// The file tables hand in the list they show; the command keeps that
// pointer. The kind (SkinExternalFileKind, SkinLocalFileKind) names the
// entry, the log lines and the fields written back.

#include "skinexternalfilekind.h"
#include "skinlocalfilekind.h"
#include "skinundocommand.h"

#include <QList>

template<class Kind>
class AddSkinFileUndoCommand : public SkinUndoCommand
{
public:
    using Entry = typename Kind::Entry;
    AddSkinFileUndoCommand(const QSharedPointer<SkinModel2> &model, QList<Entry *> *list, Entry *entry,
                           QUndoCommand *parent = nullptr);
    ~AddSkinFileUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    void writeLog(const char *operation) const;
    QList<Entry *> *list;
    Entry *entry;
    bool owned = false;
};

// Both kinds are instantiated once, in addskinfileundocommand.cpp.
extern template class AddSkinFileUndoCommand<SkinExternalFileKind>;
extern template class AddSkinFileUndoCommand<SkinLocalFileKind>;
