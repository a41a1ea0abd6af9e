/*
 * Inserts dropped components, tour node markers, icons and Lottie files into the skin, and writes
 * new components from the selection or from the whole skin. A component's package is read first,
 * possibly in parts on worker threads; its elements hang under their future parent just long
 * enough to be placed and have their ids tested. Clashes of variable names and ids are settled
 * while the component is still outside the skin, and only then does the controller paste it as one
 * undo step. The two XML writers produce the layout the insertion reads: the elements container
 * first, the variables after it.
 */
#include "skinwindowcomponents.h"

#include "dialogskinwidgets.h"
#include "dlgcreatewidget.h"
#include "fhasker.h"
#include "fhpanoramanode.h"
#include "fhskincontroller.h"
#include "fhskineditorwindow.h"
#include "fhskinsearch.h"
#include "fhxmlreading.h"
#include "fhxmlwriting.h"
#include "hlvconfigskin.h"
#include "hlvconfigskinelement.h"
#include "hlvconfigskinvariable.h"
#include "hlvpanoramaproject.h"
#include "searchresult.h"
#include "skineditor2.h"
#include "skinelementexternal.h"
#include "skinelementimage.h"
#include "skinelementmarker.h"
#include "skinelementnodeimage.h"
#include "skinelementrectangle.h"
#include "skinelementtext.h"
#include "skinfunctions.h"
#include "skinidindex.h"
#include "skinmodel2.h"
#include "skinproperties.h"
#include "skinvariable.h"
#include "skinvocabulary.h"
#include "skinwindowseams.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQueue>
#include <functional>
#include <utility>
#include <vector>

namespace {

// The element and its whole subtree, breadth first, the element first.
QList<SkinElementSPtr> subtree(const SkinElementSPtr &top)
{
    // The list is finished before a caller sees it, so a caller may change the elements' children
    // while walking it. The top element must not be null.
    QList<SkinElementSPtr> list;
    QQueue<SkinElementSPtr> queue;
    queue.enqueue(top);
    while (!queue.isEmpty()) {
        const SkinElementSPtr e = queue.dequeue();
        list << e;
        for (const SkinElementSPtr &child : std::as_const(e->children))
            queue.enqueue(child);
    }
    return list;
}

// Every descendant, depth first, each child before its own children.
void forDescendants(const SkinElementSPtr &element, const std::function<void(const SkinElementSPtr &)> &visit)
{
    // The child lists are walked in place, so visit may change an element's own fields but must
    // not add or remove children of the lists being walked. The starting element itself is not
    // visited.
    for (const SkinElementSPtr &child : std::as_const(element->children)) {
        visit(child);
        forDescendants(child, visit);
    }
}

// Moves a component's top element to the drop point (x, y); (sx, sy) is the position stored in its
// XML. With keep, the stored position is to survive the drop. readElement calls this while the
// element hangs under its future parent.
void placeComponentElement(const SkinElementSPtr &e, int version, bool keep, int x, int y, double sx, double sy)
{
    const int anchor = e->anchor;
    if (version >= 2) {
        // The element already carries its stored position from being read, and the migration at
        // the end is for versions 0 and 1 only.
        if (keep)
            return;
        // The stored position acts as an offset from the drop point, which preserves the distances
        // between the component's elements: a drop at (200, 100) with (15, 20) stored gives (215,
        // 120).
        if (anchor == 0) {
            e->setCanvasX(float(x + sx));
            e->setCanvasY(float(y + sy));
        } else {
            // An anchored element ignores its stored offset and goes to the drop point itself. The
            // anchor saved at the top is set again after the position.
            e->setCanvasX(float(x));
            e->setCanvasY(float(y));
            e->setAnchor(anchor);
        }
        return;
    }
    // Versions 0 and 1 stored positions in the old convention.
    if (anchor != 0) {
        // The stored numbers go in as legacy coordinates, unconverted; the migration at the end of
        // the function runs on them afterwards.
        if (keep) {
            e->setLegacyX(float(sx));
            e->setLegacyY(float(sy));
        } else {
            e->setCanvasX(float(x));
            e->setCanvasY(float(y));
            e->setAnchor(anchor);
        }
    } else if (!keep) {
        e->setCanvasX(float(x + sx));
        e->setCanvasY(float(y + sy));
    } else {
        // Each axis is settled by its own unit, as one may be in percent and the other not. For a
        // version 1 element with x in percent, y in pixels and (10, 20) stored, a drop at (200,
        // 100) sets pixel x 10 and canvas y 120; version 0 would set canvas x 10 instead.
        if (e->xUnit() == SkinUnit::Percent) {
            if (version == 0)
                e->setCanvasX(float(sx));
            else
                e->setPixelX(float(sx));
        } else {
            e->setCanvasX(float(x + sx));
        }
        if (e->yUnit() == SkinUnit::Percent) {
            if (version == 0)
                e->setCanvasY(float(sy));
            else
                e->setPixelY(float(sy));
        } else {
            e->setCanvasY(float(y + sy));
        }
    }
    // Runs last, because it has to find the position just set. The second argument is false for
    // the top element and true for its descendants, which were not placed above.
    for (const SkinElementSPtr &element : subtree(e))
        migrateLegacyGeometry(element, element != e);
}

// Renames through the search: the callers switch on renameMode, so finding a usage also replaces
// it, and the results are of no further use. They belong to this function and are deleted here.
// Only the given elements and their subtrees are searched, so usages elsewhere in the skin stay as
// they are.
void renameUsages(FhSkinSearch &search, const QList<SkinElementSPtr> &tops, bool variables)
{
    QList<SearchResult *> results;
    for (const SkinElementSPtr &top : tops) {
        for (const SkinElementSPtr &element : subtree(top)) {
            if (variables)
                search.findVariableUsage(element, results);
            else
                search.findElementIdUsage(element, results);
        }
    }
    qDeleteAll(results);
}

} // namespace

