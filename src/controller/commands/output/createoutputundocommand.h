#pragma once
// CreateOutputUndoCommand, one of the output commands.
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

class CreateOutputUndoCommand : public QUndoCommand
{
public:
    // The item view and the element it wraps, neither in the project yet.
    CreateOutputUndoCommand(HlvPanoramaProjectSPtr project, HlvConfigPanoramaOutputItem *item, QDomNode element,
                            QUndoCommand *parent = nullptr);
    ~CreateOutputUndoCommand() override;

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
    bool m_owned = true;
    QString m_filename;
};

// The rest of the family, for callers that include this header for all of it.
#include "removeoutputundocommand.h"
#include "modifyoutputundocommand.h"
