#include "skinclipboard.h"

#include "fhskincontroller.h"

#include "actionundocommands.h"
#include "createelementundocommand.h"
#include "createvariableundocommand.h"
#include "deleteelementundocommand.h"
#include "deletevariableundocommand.h"
#include "fhasker.h"
#include "fhconfignode.h"
#include "fhxmlreading.h"
#include "fhxmlwriting.h"
#include "hlvconfigskin.h"
#include "hlvconfigskinelement.h"
#include "hlvconfigskinvariable.h"
#include "modifyelementsundocommand.h"
#include "pasteelementundocommand.h"
#include "skineditorhost.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementrectangle.h"
#include "skinelementtext.h"
#include "skinmodel2.h"
#include "skinvariable.h"
#include "skintreewalk.h"
#include "skinundomacro.h"

#include <QClipboard>
#include <QDomDocument>
#include <QGuiApplication>
#include <QMimeData>

namespace {

const int actionSetVariableValue = 62;
const int triggerVariable = 18;
const int indentation = 2;

// Console runs have no clipboard.
QClipboard *systemClipboard()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

void appendOnce(QStringList &names, const QString &name)
{
    if (!names.contains(name))
        names.append(name);
}

} // namespace

// An element a copy takes, with the place the clipboard text states for
// it; once the copy is made, a copy of the element in the copy's own skin.
struct CopiedElement {
    SkinElementSPtr element;
    double x = 0;
    double y = 0;
    double xrel = 0;
    double yrel = 0;
    bool relative = false;
};

namespace {

// The clipboard document of copied elements: a "skin" root with an entry
// per element (its place stated as the paste reads it), then the
// variables of `variables`' root.
QDomDocument writeCopy(const QList<CopiedElement> &elements, const QDomDocument &variables)
{
    QDomDocument xml;
    QDomElement root = xml.createElement(QStringLiteral("skin"));
    xml.appendChild(root);
    {
        HlvConfigSkinElement view(root);
        for (const CopiedElement &copied : elements) {
            HlvConfigSkinElement *node = view.addElement();
            int counter = 0;
            copied.element->save(node, nullptr, counter);
            node->setDouble("x", copied.x);
            node->setDouble("y", copied.y);
            node->setDouble("xrel", copied.xrel);
            node->setDouble("yrel", copied.yrel);
            node->setVariant("userelpos", copied.relative);
        }
    }
    const QDomElement stated = variables.documentElement();
    for (QDomElement v = stated.firstChildElement(); !v.isNull(); v = v.nextSiblingElement())
        root.appendChild(xml.importNode(v, true));
    return xml;
}

} // namespace

// What a copy in this process put on the clipboard: its document, and the
// text other programs (and pastes that do not recognise it) read, printed
// when first asked for. A copy of thousands of elements is tens of
// megabytes of text that a paste back into an editor of this process never
// needs. A copy of elements keeps copies of them instead of a document
// (building thousands of nodes is most of a copy's time); the document is
// written from them, as the copy would have written it, when first asked
// for, and a paste into a skin of the copy's version copies them again.
// Once made, a copy is only read.
class CopiedDocument
{
public:
    explicit CopiedDocument(QDomDocument xml)
        : m_xml(std::move(xml))
        , m_written(true)
    {
    }
    // `variables`: a "skin" root holding the variables the elements use.
    CopiedDocument(SkinSPtr holder, QList<CopiedElement> elements, QDomDocument variables)
        : m_holder(std::move(holder))
        , m_elements(std::move(elements))
        , m_variables(std::move(variables))
    {
    }
    const QDomDocument &xml() const
    {
        if (!m_written) {
            m_xml = writeCopy(m_elements, m_variables);
            m_written = true;
        }
        return m_xml;
    }
    // The same text the copy used to put on the clipboard at once.
    const QString &text() const
    {
        if (!m_printed) {
            m_text = FhXmlWriting::toString(xml(), indentation);
            m_printed = true;
        }
        return m_text;
    }
    bool printed() const { return m_printed; }
    // What its document offers, known without writing or printing it.
    SkinClipboardOffer offer() const
    {
        SkinClipboardOffer offer;
        if (m_holder) {
            offer.root = QStringLiteral("skin");
            qsizetype nodes = m_elements.size();
            for (QDomElement v = m_variables.documentElement().firstChildElement(); !v.isNull() && nodes < 2;
                 v = v.nextSiblingElement())
                ++nodes;
            offer.single = nodes == 1;
        } else {
            const QDomElement root = xml().documentElement();
            offer.root = root.tagName();
            offer.single = root.childNodes().count() == 1;
        }
        return offer;
    }

