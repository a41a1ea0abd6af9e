#pragma once
// An external file moved inside its list (the order the page loads scripts
// and style sheets in); the list pointer comes from the file table.

#include "skinundocommand.h"

#include <QList>

class SkinExternalFile;

class RearrangeExternalFileUndoCommand : public SkinUndoCommand
{
public:
    RearrangeExternalFileUndoCommand(const QSharedPointer<SkinModel2> &model, QList<SkinExternalFile *> *list,
                                     int oldIndex, int newIndex, QUndoCommand *parent = nullptr);
    void undo() override;
    void redo() override;

private:
    void writeLog(const char *operation) const;
    QList<SkinExternalFile *> *list;
    int oldIndex;
    int newIndex;
};