// Shown for a component whose version number is above 3. It only informs: the insertion goes on
// afterwards.
QString SkinWindowComponents::newerComponentText()
{
    return tr("This skin component was created with a newer version of Halvora.\nSome features may not work.");
}

// Inserts the component at (x, y) under the given parent, or under the skin's root without one.
// The order matters: read and place the elements, load the variables, free the documents, rename
// what clashes, then paste. Until the paste, the skin holds an element only for the moment of its
// test.
void SkinWindowComponents::slotAddDragDropWidget(SkinElementSPtr parent, QString widgetFile, int x, int y)
{
    // Read once at the start, so that letting go of the key during a long read does not change how
    // later elements are placed.
    const bool alt = QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier);
    if (!parent)
        parent = m_views.skinModel->root;
    // Text that is not a whole number, empty text included, counts as version 0, and positions are
    // then taken in the oldest convention.
    const auto versionNumber = [](const QString &text) {
        bool numeric = false;
        const int number = text.toInt(&numeric);
        return numeric ? number : 0;
    };
    // readElement sees this by reference, and placement branches on it, so it has to be set before
    // the first element is placed. Reading in parts sets it through the started callback; a whole
    // read sets it after componentContent returns.
    int version = 0;
    QList<SkinElementSPtr> tops;
    QMap<QString, QString> idMap;
    // The skin's ids once: the skin does not change while the component's
    // elements are read, each tested in place and taken out again.
    const SkinIdIndex skinIds(m_views.skinModel->root);
    const SkinModel2::IdOwners owners = m_views.skinModel->idOwners();
    // `read` is the element a worker already read from `node`, or null.
    const auto readElement = [&](HlvConfigSkinElement &node, const SkinElementSPtr &read) {
        SkinElementSPtr e = read;
        if (e)
            parent->appendChild(e);
        else
            e = parent->fromXml(&node, nullptr);
        if (!e)
            return;
        // One axis in percent is enough to keep both stored coordinates. A drop at exactly (0, 0)
        // also means that the component stays where its file puts it.
        const bool keep = alt || (x == 0 && y == 0) || e->xUnit() == SkinUnit::Percent
                          || e->yUnit() == SkinUnit::Percent;
        placeComponentElement(e, version, keep, x, y, node.getDouble("x", 0), node.getDouble("y", 0));
        // Tested in place, so the scope of the future parent counts.
        const bool unique = m_views.skinModel->isElementIdUnique(e, owners);
        // An element just added is normally the last child and can be detached directly; the
        // general removal covers the case where it ended up elsewhere. Either way it must leave
        // the skin, since the paste at the end inserts it.
        if (parent->lastChild() == e)
            parent->detachLastChild();
        else
            parent->removeDescendant(e);
        if (!unique) {
            // The new id is only noted here. The renaming waits until the whole component is read,
            // so that references from elements read later are changed as well.
            const QString newId = m_views.skinModel->uniqueElementId(e->id, QLatin1Char('_'), skinIds);
            idMap.insert(e->id, newId);
        }
        tops << e;
    };

    // A large component's elements are read part after part while the later
    // parts are still being parsed. Their views, which index each element's
    // hundred properties, are built on the worker threads, a part each (no
    // node is shared between parts), and so are the elements whose reading
    // touches nothing but their view (SkinElement::readDetached); this thread
    // reads the others and places, tests and attaches every one, in order.
    // When the parts are the elements of a chain of single containers, the
    // chain is read from the frame first (each container's own properties,
    // actions and modifiers), the parts' elements become children of its
    // innermost container, and the chain's top is placed and tested once
    // the last part is in, as one element of the component.
    class PartElements final : public SkinComponentPackage::ContentReader
    {
    public:
        std::function<void(const QString &version)> started;
        std::function<void(HlvConfigSkinElement &, const SkinElementSPtr &)> readElement;
        // Set before reading; only looked at from the workers.
        SkinSPtr skin;
        // The element the component is inserted under, set before reading.
        SkinElementSPtr parent;
        ~PartElements() override
        {
            // Covers what is still owned here: views whose parts were never taken or abandoned,
            // and taken views that nobody fetched with takeReadViews.
            for (QList<HlvConfigSkinElement *> &list : views)
                qDeleteAll(list);
            qDeleteAll(read);
        }
        // The views of the parts taken, to be deleted with their documents.
        QList<FhConfigNode *> takeReadViews() { return std::exchange(read, {}); }
        void begin(qsizetype count) override
        {
            // Both lists get their final size before any part is prepared. The workers then write
            // to separate slots of vectors that no longer move, which is why prepare needs no
            // lock.
            views.resize(size_t(count));
            elements.resize(size_t(count));
            started(version);
        }
        void frame(const QDomElement &place, const QDomNode &, int levels) override
        {
            if (levels == 0)
                return;
            // Set before the checks below that can fail: if the chain cannot be read, inner stays
            // null and take leaves out the parts' elements instead of adding them directly to the
            // component.
            chained = true;
            // The chain's top, a child of the root's first child.
            QDomElement top = place;
            // The place given is the innermost container, so the top is levels - 1 parents above
            // it: with three levels, two steps up.
            for (int level = 1; level < levels; ++level)
                top = top.parentNode().toElement();
            if (!isElement(top))
                return; // not an element of the component: neither is what it holds
            auto *view = new HlvConfigSkinElement(top);
            // The view goes into read at once, which owns it from here; chainView only points to
            // it and stays valid until the views are handed over.
            read << view;
            chainView = view;
            chainTop = parent->fromXml(view, nullptr);
            if (!chainTop)
                return;
            // Reading attached the chain to the parent. It is taken out until the last part is in,
            // when readElement attaches it again for placing and testing.
            if (parent->lastChild() == chainTop)
                parent->detachLastChild();
            else
                parent->removeDescendant(chainTop);
            inner = chainTop;
            // Walks the read elements down as many steps as the DOM was climbed. A container
            // without children ends the walk with null, and the parts' elements are then skipped.
            for (int level = 1; level < levels && inner; ++level)
                inner = inner->children.isEmpty() ? SkinElementSPtr() : inner->children.first();
        }
        void prepare(qsizetype index, const QDomDocument &part) override
        {
            for (QDomNode n = part.documentElement().firstChild(); !n.isNull(); n = n.nextSibling()) {
                if (!isElement(n))
                    continue;
                // View and element are appended together, a null element included, so that the
                // same position in both lists means the same node. take depends on this pairing.
                auto *view = new HlvConfigSkinElement(n);
                views[size_t(index)] << view;
                elements[size_t(index)] << SkinElement::readDetached(view, skin);
            }
        }
        void take(qsizetype index, const QDomDocument &) override
        {
            QList<SkinElementSPtr> &elementsRead = elements[size_t(index)];
            for (qsizetype i = 0; i < views[size_t(index)].size(); ++i) {
                HlvConfigSkinElement *&node = views[size_t(index)][i];
                if (!chained) {
                    readElement(*node, elementsRead.at(i));
                } else if (inner) {
                    // As the container's reading reads its children.
                    if (const SkinElementSPtr &e = elementsRead.at(i))
                        inner->appendChild(e);
                    else
                        inner->fromXml(node, nullptr);
                }
                // Ownership moves to read, and the null left behind keeps the view from being
                // deleted twice. This happens even when the element was skipped, because the view
                // must live as long as its document.
                read << std::exchange(node, nullptr);
            }
            views[size_t(index)].clear();
            elementsRead.clear();
            // The chain counts as one element of the component, so it is placed and tested once,
            // with its children in place. This relies on the part with the highest index being
            // taken last.
            if (chained && chainTop && index + 1 == qsizetype(views.size()))
                readElement(*chainView, chainTop);
        }
        void abandon(qsizetype index) override
        {
            // The part will not be taken, so its views are deleted here and its slot emptied; the
            // destructor then finds nothing left in it.
            qDeleteAll(views[size_t(index)]);
            views[size_t(index)].clear();
            elements[size_t(index)].clear();
        }
        static bool isElement(const QDomNode &n)
        {
            return n.isElement() && n.nodeName() == QLatin1String("element");
        }

    private:
        // Views by part, owned here until take moves them to read or abandon deletes them.
        std::vector<QList<HlvConfigSkinElement *>> views;
        // Beside each view, what a worker read from it (null: read here).
        std::vector<QList<SkinElementSPtr>> elements;
        // Owned views of the parts already taken and of the chain's top. takeReadViews hands them
        // over and leaves this list empty.
        QList<FhConfigNode *> read;
        // The chain of single containers the parts' elements belong in.
        bool chained = false;
        // Not owned: the same view is in read.
        HlvConfigSkinElement *chainView = nullptr;
        SkinElementSPtr chainTop;
        // Null while chained means that the chain could not be followed, and the parts' elements
        // are dropped.
        SkinElementSPtr inner;
    };
    // What reading elements notes in the skin, restored when what was read
    // in parts is dropped.
    const QStringList unknownKinds = m_views.skinModel->unknownKinds;
    const bool changedByLoad = m_views.skinModel->changedByLoad;
    PartElements partElements;
    partElements.started = [&](const QString &text) { version = versionNumber(text); };
    partElements.readElement = readElement;
    partElements.skin = parent->skinPointer();
    partElements.parent = parent;

    // One read of the package for its version and its elements.
    SkinComponentPackage::Content content = m_views.componentsToolbox->componentContent(widgetFile, &partElements);
    if (content.parts.isEmpty())
        qDeleteAll(partElements.takeReadViews()); // their parts were dropped on this thread
    if (content.parts.isEmpty()) {
        // Read whole after all (or refused): what the parts gave is dropped,
        // with the containers read from the frame and their children.
        tops.clear();
        idMap.clear();
        m_views.skinModel->unknownKinds = unknownKinds;
        m_views.skinModel->changedByLoad = changedByLoad;
    }
    // Checked after the skin's notes are restored, so a refused component leaves them as they were
    // before the attempt.
    if (!content.error.isEmpty()) {
        FhAsker::warning(tr("Warning"), tr("The component could not be inserted: %1").arg(content.error));
        return;
    }
    // Set again because a package read whole may never have called started; the loop below places
    // its elements by this number.
    version = versionNumber(content.version);
    if (version > 3)
        FhAsker::warning(tr("Warning"), newerComponentText());

    QList<SkinVariable *> variables;
    // Every handle to the component's nodes ends with this block, so that
    // its documents can be freed off this thread.
    {
        // The root's first child holds the elements and its later siblings are the variables. An
        // empty container is no reason to stop when parts were delivered, as the elements came
        // through them.
        const QDomNode container = content.skin.documentElement().firstChild();
        if (container.isNull() || (!container.hasChildNodes() && content.parts.isEmpty()))
            return;
        if (content.parts.isEmpty()) {
            for (QDomNode n = container.firstChild(); !n.isNull(); n = n.nextSibling()) {
                if (!PartElements::isElement(n))
                    continue;
                HlvConfigSkinElement node(n);
                readElement(node, {});
            }
        }
        for (QDomNode n = container.nextSibling(); !n.isNull(); n = n.nextSibling()) {
            if (!n.isElement() || n.nodeName() != QLatin1String("variable"))
                continue;
            HlvConfigSkinVariable node(n);
            auto *v = new SkinVariable;
            v->load(&node);
            variables << v;
        }
    }
    // QDomDocument is a shared handle, so content is emptied as well; otherwise it would keep the
    // documents alive on this thread. The views go along because they refer to nodes of these
    // documents.
    QList<QDomDocument> read = content.parts;
    read.prepend(content.skin);
    content = SkinComponentPackage::Content();
    FhXmlReading::releaseLater(std::move(read), partElements.takeReadViews());

    QMap<SkinVariable *, QString> renames;
    QList<SkinVariable *> collisions;
    QString collisionText;
    for (SkinVariable *v : std::as_const(variables)) {
        QString candidate = v->name;
        int n = 1;
        bool hit = true;
        // Passes repeat until one finds no clash, as a new candidate may match a variable already
        // passed. With speed_1 and speed in the skin, in that order, an incoming speed becomes
        // speed_1 in the first pass and speed_2 in the second; the third finds nothing.
        while (hit) {
            hit = false;
            for (const SkinVariable *existing : std::as_const(m_views.skinModel->variables)) {
                if (existing->name == candidate) {
                    candidate = v->name + QLatin1Char('_') + QString::number(n++);
                    hit = true;
                }
            }
        }
        if (candidate == v->name)
            continue;
        // Only a variable of the same type can be shared with the skin, so only then is there a
        // question to ask. One of another type is renamed whatever the answer.
        const SkinVariable *same = m_views.skinModel->findVariable(v->name);
        if (same && same->variableType == v->variableType) {
            collisions << v;
            collisionText += QStringLiteral("%1\n").arg(v->name);
        }
        renames.insert(v, candidate);
    }

    bool rename = false;
    if (!collisions.isEmpty()) {
        FhAsker::Request request;
        request.icon = FhAsker::Question;
        request.title = tr("Variable Collision");
        request.text = tr("The component needs to add variables that are already defined in your skin:\n%1Do you "
                          "want to rename the variables in the component, or let it use the variables in your skin?")
                           .arg(collisionText);
        // Yes stands for "Rename variable(s)", No for "Use skin variable(s)".
        request.buttons = FhAsker::Buttons(FhAsker::Yes) | FhAsker::No;
        request.defaultButton = FhAsker::No;
        // Stays false when nothing was asked, which is harmless: collisions is then empty, and the
        // remaining renames do not depend on the answer.
        rename = FhAsker::ask(request) == FhAsker::Yes;
    }

    if (!renames.isEmpty()) {
        FhSkinSearch search(m_views.skinModel);
        search.exactMatch = true;
        search.renameMode = true;
        search.category = FhSkinSearch::Variables;
        for (SkinVariable *v : std::as_const(variables)) {
            if (!renames.contains(v) || (collisions.contains(v) && !rename))
                continue;
            search.searchText = v->name;
            search.replaceText = renames.value(v);
            // The usages are changed before the variable itself, while searchText still holds the
            // old name.
            renameUsages(search, tops, true);
            v->name = renames.value(v);
        }
        if (!rename) {
            // The skin's variables are to be used, so the component's copies are dropped. Its
            // elements keep the old names and thereby refer to the variables already in the skin.
            for (SkinVariable *v : std::as_const(collisions)) {
                variables.removeAll(v);
                delete v;
            }
        }
    }

    if (!idMap.isEmpty()) {
        FhSkinSearch search(m_views.skinModel);
        search.exactMatch = true;
        search.renameMode = true;
        search.category = FhSkinSearch::Elements;
        // Every id at once: one walk over the component, not one per id.
        search.setPlainRenames(idMap);
        // Done before the paste and on the component's elements alone, so references to the skin's
        // own element of the same id keep pointing to it.
        renameUsages(search, tops, false);
    }

    // Elements and variables form one undo step. The macro and the held refresh must both be
    // closed again, the refresh first, so that its checks still fall inside the step.
    m_views.skinController->slotBeginUndoMacro(tr("Insert Component"));
    // The elements and their variables are checked together, once, before
    // the step ends.
    m_views.skinModel->holdRefresh();
    m_views.skinController->slotPasteElements(tops, parent, tr("Insert Component"));
    for (SkinVariable *v : std::as_const(variables))
        m_views.skinController->slotCreateVariable(v);
    m_views.skinModel->releaseRefresh();
    m_views.skinController->slotEndUndoMacro();
    m_host.editorWindow().activateWindow();
    m_views.canvas->setFocus();
    m_host.slotSelectionChanged();
}