    // The copied elements, empty for documents of other content.
    const QList<CopiedElement> &elements() const { return m_elements; }
    int version() const { return m_holder ? m_holder->version : -1; }
    QDomElement variablesRoot() const { return m_variables.documentElement(); }

private:
    SkinSPtr m_holder;
    QList<CopiedElement> m_elements;
    QDomDocument m_variables;
    mutable QDomDocument m_xml;
    mutable bool m_written = false;
    mutable QString m_text;
    mutable bool m_printed = false;
};

namespace {

// The clipboard's content after a copy: plain text, printed from the
// document when a reader asks for it.
class CopiedMimeData : public QMimeData
{
public:
    explicit CopiedMimeData(QSharedPointer<const CopiedDocument> copied)
        : m_copied(std::move(copied))
    {
    }
    const QSharedPointer<const CopiedDocument> &copied() const { return m_copied; }
    QStringList formats() const override { return {plainText()}; }
    bool hasFormat(const QString &mimeType) const override { return mimeType == plainText(); }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override
    {
        if (mimeType != plainText())
            return QVariant();
        if (type.id() == QMetaType::QByteArray)
            return m_copied->text().toUtf8();
        return m_copied->text();
    }

private:
    static QString plainText() { return QStringLiteral("text/plain"); }
    QSharedPointer<const CopiedDocument> m_copied;
};

// The last copy of this process: a paste finds it in the clipboard's
// content, or, where the platform hands back another object, by its text
// once that was printed.
QSharedPointer<const CopiedDocument> &lastCopied()
{
    static QSharedPointer<const CopiedDocument> copied;
    return copied;
}

// Text from elsewhere, read by the one XML reader as far as a menu needs.
SkinClipboardOffer offerOfText(const QString &text)
{
    const FhXmlOffer read = FhXmlReading::offerOfText(text);
    SkinClipboardOffer offer;
    offer.root = read.root;
    offer.single = read.single;
    offer.foreignText = text;
    return offer;
}

// Holds the document's refresh for its scope.
class RefreshHold
{
public:
    explicit RefreshHold(SkinModel2 &document)
        : m_document(document)
    {
        m_document.holdRefresh();
    }
    ~RefreshHold() { m_document.releaseRefresh(); }
    RefreshHold(const RefreshHold &) = delete;
    RefreshHold &operator=(const RefreshHold &) = delete;

private:
    SkinModel2 &m_document;
};

QDomElement newChild(QDomDocument &xml, QDomElement &parent, const QString &tag)
{
    QDomElement child = xml.createElement(tag);
    parent.appendChild(child);
    return child;
}

QList<QDomElement> childrenNamed(const QDomElement &parent, const QString &tag)
{
    QList<QDomElement> found;
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        found.append(e);
    return found;
}

int childElementCount(const QDomElement &parent)
{
    int count = 0;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        ++count;
    return count;
}

// The elements a copy takes, each with the place the paste reads.
QList<CopiedElement> placesOf(const SkinModel2 &document, const QList<SkinElementSPtr> &elements)
{
    QList<CopiedElement> places;
    places.reserve(elements.size());
    for (const SkinElementSPtr &e : elements) {
        CopiedElement entry;
        entry.element = e;
        entry.x = double(e->pixelX());
        entry.y = double(e->pixelY());
        entry.xrel = e->rawX();
        entry.yrel = e->rawY();
        entry.relative = e->parentElement() != document.root;
        places.append(entry);
    }
    return places;
}

// Copies of the copied elements, in a skin of their own that stands in for
// the document (its size and version, a root as their parent); null when
// some element cannot be copied as it is.
QSharedPointer<const CopiedDocument> snapshotOf(const SkinModel2 &document, QList<CopiedElement> places,
                                                QDomDocument variables)
{
    const auto holder = SkinSPtr::create(QSharedPointer<QObject>());
    holder->selfRef = holder;
    holder->reset();
    holder->width = document.width;
    holder->height = document.height;
    holder->version = document.version;
    for (CopiedElement &entry : places) {
        const SkinElementSPtr copy = entry.element->clone(holder, SkinElement::CloneMode::Exact);
        if (!copy)
            return {};
        copy->parent = holder->root;
        holder->root->children.append(copy);
        entry.element = copy;
    }
    return QSharedPointer<const CopiedDocument>::create(holder, std::move(places), std::move(variables));
}

// The variables a "skin" clipboard document carries.
QList<SkinVariable *> variablesIn(const QDomElement &root)
{
    QList<SkinVariable *> variables;
    for (const QDomElement &node : childrenNamed(root, QStringLiteral("variable"))) {
        HlvConfigSkinVariable view(node);
        auto *v = new SkinVariable;
        v->load(&view);
        variables.append(v);
    }
    return variables;
}

// A number as the clipboard text gives it back.
float asStated(double value)
{
    return float(FhConfigNode::decodeDouble(FhConfigNode::encodeDouble(value), 0));
}

} // namespace

