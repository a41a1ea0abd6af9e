/*
 * Exchanges an element and a button in the tree, with a subclass supplying the button through
 * buildButton. Redo and undo run the same swap with the roles reversed, always under the parent
 * recorded at construction.
 */
#include "convertelementtobuttonundocommand.h"

#include <cstring>

SkinElementSPtr ConvertElementToButtonUndoCommand::sharedOf(const QSharedPointer<SkinModel2> &model, SkinElement *element)
{
    if (!element)
        return {};
    // The element's own pointer is tried first; the search through the model is the fallback.
    if (SkinElementSPtr self = element->selfPointer())
        return self;
    return model ? model->findElement(element) : SkinElementSPtr();
}

ConvertElementToButtonUndoCommand::ConvertElementToButtonUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                                     SkinElementSPtr source, QUndoCommand *parent,
                                                                     const char *className)
    : SkinUndoCommand(model, parent)
    , source(source)
    , parent(source ? source->parentElement() : SkinElementSPtr())
    , className(className)
{
    const QByteArray name = QByteArray(className) + "::" + className;
    log(name.constData()) << " | Element Id: " << (source ? source->id : QString());
}

void ConvertElementToButtonUndoCommand::writeLog(const char *operation) const
{
    const QByteArray name = QByteArray(className) + "::" + operation;
    log(name.constData()) << " | Element Id: " << (m_button ? m_button->id : QString());
}

void ConvertElementToButtonUndoCommand::swap(SkinModel2 &document, const SkinElementSPtr &from,
                                             const SkinElementSPtr &to)
{
    // Index, active state and selection are read before the tree changes, since `from` can no
    // longer be found in the parent once removed.
    const int index = parent ? int(parent->children.indexOf(from)) : -1;
    const bool wasActive = document.activeElement() == from;
    const qsizetype selected = document.selectedElements.indexOf(from);
    if (parent)
        parent->removeDescendant(from);
    to->setParent(parent, index);
    // The loop runs over a copy, so reparenting cannot disturb the iteration.
    const QList<SkinElementSPtr> children = from->children;
    for (const SkinElementSPtr &child : children)
        child->setParent(to, -1);
    // A copy made the new element's list before the move; it must hold the
    // children exactly once, in order.
    to->children = children;
    // Without this, the children would be listed under both elements.
    from->children.clear();
    // Overwriting the entry keeps the order of the selection.
    if (selected >= 0)
        document.selectedElements[selected] = to;
    if (wasActive)
        document.setActiveElement(to);
}

void ConvertElementToButtonUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !source)
        return;
    if (!m_button) {
        m_button = buildButton();
        // A failed build changes nothing and logs nothing; undo then returns early too, and a
        // later redo tries the build again.
        if (!m_button)
            return;
    }
    swap(*document, source, m_button);
    document->refresh();
    writeLog("redo");
}

void ConvertElementToButtonUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !source || !m_button)
        return;
    swap(*document, m_button, source);
    document->refresh();
    writeLog("undo");
}