// Creates a marker for a tour node by copying the skin's marker template. The parent passed in is
// ignored: the marker goes under the active element, or under the root when none is active.
void SkinWindowComponents::slotAddDragDropMarker(SkinElementSPtr, QString markerId, int x, int y)
{
    const SkinElementSPtr templ = m_views.skinModel->root->findById(QStringLiteral("markertemplate"), false);
    if (!templ || !dynamic_cast<SkinElementMarker *>(templ.data())) {
        FhAsker::warning(tr("No Marker Template"),
                         tr("You need to define a marker template with the element id 'markertemplate'!"));
        return;
    }
    // The template is copied by saving it to a scratch document and reading that back, which
    // leaves the template itself untouched.
    QDomDocument document;
    document.appendChild(document.createElement(QStringLiteral("skin")));
    HlvConfigSkinElement skinNode(document.documentElement());
    HlvConfigSkinElement *node = skinNode.addElement();
    int counter = 0;
    templ->save(node, nullptr, counter);

    const SkinElementSPtr active = m_views.skinModel->activeElement();
    const SkinElementSPtr p = active ? active : m_views.skinModel->root;
    // The selection is reduced to the marker's future parent; for the root it is left empty.
    m_views.skinModel->selectedElements.clear();
    if (p != m_views.skinModel->root)
        m_views.skinModel->selectedElements.append(p);

    const SkinElementSPtr marker = p->fromXml(node, nullptr);
    if (!marker)
        return;
    marker->setCanvasX(float(x));
    marker->setCanvasY(float(y));
    // Reading attached the marker to its parent. It is taken out again so that slotPasteElement
    // can insert it as a step of its own.
    p->removeDescendant(marker);

    // Strips the first and the last character, the braces around the id: {node12} becomes node12.
    const QString bare = markerId.mid(1, markerId.size() - 2);
    // Without a project, or when it has no such node, the marker is still created, with the
    // template's texts, links and proxies unchanged. The passes below cover the marker's
    // descendants, not the marker itself.
    if (const QSharedPointer<HlvPanoramaProject> project = m_host.project()) {
        if (const FhPanoramaNodeSPtr tourNode = project->nodeById(bare)) {
            forDescendants(marker, [&](const SkinElementSPtr &e) {
                if (auto *text = dynamic_cast<SkinElementText *>(e.data()))
                    text->text = tourNode->expandVariables(text->text);
                else if (auto *external = dynamic_cast<SkinElementExternal *>(e.data()))
                    external->url = tourNode->expandVariables(external->url);
            });
            forDescendants(marker, [&](const SkinElementSPtr &e) {
                // Only a proxy that starts with a brace is redirected to the dropped node; other
                // proxies stay as in the template.
                if (e->hotspotProxy.startsWith(QLatin1Char('{')))
                    e->hotspotProxy = QLatin1Char('{') + tourNode->nodeId() + QLatin1Char('}');
            });
            forDescendants(marker, [&](const SkinElementSPtr &e) {
                if (auto *image = dynamic_cast<SkinElementNodeImage *>(e.data())) {
                    image->nodeImageNodeId = QLatin1Char('{') + tourNode->nodeId() + QLatin1Char('}');
                    image->updatePreview();
                }
            });
        }
    }
    // nodeId keeps the braces while the element id is built without them, for example {node12} and
    // marker_node12.
    if (auto *m = dynamic_cast<SkinElementMarker *>(marker.data()))
        m->nodeId = markerId;
    marker->id = QStringLiteral("marker_") + bare;
    // Set explicitly, since the copy takes over the template's visibility and the template may be
    // hidden.
    marker->visible = true;
    m_views.skinController->slotPasteElement(marker, p, tr("Create Marker from Tour Node"));
}