SkinClipboardOffer SkinClipboard::offer()
{
    const QClipboard *clipboard = systemClipboard();
    if (!clipboard)
        return {};
    if (const auto *data = dynamic_cast<const CopiedMimeData *>(clipboard->mimeData()))
        return data->copied()->offer();
    const QString text = clipboard->text();
    if (text.isEmpty())
        return {};
    // Where the platform hands back another object: the last copy's text,
    // when it was printed, is known by comparison.
    const QSharedPointer<const CopiedDocument> &last = lastCopied();
    if (last && last->printed() && text == last->text())
        return last->offer();
    return offerOfText(text);
}

QUndoStack *SkinClipboard::undoStack() const
{
    return m_controller.undoStack();
}

QStringList SkinClipboard::variablesUsedBySelection() const
{
    const QSharedPointer<SkinModel2> document = m_controller.document();
    QStringList names;
    if (!document)
        return names;
    SkinTreeWalk::breadthFirstBelow(document->root, [&](const SkinElementSPtr &e) {
        if (!document->isSelected(e) && !document->isAncestorSelected(e))
            return;
        for (const SkinElementActionSPtr &a : std::as_const(e->actions)) {
            if (a->actionType == actionSetVariableValue)
                appendOnce(names, a->actionTarget);
            for (const SkinElementLogicExpressionSPtr &expression : std::as_const(a->filterExpressions)) {
                for (const SkinElementLogicConditionSPtr &c : std::as_const(expression->conditions)) {
                    if (!c->variableName.isEmpty())
                        appendOnce(names, c->variableName);
                }
            }
        }
        for (const SkinElementLogicBlockSPtr &lb : std::as_const(e->logicBlocks)) {
            for (const SkinElementLogicExpressionSPtr &expression : std::as_const(lb->expressions)) {
                for (const SkinElementLogicConditionSPtr &c : std::as_const(expression->conditions)) {
                    if (c->logicTrigger == triggerVariable)
                        appendOnce(names, c->variableName);
                }
            }
        }
    });
    // A variable computed from others brings them along, to any depth.
    for (bool grew = true; grew;) {
        grew = false;
        const QStringList pass = names;
        for (const QString &name : pass) {
            const SkinVariable *v = document->findVariable(name);
            if (!v || !v->logicBlock)
                continue;
            for (const SkinElementLogicExpressionSPtr &expression : std::as_const(v->logicBlock->expressions)) {
                for (const SkinElementLogicConditionSPtr &c : std::as_const(expression->conditions)) {
                    if (c->logicTrigger == triggerVariable && !c->variableName.isEmpty()
                        && !names.contains(c->variableName)) {
                        names.append(c->variableName);
                        grew = true;
                    }
                }
            }
        }
    }
    return names;
}

