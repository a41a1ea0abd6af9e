#include "modifyoutputundocommand.h"

#include "fhcommandlookup.h"
#include "fhundolog.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputitem.h"
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include "fhoutputcommandsupport.h"

using namespace FhOutputCommandSupport;

ModifyOutputUndoCommand::ModifyOutputUndoCommand(HlvPanoramaProjectSPtr project, HlvConfigPanoramaOutputItem *oldItem,
                                                 HlvConfigPanoramaOutputItem *newItem, int property,
                                                 QUndoCommand *parent)
    : QUndoCommand(parent),
      m_project(project), m_document(project ? project->document() : QDomDocument()),
      m_old(oldItem),
      m_new(newItem),
      m_property(property),
      m_filename(filenameOf(oldItem))
{
    if (HlvConfigPanoramaOutput *output = outputView(project))
        m_index = int(output->items().indexOf(oldItem));
    if (project)
        m_oldUnder = m_newUnder = project->fileName();
    FH_UNDO_LOG << " | Filename: " << m_filename << " | Modified Property: " << m_property;
}

ModifyOutputUndoCommand::~ModifyOutputUndoCommand()
{
    // Undone: the new view is out of the project; done: the replaced old one.
    delete (m_owned ? m_new : m_old).data();
}

bool ModifyOutputUndoCommand::swapIn(QPointer<HlvConfigPanoramaOutputItem> &in,
                                     QPointer<HlvConfigPanoramaOutputItem> &out, const QString &inUnder,
                                     QString &outUnder, const char *signature)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    HlvConfigPanoramaOutput *output = outputView(project);
    bool swapped = false;
    if (output && in && m_index >= 0 && m_index < output->items().size()) {
        QList<HlvConfigPanoramaOutputItem *> &items = output->items();
        HlvConfigPanoramaOutputItem *current = items.at(m_index);
        // A list built anew (a whole project restored) holds another view at
        // the index; it stands for this output when it is of the same kind.
        // Any other view there is left alone.
        bool found = current == out.data();
        if (!found && !out && current->node().nodeName() == in->node().nodeName()) {
            out = current;
            found = true;
        }
        // The view that comes in may belong to a document the project no
        // longer has: it comes in as a copy made in the project's document.
        if (found && in->node().ownerDocument() != output->node().ownerDocument()) {
            QDomNode copy = output->node().ownerDocument().importNode(in->node(), true);
            HlvConfigPanoramaOutputItem *fresh = HlvConfigPanoramaOutput::createItem(copy);
            found = fresh != nullptr;
            if (fresh) {
                delete in.data();
                in = fresh;
            }
        }
        if (found) {
            project->rebaseOutputNames(in, inUnder);
            outUnder = project->fileName();
            items[m_index] = in.data();
            if (isChildOf(out->node(), output->node()))
                output->node().replaceChild(in->node(), out->node());
            swapped = true;
        }
    }
    // Every view of the output swapped out (the web output panel too, not
    // only the Output dock) follows to the one that came in; once the event
    // that made the edit is done, since a panel may send a second edit of the
    // same keystroke, which a refresh in between would undo.
    if (swapped && out && project->activeOutput() == out.data()) {
        QPointer<HlvConfigPanoramaOutputItem> from = out;
        QPointer<HlvConfigPanoramaOutputItem> to = in;
        QPointer<HlvPanoramaProject> guard(project.data());
        QTimer::singleShot(0, project.data(), [guard, from, to]() {
            if (guard && to && guard->activeOutput() == from.data())
                guard->setActiveOutput(to.data(), false);
        });
    }
    if (changesSkins(m_property))
        project->emitOutputSkinsChanged();
    project->emitActiveOutputEdited();
    FH_UNDO_LOG_AS(signature) << " | Filename: " << m_filename << " | Modified Property: " << m_property;
    return swapped;
}

void ModifyOutputUndoCommand::redo()
{
    if (!m_project.toStrongRef())
        return;
    // The owned view changes only with a swap that happened.
    if (swapIn(m_new, m_old, m_newUnder, m_oldUnder, Q_FUNC_INFO))
        m_owned = false;
}

void ModifyOutputUndoCommand::undo()
{
    if (!m_project.toStrongRef())
        return;
    if (swapIn(m_old, m_new, m_oldUnder, m_newUnder, Q_FUNC_INFO))
        m_owned = true;
}

int ModifyOutputUndoCommand::id() const
{
    return m_property;
}

bool ModifyOutputUndoCommand::mergeWith(const QUndoCommand *other)
{
    auto *later = const_cast<ModifyOutputUndoCommand *>(dynamic_cast<const ModifyOutputUndoCommand *>(other));
    if (!later || later->m_index != m_index || !isMergingCode(m_property))
        return false;
    // The later redo put its new view into the project in place of ours,
    // which is out of the project now: ours goes, the later one is taken
    // over and the later command gives it up.
    if (m_new != later->m_new)
        delete m_new.data();
    m_new = later->m_new;
    m_newUnder = later->m_newUnder;
    later->m_new.clear();
    later->m_old.clear();
    later->m_owned = false;
    return true;
}