// Finds the files for the normal, over and active states from the one dropped file and passes them
// on by type, svg or image. A file that does not exist is ignored without a message, and the
// selection is then left alone.
void SkinWindowComponents::slotAddDragDropIcon(SkinElementSPtr parent, QString iconFile, int x, int y)
{
    if (!QFileInfo::exists(iconFile))
        return;
    m_views.skinModel->deselectAll();
    QString normal, over, active;
    skinIconStateFiles(QFileInfo(iconFile), normal, over, active);
    if (QFileInfo(iconFile).suffix() == QLatin1String("svg"))
        m_views.skinController->slotAddDragDropSvgIcon(parent, normal, over, active, x, y);
    else
        m_views.skinController->slotAddDragDropImageIcon(parent, normal, over, active, x, y);
}

void SkinWindowComponents::slotAddDragDropLottie(SkinElementSPtr parent, QString lottieFile, int x, int y)
{
    if (!QFileInfo::exists(lottieFile))
        return;
    m_views.skinModel->deselectAll();
    m_views.skinController->slotAddDragDropLottie(parent, lottieFile, x, y);
}

// ---- components from the selection or the skin ------------------------------

namespace {

// The documents built below contain no XML declaration, so it is put in front of the text here.
QByteArray serialise(const QDomDocument &document)
{
    return QByteArrayLiteral("<?xml version='1.0' encoding='utf-8'?>\n") + FhXmlWriting::toUtf8(document, 2);
}

} // namespace