void SkinClipboard::cutCopy(bool cut)
{
    const QSharedPointer<SkinModel2> document = m_controller.document();
    if (!document || !undoStack())
        return;
    SkinPropertySelection *panel = m_controller.dialog() ? m_controller.dialog()->propertySelection() : nullptr;
    const QList<SkinElementActionSPtr> actions = panel ? panel->selectedActions() : QList<SkinElementActionSPtr>();
    const QList<SkinElementModifierSPtr> modifiers =
        panel ? panel->selectedModifiers() : QList<SkinElementModifierSPtr>();
    const QList<SkinVariable *> variables = panel ? panel->selectedVariables() : QList<SkinVariable *>();
    const SkinElementSPtr active = document->activeElement();

    QString rootTag;
    if (!actions.isEmpty())
        rootTag = QStringLiteral("actions");
    else if (!modifiers.isEmpty())
        rootTag = QStringLiteral("modifiers");
    else if (!variables.isEmpty() && document->selectedElements.isEmpty())
        rootTag = QStringLiteral("variables");
    else
        rootTag = QStringLiteral("skin");
    QDomDocument xml;
    QDomElement root = xml.createElement(rootTag);
    xml.appendChild(root);
    QSharedPointer<const CopiedDocument> snapshot;

    if (rootTag == QLatin1String("actions")) {
        HlvConfigSkinElement view(root);
        for (const SkinElementActionSPtr &a : actions)
            a->save(view.addAction());
        if (cut && active) {
            const SkinUndoMacro macro(undoStack(), actions.size() == 1 ? tr("Cut Action") : tr("Cut Actions"));
            for (const SkinElementActionSPtr &a : actions)
                undoStack()->push(new DeleteActionUndoCommand(document, active, a));
        }
    } else if (rootTag == QLatin1String("modifiers")) {
        HlvConfigSkinElement view(root);
        for (const SkinElementModifierSPtr &m : modifiers)
            m->save(view.addModifier());
        if (cut && active) {
            const SkinUndoMacro macro(undoStack(), modifiers.size() == 1 ? tr("Cut Modifier") : tr("Cut Modifiers"));
            for (const SkinElementModifierSPtr &m : modifiers)
                undoStack()->push(new DeleteModifierUndoCommand(document, active, m));
        }
    } else if (rootTag == QLatin1String("variables")) {
        for (SkinVariable *v : variables) {
            HlvConfigSkinVariable view(newChild(xml, root, QStringLiteral("variable")));
            v->save(&view);
        }
        if (cut) {
            const SkinUndoMacro macro(undoStack(), variables.size() == 1 ? tr("Cut Variable") : tr("Cut Variables"));
            for (SkinVariable *v : variables)
                undoStack()->push(new DeleteVariableUndoCommand(document, v));
        }
    } else {
        document->root->setMarkedRecursive(false);
        QList<SkinElementSPtr> copied;
        for (const SkinElementSPtr &e : std::as_const(document->selectedElements)) {
            // An element inside a copied one travels in its ancestor's entry.
            if (!document->isAncestorSelected(e))
                copied.append(e);
        }
        const QStringList used = variablesUsedBySelection();
        QDomDocument variablesXml;
        QDomElement variablesRoot = variablesXml.createElement(rootTag);
        variablesXml.appendChild(variablesRoot);
        for (const SkinVariable *v : std::as_const(document->variables)) {
            if (!used.contains(v->name))
                continue;
            HlvConfigSkinVariable view(newChild(variablesXml, variablesRoot, QStringLiteral("variable")));
            v->save(&view);
        }
        const QList<CopiedElement> places = placesOf(*document, copied);
        snapshot = snapshotOf(*document, places, variablesXml);
        // Elements that cannot be copied as they are: the document now.
        if (!snapshot)
            xml = writeCopy(places, variablesXml);
        if (cut) {
            if (!copied.isEmpty()) {
                auto *command = new DeleteElementUndoCommand(document, copied);
                command->setText(copied.size() > 1 ? tr("Cut Elements")
                                                   : tr("Cut Element \"%1\"").arg(copied.first()->id));
                undoStack()->push(command);
            }
            document->deselectAll();
        }
    }
    if (QClipboard *clipboard = systemClipboard()) {
        const QSharedPointer<const CopiedDocument> copied =
            snapshot ? snapshot : QSharedPointer<const CopiedDocument>::create(xml);
        lastCopied() = copied;
        clipboard->setMimeData(new CopiedMimeData(copied));
    }
}

