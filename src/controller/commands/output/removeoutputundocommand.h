#pragma once
// RemoveOutputUndoCommand, one of the output commands.
// Output list edits. The outputs are the item views of the master node's
// output view, each over one child element of "output"; these commands move
// whole item views (with their elements) in and out of the list instead of
// copying values. A command owns an item view while it is out of the list
// and deletes it with itself then.

#include "hlvpanoramaproject.h"
#include <QDomNode>
#include <QPointer>
#include <QDomDocument>
#include <QUndoCommand>
#include <QWeakPointer>

class HlvConfigPanoramaOutputItem;

class RemoveOutputUndoCommand : public QUndoCommand
{
public:
    RemoveOutputUndoCommand(HlvPanoramaProjectSPtr project, HlvConfigPanoramaOutputItem *item,
                            QUndoCommand *parent = nullptr);
    ~RemoveOutputUndoCommand() override;

    void undo() override;
    void redo() override;

private:
    QWeakPointer<HlvPanoramaProject> m_project;
    // The document of the views and elements this command may hold outside
    // the project: kept alive, so they stay valid when the project replaces
    // its whole document (a snapshot restored).
    QDomDocument m_document;
    QPointer<HlvConfigPanoramaOutputItem> m_item;
    QDomNode m_element;
    bool m_owned = false;
    int m_index = -1;
    QString m_filename;
    // The project file the removed output's names are relative to.
    QString m_takenUnder;
};