// Writes the selected elements, with positions relative to the selection's top left corner, and
// those variables whose names are given. The root is never written, even if selected.
QByteArray SkinWindowComponents::componentXmlFromSelection(SkinModel2 &model, const QStringList &variableNames)
{
    QDomDocument document;
    QDomElement skin = document.createElement(QStringLiteral("skin"));
    document.appendChild(skin);
    // Has to be the root's first child: the insertion takes that one as the container and looks
    // for variables only among its later siblings.
    skin.appendChild(document.createElement(QStringLiteral("elements")));
    HlvConfigSkin view(skin);
    model.root->setMarkedRecursive(false);

    const QList<SkinElementSPtr> all = subtree(model.root).mid(1);
    // The corner is the smallest x and the smallest y found, possibly from two different elements.
    // Descendants of selected elements count too, so a child reaching further left or up moves it.
    // The starting value only has to exceed real positions.
    int refX = 100000;
    int refY = 100000;
    for (const SkinElementSPtr &e : all) {
        if (model.isSelected(e) || model.isAncestorSelected(e)) {
            refX = qMin(refX, int(e->pixelX()));
            refY = qMin(refY, int(e->pixelY()));
        }
    }
    int counter = 0;
    for (const SkinElementSPtr &e : all) {
        // An element below a selected one is already saved as part of that ancestor; writing it
        // again would insert it twice.
        if (!model.isSelected(e) || model.isAncestorSelected(e))
            continue;
        HlvConfigSkinElement *node = view.elements()->addElement();
        e->save(node, nullptr, counter);
        const int px = int(e->pixelX());
        const int py = int(e->pixelY());
        const bool inside = px > 0 && px < model.width && py > 0 && py < model.height;
        // Anchored elements, and those not strictly within the skin's area, keep their raw
        // position instead of one relative to the corner.
        if (e->anchor != 0 || !inside) {
            node->setDouble("x", e->rawX());
            node->setDouble("y", e->rawY());
        } else {
            // With selected elements at x 120 and 150 the corner is 120, so 0 and 30 are stored;
            // dropped at x 200 they land at 200 and 230. An axis in percent keeps its canvas
            // position, as the insertion does not shift it.
            node->setDouble("x", e->xUnit() == SkinUnit::Percent ? double(e->canvasLeft()) : double(px - refX));
            node->setDouble("y", e->yUnit() == SkinUnit::Percent ? double(e->canvasTop()) : double(py - refY));
        }
    }
    for (const SkinVariable *v : std::as_const(model.variables)) {
        if (variableNames.contains(v->name)) {
            HlvConfigSkinVariable *node = view.addVariable();
            v->save(node);
        }
    }
    return serialise(document);
}