void SkinClipboard::paste(bool keepSelection)
{
    const QSharedPointer<SkinModel2> document = m_controller.document();
    QClipboard *clipboard = systemClipboard();
    if (!document || !undoStack() || !clipboard)
        return;
    SkinElementSPtr target = document->activeElement() ? document->activeElement() : document->root;
    const QImage image = clipboard->image();
    if (!image.isNull()) {
        m_controller.slotAddDragDropImage(target, image, 0, 0, QString());
        return;
    }
    QDomDocument xml;
    QSharedPointer<const CopiedDocument> own;
    if (const auto *data = dynamic_cast<const CopiedMimeData *>(clipboard->mimeData())) {
        own = data->copied();
    } else {
        const QString text = clipboard->text();
        if (text.isEmpty())
            return;
        const QSharedPointer<const CopiedDocument> &last = lastCopied();
        if (last && last->printed() && text == last->text())
            own = last;
        else if (FhXmlReadError error; !FhXmlReading::parse(xml, text, &error)) {
            // Text that is no XML is pasted as a text element; a document
            // refused for its shape (nested past any skin, declaring
            // entities) is XML meant as elements and pastes nothing.
            if (error.namesLine)
                FhAsker::warning(tr("Paste"),
                                 tr("The clipboard was not pasted: %1").arg(FhXmlReading::errorLine(error)));
            else
                pasteText(document, text, target, keepSelection);
            return;
        }
    }
    if (own) {
        // Elements copied in this process go into a skin of their version
        // as copies; anything else is read from the copy's document.
        if (!own->elements().isEmpty() && own->version() == document->version
            && pasteCopies(document, *own, target, keepSelection))
            return;
        xml = own->xml();
    }
    const QDomElement root = xml.documentElement();
    const QString tag = root.tagName();
    const bool anySelected = !document->selectedElements.isEmpty();
    if (tag == QLatin1String("actions") && anySelected)
        pasteActions(document, root);
    else if (tag == QLatin1String("modifiers") && anySelected)
        pasteModifiers(document, root);
    else if (tag == QLatin1String("variables"))
        pasteVariables(document, root);
    else if (tag == QLatin1String("skin"))
        pasteElements(document, root, target, keepSelection);
    else if (tag == QLatin1String("logicblock") && document->activeElement())
        pasteActionFilter(document, root);
}

void SkinClipboard::pasteElements(const QSharedPointer<SkinModel2> &document, const QDomElement &root,
                                     SkinElementSPtr target, bool keepSelection)
{
    target = pasteTarget(document, target, keepSelection);
    // In document order: appended so, the copies stack as the originals did.
    QList<PastedElement> pasted;
    {
        HlvConfigSkinElement view(root);
        for (HlvConfigSkinElement *node : view.elements()) {
            const SkinElementSPtr e = target->fromXml(node, nullptr);
            if (!e)
                continue;
            e->setCanvasX(float(node->getDouble("x", 0)));
            e->setCanvasY(float(node->getDouble("y", 0)));
            PastedElement entry;
            entry.element = e;
            entry.xrel = float(node->getDouble("xrel", 0));
            entry.yrel = float(node->getDouble("yrel", 0));
            entry.relative = node->getString("userelpos") == QLatin1String("true");
            // The paste command adds it; fromXml appended it last.
            if (target->lastChild() == e)
                target->detachLastChild();
            else
                target->removeDescendant(e);
            pasted.append(entry);
        }
    }
    pasteRead(document, pasted, variablesIn(root), target);
}

bool SkinClipboard::pasteCopies(const QSharedPointer<SkinModel2> &document, const CopiedDocument &copied,
                                SkinElementSPtr target, bool keepSelection)
{
    // Copied as reading their document would give them, before anything
    // changes, so that a copy that cannot be made leaves the XML road open.
    QList<SkinElementSPtr> copies;
    copies.reserve(copied.elements().size());
    for (const CopiedElement &entry : copied.elements()) {
        const SkinElementSPtr copy = entry.element->clone(document, SkinElement::CloneMode::AsRead);
        if (!copy)
            return false;
        copies.append(copy);
    }
    target = pasteTarget(document, target, keepSelection);
    // In document order: appended so, the copies stack as the originals did.
    QList<PastedElement> pasted;
    for (qsizetype i = 0; i < copies.size(); ++i) {
        const CopiedElement &entry = copied.elements().at(i);
        const SkinElementSPtr &e = copies.at(i);
        // Placed under the target, as the reader places what it appends.
        e->parent = target;
        target->children.append(e);
        e->setCanvasX(asStated(entry.x));
        e->setCanvasY(asStated(entry.y));
        target->detachLastChild();
        PastedElement pastedEntry;
        pastedEntry.element = e;
        pastedEntry.xrel = asStated(entry.xrel);
        pastedEntry.yrel = asStated(entry.yrel);
        pastedEntry.relative = entry.relative;
        pasted.append(pastedEntry);
    }
    pasteRead(document, pasted, variablesIn(copied.variablesRoot()), target);
    return true;
}

