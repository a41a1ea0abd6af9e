#pragma once
// AssignTagSymbolUndoCommand, one of the tag commands.
// Project-wide tag settings kept in the master node's user data: the colour
// and the symbol of a tag, the export title of an automatic tag and the list
// of muted automatic tags. Each redo and undo reads the whole map, changes
// one entry and writes the map back. None of them merges.

#include "hlvpanoramaproject.h"
#include <QUndoCommand>
#include <QWeakPointer>

class AssignTagSymbolUndoCommand : public QUndoCommand
{
public:
    // An empty symbol removes the tag's symbol entry.
    AssignTagSymbolUndoCommand(HlvPanoramaProjectSPtr project, const QString &tag, const QString &symbol,
                               const QString &color);
    ~AssignTagSymbolUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(const QString &symbol, const QString &color);

    QWeakPointer<HlvPanoramaProject> m_project;
    QString m_tag;
    QString m_newSymbol;
    QString m_oldSymbol;
    QString m_newColor;
    QString m_oldColor;
};