// Saves through the root, so positions are written as the elements save them, without shifting to
// a corner, and the skin's variables all go along, used or not.
QByteArray SkinWindowComponents::componentXmlFromSkin(SkinModel2 &model)
{
    QDomDocument document;
    QDomElement skin = document.createElement(QStringLiteral("skin"));
    document.appendChild(skin);
    skin.appendChild(document.createElement(QStringLiteral("elements")));
    HlvConfigSkin view(skin);
    int counter = -1;
    model.root->save(view.elements(), nullptr, counter);
    for (const SkinVariable *v : std::as_const(model.variables)) {
        HlvConfigSkinVariable *node = view.addVariable();
        v->save(node);
    }
    return serialise(document);
}

// Shows the dialog that turns the XML and its preview into a component. The connections are made
// before exec because it returns only when the dialog is closed, and the toolbox has to receive
// the signals sent until then.
void SkinWindowComponents::offerComponent(const QByteArray &xml, const QImage &preview)
{
    // The library is read once, by the side windows' part.
    m_host.initWidgets();
    DlgCreateWidget dialog(xml, preview, m_views.componentsToolbox, &m_host.editorWindow());
    QObject::connect(&dialog, &DlgCreateWidget::createWidget, m_views.componentsToolbox,
                     &DialogSkinWidgets::createWidget);
    QObject::connect(&dialog, &DlgCreateWidget::createCategory, m_views.componentsToolbox,
            qOverload<QString>(&DialogSkinWidgets::addCategory));
    dialog.exec();
}

// Passes on only the variables that the selection uses, so the component does not bring unrelated
// ones into another skin.
void SkinWindowComponents::widgetFromSelection()
{
    const QByteArray xml
        = componentXmlFromSelection(*m_views.skinModel, m_views.skinController->variablesUsedBySelection());
    offerComponent(xml, m_views.canvas->renderToImage(true));
}

void SkinWindowComponents::widgetFromSkin()
{
    const QByteArray xml = componentXmlFromSkin(*m_views.skinModel);
    offerComponent(xml, m_views.canvas->renderToImage(false));
}