SkinElementSPtr SkinClipboard::pasteTarget(const QSharedPointer<SkinModel2> &document, SkinElementSPtr target,
                                           bool keepSelection)
{
    if (!keepSelection) {
        emit m_controller.signalDeselect();
        target = document->root;
    }
    document->selectedElements.clear();
    if (target != document->root)
        document->selectedElements.append(target);
    return target;
}

void SkinClipboard::pasteRead(const QSharedPointer<SkinModel2> &document, const QList<PastedElement> &pasted,
                              const QList<SkinVariable *> &variables, const SkinElementSPtr &target)
{
    if (pasted.isEmpty()) {
        qDeleteAll(variables);
        return;
    }
    {
        const SkinUndoMacro macro(undoStack(), pasted.size() == 1
                                                   ? tr("Paste Element \"%1\"").arg(pasted.first().element->id)
                                                   : tr("Paste Elements"));
        // The elements and the variables they bring are checked together,
        // once, before the macro closes.
        const RefreshHold hold(*document);
        QList<SkinElementSPtr> elements;
        elements.reserve(pasted.size());
        for (const PastedElement &entry : std::as_const(pasted))
            elements.append(entry.element);
        auto *command = new PasteElementUndoCommand(document, elements, target);
        command->setText(pasted.size() == 1 ? tr("Paste Element \"%1\"").arg(pasted.first().element->id)
                                            : tr("Paste Elements"));
        undoStack()->push(command);
        // Inside a parent an element keeps its place relative to it.
        for (const PastedElement &entry : std::as_const(pasted)) {
            if (target != document->root && entry.relative) {
                entry.element->setRawX(entry.xrel);
                entry.element->setRawY(entry.yrel);
            }
        }
        for (SkinVariable *v : std::as_const(variables)) {
            // The target skin's own definition wins over the clipboard's.
            if (document->findVariable(v->name)) {
                delete v;
                continue;
            }
            auto *command = new CreateVariableUndoCommand(document, v);
            command->setText(tr("Create Variable"));
            undoStack()->push(command);
        }
    }
    document->removeFromSelection(target);
    // The topmost of the copies is the one shown in the properties.
    document->setActiveElement(pasted.last().element);
}

void SkinClipboard::pasteActions(const QSharedPointer<SkinModel2> &document, const QDomElement &root)
{
    QList<SkinElementActionSPtr> read;
    {
        HlvConfigSkinElement view(root);
        for (HlvConfigSkinElementAction *node : view.actions()) {
            auto a = SkinElementActionSPtr::create(SkinElementSPtr());
            a->load(node);
            read.append(a);
        }
    }
    const QList<SkinElementSPtr> selection = document->selectedElements;
    const SkinUndoMacro macro(undoStack(), childElementCount(root) > 1 ? tr("Paste Actions") : QString());
    for (const SkinElementActionSPtr &a : std::as_const(read)) {
        for (const SkinElementSPtr &e : selection) {
            auto copy = SkinElementActionSPtr::create(*a);
            copy->element = e;
            for (const SkinElementLogicExpressionSPtr &expression : std::as_const(copy->filterExpressions))
                expression->element = e;
            auto *command = new CreateActionUndoCommand(document, e, copy);
            command->setText(tr("Paste Action"));
            undoStack()->push(command);
        }
    }
}

void SkinClipboard::pasteModifiers(const QSharedPointer<SkinModel2> &document, const QDomElement &root)
{
    QList<SkinElementModifierSPtr> read;
    {
        HlvConfigSkinElement view(root);
        for (HlvConfigSkinElementModifier *node : view.modifiers()) {
            auto m = SkinElementModifierSPtr::create(SkinElementSPtr());
            m->load(node);
            read.append(m);
        }
    }
    const QList<SkinElementSPtr> selection = document->selectedElements;
    const SkinUndoMacro macro(undoStack(), childElementCount(root) > 1 ? tr("Paste Modifiers") : QString());
    for (const SkinElementModifierSPtr &m : std::as_const(read)) {
        for (const SkinElementSPtr &e : selection) {
            auto copy = SkinElementModifierSPtr::create(e);
            copy->modifierType = m->modifierType;
            copy->modifierSource = m->modifierSource;
            copy->offset = m->offset;
            copy->factor = m->factor;
            auto *command = new CreateModifierUndoCommand(document, e, copy);
            command->setText(tr("Paste Modifier"));
            undoStack()->push(command);
        }
    }
}

