#pragma once
// A file entry taken out of its list, owned by the command while it is out;
// undo puts it back where it stood: the order of scripts and style sheets is
// the order the page loads them in.
// The file tables hand in the list they show; the command keeps that
// pointer. The kind (SkinExternalFileKind, SkinLocalFileKind) names the
// entry, the log lines and the fields written back.

#include "skinexternalfilekind.h"
#include "skinlocalfilekind.h"
#include "skinundocommand.h"

#include <QList>

template<class Kind>
class RemoveSkinFileUndoCommand : public SkinUndoCommand
{
public:
    using Entry = typename Kind::Entry;
    RemoveSkinFileUndoCommand(const QSharedPointer<SkinModel2> &model, QList<Entry *> *list, Entry *entry,
                              QUndoCommand *parent = nullptr);
    ~RemoveSkinFileUndoCommand() override;
    void undo() override;
    void redo() override;

private:
    void writeLog(const char *operation) const;
    QList<Entry *> *list;
    Entry *entry;
    int removedIndex = -1;
    bool owned = false;
};

// Both kinds are instantiated once, in removeskinfileundocommand.cpp.
extern template class RemoveSkinFileUndoCommand<SkinExternalFileKind>;
extern template class RemoveSkinFileUndoCommand<SkinLocalFileKind>;
