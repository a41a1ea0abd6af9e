#include "modifyelementsundocommand.h"

#include "skinexternalizedcolor.h"
#include "skinexternalizedsubcolor.h"
#include "skinpropertyedit.h"

ModifyElementsUndoCommand::ModifyElementsUndoCommand(const QSharedPointer<SkinModel2> &model,
                                                     SkinElementSPtr modifiedElement,
                                                     SkinPropertyIds::PropertiesElements modifiedProperty,
                                                     SkinElementSPtr element, QUndoCommand *parent)
    : SkinUndoCommand(model, parent)
    , modifiedElement(modifiedElement)
    , modifiedProperty(modifiedProperty)
{
    if (element)
        elements.append(element);
    else if (model)
        elements = model->selectedElements;
    log("ModifyElementsUndoCommand::ModifyElementsUndoCommand") << " | Modified Property: " << int(modifiedProperty);
}

ModifyElementsUndoCommand::~ModifyElementsUndoCommand() = default;

void ModifyElementsUndoCommand::redo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    snapshots.clear();
    bool warnings = false;
    for (const SkinElementSPtr &e : std::as_const(elements)) {
        snapshots.append(SkinPropertyEdit::snapshotOf(*e));
        if (!modifiedElement)
            continue;
        if (modifiedProperty == SkinPropertyIds::ElementId)
            renameColorReferences(*document, e->id, modifiedElement->id);
        SkinPropertyEdit::apply(modifiedProperty, *modifiedElement, *e, *document);
        warnings = warnings || SkinPropertyEdit::affectsWarnings(modifiedProperty, *e);
    }
    if (warnings)
        document->refreshWithWarnings();
    else
        document->refresh();
    log("ModifyElementsUndoCommand::redo") << " | Modified Property: " << int(modifiedProperty);
}

void ModifyElementsUndoCommand::undo()
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document)
        return;
    for (qsizetype i = 0; i < elements.size() && i < snapshots.size(); ++i) {
        const SkinElementSPtr &e = elements[i];
        SkinPropertyEdit::restore(modifiedProperty, *snapshots[i], *e);
        if (modifiedProperty == SkinPropertyIds::ElementId && modifiedElement)
            renameColorReferences(*document, modifiedElement->id, e->id);
    }
    switch (modifiedProperty) {
    case SkinPropertyIds::ElementId:
    case SkinPropertyIds::MarkerNormalCloneId:
    case SkinPropertyIds::MarkerActiveCloneId:
    case SkinPropertyIds::MapMarkerCloneId:
    case SkinPropertyIds::VideoFileOrUrl:
    case SkinPropertyIds::VideoPosterFile:
    case SkinPropertyIds::PdfFile:
        document->refreshWithWarnings();
        break;
    default:
        document->refresh();
        break;
    }
    log("ModifyElementsUndoCommand::undo") << " | Modified Property: " << int(modifiedProperty);
}

int ModifyElementsUndoCommand::id() const
{
    return modifiedProperty;
}

bool ModifyElementsUndoCommand::mergeWith(const QUndoCommand *other)
{
    const auto *newer = dynamic_cast<const ModifyElementsUndoCommand *>(other);
    if (!newer || newer->modifiedProperty != modifiedProperty || newer->elements != elements)
        return false;
    if (!modifiedElement || !newer->modifiedElement)
        return false;
    return SkinPropertyEdit::absorb(modifiedProperty, *newer->modifiedElement, *modifiedElement);
}

void ModifyElementsUndoCommand::renameColorReferences(SkinModel2 &document, const QString &from, const QString &to)
{
    for (SkinExternalizedColor *color : std::as_const(document.externalizedColors)) {
        for (SkinExternalizedSubColor *sub : std::as_const(color->subColors)) {
            for (QString &id : sub->skinElements) {
                if (id == from)
                    id = to;
            }
        }
    }
}