void SkinClipboard::pasteVariables(const QSharedPointer<SkinModel2> &document, const QDomElement &root)
{
    QList<SkinVariable *> read = variablesIn(root);
    const SkinUndoMacro macro(undoStack(), childElementCount(root) > 1 ? tr("Paste Variables") : QString());
    for (SkinVariable *v : std::as_const(read)) {
        const QString base = v->name;
        for (int n = 1; document->findVariable(v->name); ++n)
            v->name = QStringLiteral("%1_%2").arg(base).arg(n);
        auto *command = new CreateVariableUndoCommand(document, v);
        command->setText(tr("Paste Variable"));
        undoStack()->push(command);
    }
}

void SkinClipboard::pasteActionFilter(const QSharedPointer<SkinModel2> &document, const QDomElement &root)
{
    SkinPropertySelection *panel = m_controller.dialog() ? m_controller.dialog()->propertySelection() : nullptr;
    const SkinElementSPtr active = document->activeElement();
    const QList<SkinElementActionSPtr> actions = panel ? panel->selectedActions() : QList<SkinElementActionSPtr>();
    if (actions.isEmpty() || !active)
        return;
    HlvConfigSkinElementLogic view(root);
    m_controller.slotBeginUndoMacro(tr("Paste Action Filter"));
    for (const SkinElementActionSPtr &a : actions) {
        // A copy of its own, filter included: the live action changes only
        // through the command.
        auto copy = SkinElementActionSPtr::create(*a);
        for (HlvConfigSkinElementLogicExpression *expressionNode : view.expressions()) {
            auto expression = SkinElementLogicExpressionSPtr::create(&copy->filterExpressions, active);
            for (HlvConfigSkinElementLogicCondition *conditionNode : expressionNode->conditions()) {
                auto condition = SkinElementLogicConditionSPtr::create(expression);
                condition->load(conditionNode);
                expression->appendCondition(condition);
            }
            copy->filterExpressions.append(expression);
        }
        m_controller.slotModifyAction(active, copy, int(active->actions.indexOf(a)));
    }
    m_controller.slotEndUndoMacro();
}

void SkinClipboard::pasteText(const QSharedPointer<SkinModel2> &document, const QString &text,
                                 SkinElementSPtr target, bool keepSelection)
{
    if (!keepSelection) {
        emit m_controller.signalDeselect();
        target = document->root;
    }
    const QSharedPointer<SkinElementText> carrier(new SkinElementText(document));
    carrier->text = text;
    carrier->setCanvasX(target->pixelX());
    carrier->setCanvasY(target->pixelY());
    const SkinUndoMacro macro(undoStack(), tr("Create Text Element via Paste"));
    // The target is named: without a window nobody clears the active
    // element, which would otherwise receive the text.
    auto *command = new CreateElementUndoCommand(document, SkinEditorTools::ToolText, carrier->pixelX(),
                                                 carrier->pixelY(), 0, 0, target);
    undoStack()->push(command);
    if (const SkinElementSPtr created = command->createdElement())
        undoStack()->push(new ModifyElementsUndoCommand(document, carrier, SkinPropertyIds::Text, created));
}

void SkinClipboard::pasteElement(SkinElementSPtr element, SkinElementSPtr parent, const QString &text)
{
    const QSharedPointer<SkinModel2> document = m_controller.document();
    if (!document || !undoStack() || !element)
        return;
    auto *command = new PasteElementUndoCommand(document, element, parent);
    command->setText(text);
    undoStack()->push(command);
}

void SkinClipboard::pasteElements(const QList<SkinElementSPtr> &elements, SkinElementSPtr parent,
                                  const QString &text)
{
    const QSharedPointer<SkinModel2> document = m_controller.document();
    if (!document || !undoStack() || elements.isEmpty())
        return;
    auto *command = new PasteElementUndoCommand(document, elements, parent);
    command->setText(text);
    undoStack()->push(command);
}
