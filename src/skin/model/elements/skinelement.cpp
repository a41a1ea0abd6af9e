/*
 * Keeps the base element of a skin as a tree: a parent holds its children by shared pointer, and a
 * child keeps a pointer back to its parent. An element also stores a pointer to itself, which
 * create() sets right after construction; attaching children and reading records rely on it, as
 * they do on a living skin. Reading runs from fromXml() to load(), which calls fromXml() again for
 * the child nodes, so a subtree is complete before it is attached; save() walks the same tree in
 * list order. Positions are stored as an offset from an anchor point of the parent in pixels or
 * percent, and pixelX() and setCanvasX() with their vertical twins convert between that offset and
 * skin coordinates. Moving, re-anchoring and hit tests go through those conversions.
 */
#include "skinelement.h"
#include "skinelementhotspot.h"
#include "skinelementmarker.h"

#include "fhasker.h"
#include "fhsettingkeys.h"
#include "hlvconfigskin.h"
#include "skin.h"
#include "skinelementaction.h"
#include "skinelementbutton.h"
#include "skinelementcloner.h"
#include "skinelementcode.h"
#include "skinelementcontainer.h"
#include "skinelementexternal.h"
#include "skinelementimage.h"
#include "skinelementlogicblock.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementlottie.h"
#include "skinelementmap.h"
#include "skinelementmodifier.h"
#include "skinelementnodeimage.h"
#include "skinelementpdf.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementscrollarea.h"
#include "skinelementseekbar.h"
#include "skinelementsvg.h"
#include "skinelementtext.h"
#include "skinelementtimer.h"
#include "skinelementunknown.h"
#include "skinelementvideo.h"
#include "skinfiletexts.h"
#include "skinfunctions.h"
#include "skingeometryhelpers.h"
#include "skintreewalk.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <functional>

using namespace SkinXmlIo;
using namespace SkinGeometry;

// Walks, look-ups and changes of the element tree; element naming for the
// skin file and generated scripts; scope and tree-row queries; code element
// headers, cloner tag entries and the skin folders.

namespace {

using Matcher = std::function<bool(const QString &)>;

// Depth first, with a child tested before its own descendants, so among duplicate ids the first in
// tree order wins. The starting element itself is not tested.
SkinElementSPtr findMatching(const SkinElement *element, const Matcher &matches)
{
    for (const SkinElementSPtr &child : element->children) {
        if (matches(child->id))
            return child;
        if (SkinElementSPtr found = findMatching(child.data(), matches))
            return found;
    }
    return {};
}

// These spellings are compared exactly and case-sensitively; another text is taken by
// resolveTargets() for an id.
bool isSelfTarget(const QString &target)
{
    return target == QLatin1StringView("$self") || target == QLatin1StringView("$(self)")
        || target == QLatin1StringView("_self");
}

bool isParentTarget(const QString &target)
{
    return target == QLatin1StringView("$parent") || target == QLatin1StringView("$(parent)")
        || target == QLatin1StringView("_parent");
}

template<class Kind>
SkinElementSPtr findFirstOf(const SkinElement *element)
{
    // The skin is needed because the hit is handed out through its findElement(); without a living
    // skin the answer is null.
    const SkinSPtr skin = element->skinPointer();
    if (!skin)
        return {};
    const std::function<SkinElementSPtr(const SkinElement *)> search = [&](const SkinElement *e) -> SkinElementSPtr {
        for (const SkinElementSPtr &child : e->children) {
            // A cast rather than a comparison of kind(), so classes derived from Kind count as
            // well.
            if (dynamic_cast<const Kind *>(child.data()))
                return skin->findElement(child.data());
            if (SkinElementSPtr found = search(child.data()))
                return found;
        }
        return {};
    };
    return search(element);
}

} // namespace

void SkinElement::insertChildAt(int index, SkinElementSPtr child)
{
    // The child may still belong to another parent: setParent() takes it out there first and
    // appends it when the index is out of range.
    if (!child || !skinPointer())
        return;
    child->setParent(selfPointer(), index);
}

bool SkinElement::removeDescendant(const SkinElementSPtr &element)
{
    // Direct children are looked through before any of them is searched, so a child of this
    // element is found without descending.
    for (const SkinElementSPtr &child : children) {
        if (child == element) {
            // setParent() takes the element out of the list this loop is walking, so the loop must
            // be left at once.
            element->setParent(SkinElementSPtr(), -1);
            return true;
        }
    }
    for (const SkinElementSPtr &child : std::as_const(children)) {
        if (child->removeDescendant(element))
            return true;
    }
    return false;
}

// Groups the elements by parent and rebuilds each parent's list once, instead of searching it
// again for every removal. The places hold indexes in the list as it stood before the call:
// detaching B and D from A B C D gives B at 1 and D at 3 and leaves A C. Null and parentless
// elements are skipped.
QList<SkinElement::Place> SkinElement::detachChildren(const QList<SkinElementSPtr> &elements)
{
    QHash<SkinElement *, QSet<SkinElement *>> byParent;
    // The hash has no order of its own, so this list keeps the parents in the order in which they
    // were first met.
    QList<SkinElementSPtr> parents;
    for (const SkinElementSPtr &e : elements) {
        const SkinElementSPtr p = e ? e->parentElement() : SkinElementSPtr();
        if (!p)
            continue;
        auto it = byParent.find(p.data());
        if (it == byParent.end()) {
            it = byParent.insert(p.data(), {});
            parents.append(p);
        }
        // A set, so an element named twice is detached once and yields one place.
        it->insert(e.data());
    }
    QList<Place> places;
    places.reserve(elements.size());
    for (const SkinElementSPtr &p : std::as_const(parents)) {
        const QSet<SkinElement *> &leaving = byParent[p.data()];
        QList<SkinElementSPtr> kept;
        kept.reserve(p->children.size());
        // Walking by index gives the places of one parent in ascending order, which
        // restoreChildren() depends on.
        for (qsizetype i = 0; i < p->children.size(); ++i) {
            const SkinElementSPtr &child = p->children[i];
            if (leaving.contains(child.data())) {
                places.append(Place{p, child, int(i)});
                child->parent.clear();
            } else {
                kept.append(child);
            }
        }
        p->children = std::move(kept);
    }
    return places;
}

// The inverse of detachChildren(). With A C left and B at 1 and D at 3 to return, the merge takes
// A, puts B, takes C, puts D, and A B C D stands again.
void SkinElement::restoreChildren(const QList<Place> &places)
{
    // Ascending places of one parent: each goes where it stood, counting
    // the ones put back before it.
    QHash<SkinElement *, QList<const Place *>> byParent;
    QList<SkinElement *> parents;
    for (const Place &place : places) {
        if (!place.parent || !place.element)
            continue;
        auto it = byParent.find(place.parent.data());
        if (it == byParent.end()) {
            it = byParent.insert(place.parent.data(), {});
            parents.append(place.parent.data());
        }
        it->append(&place);
    }
    for (SkinElement *p : std::as_const(parents)) {
        const QList<const Place *> &back = byParent[p];
        QList<SkinElementSPtr> merged;
        merged.reserve(p->children.size() + back.size());
        qsizetype next = 0;
        for (const Place *place : back) {
            // The index counts positions in the finished list, so present children are taken until
            // that many stand before the returning one. If too few are left, the element follows
            // directly after the last one.
            while (merged.size() < place->index && next < p->children.size())
                merged.append(p->children[next++]);
            merged.append(place->element);
            place->element->parent = place->parent;
        }
        // Children behind the last returning place keep their order.
        while (next < p->children.size())
            merged.append(p->children[next++]);
        p->children = std::move(merged);
    }
}

void SkinElement::detachLastChild()
{
    if (children.isEmpty())
        return;
    // The back pointer is cleared while the list still holds the child, as removing it may release
    // the last reference. If someone else holds the child, it must not go on naming this parent.
    children.constLast()->parent.clear();
    children.removeLast();
}

void SkinElement::appendChildren(const QList<SkinElementSPtr> &elements)
{
    // Works on the list directly rather than through setParent(), which would scan the children
    // for every element added. An element listed twice is added once, because it has a parent by
    // the second time.
    const SkinElementSPtr me = selfPointer();
    if (!skinPointer() || !me)
        return;
    children.reserve(children.size() + elements.size());
    for (const SkinElementSPtr &e : elements) {
        if (!e || e->parentElement())
            continue; // only detached elements: a second parent would corrupt the tree
        e->parent = me;
        children.append(e);
    }
}

void SkinElement::setMarkedRecursive(bool flag)
{
    marked = flag;
    for (const SkinElementSPtr &child : children)
        child->setMarkedRecursive(flag);
}

SkinElementSPtr SkinElement::findById(const QString &id, bool pattern) const
{
    if (!pattern)
        return findMatching(this, [&id](const QString &candidate) { return candidate == id; });
    // The anchored form must match the whole id: "btn" does not find "btn1", while "btn.*" does.
    // An invalid expression finds nothing.
    const QRegularExpression expression(QRegularExpression::anchoredPattern(id));
    if (!expression.isValid())
        return {};
    return findMatching(this, [&expression](const QString &candidate) {
        return expression.match(candidate).hasMatch();
    });
}

// Looks in widening scopes, so that with duplicate ids the nearest one wins: the words for self
// and parent, then the own descendants, then the parent's subtree, then the whole skin below its
// root.
SkinElementSPtr SkinElement::resolveTargets(const QString &target, bool pattern) const
{
    const SkinSPtr skin = skinPointer();
    if (!skin)
        return {};
    SkinElementSPtr result;
    if (isSelfTarget(target))
        result = skin->findElement(this);
    else if (isParentTarget(target))
        result = parentElement();
    if (result)
        return result;
    result = findById(target, pattern);
    if (!result) {
        // The parent's subtree takes in the siblings and this element too, so an element can find
        // itself by its own id here.
        if (const SkinElementSPtr p = parentElement())
            result = p->findById(target, pattern);
    }
    if (!result && skin->root)
        result = skin->root->findById(target, pattern);
    return result;
}

// Strict: an element does not count as its own ancestor. The search runs down from this element,
// so its cost grows with the subtree and not with the depth of the one asked for.
bool SkinElement::isAncestorOf(const SkinElementSPtr &element) const
{
    for (const SkinElementSPtr &child : children) {
        if (child == element || child->isAncestorOf(element))
            return true;
    }
    return false;
}

namespace {

// Unlike the searches by id, this takes in the starting element too. Empty ids are left out, and a
// repeated id is listed where it first occurs.
void collectInto(const SkinElement *element, QStringList &ids, QSet<QString> &seen)
{
    if (!element->id.isEmpty() && !seen.contains(element->id)) {
        seen.insert(element->id);
        ids.append(element->id);
    }
    for (const SkinElementSPtr &child : element->children)
        collectInto(child.data(), ids, seen);
}

} // namespace

void SkinElement::collectIds(QStringList &ids) const
{
    // A set keeps large trees linear; the list keeps the order.
    QSet<QString> seen(ids.cbegin(), ids.cend());
    collectInto(this, ids, seen);
}

SkinElementSPtr SkinElement::outermostCloner() const
{
    SkinElementSPtr outermost;
    // The walk goes on after a hit, so the last cloner met is the outermost. It ends before the
    // element that has no parent, which is therefore not considered, and this element is not
    // tested either.
    for (SkinElementSPtr e = parentElement(); e && e->parentElement(); e = e->parentElement()) {
        if (e->kind() == SkinKind::Cloner)
            outermost = e;
    }
    return outermost;
}

// Looks at the element's own logic blocks and not at those of its children.
// logicBlocksWithTrigger() applies the same test but returns the blocks.
bool SkinElement::usesLogicTrigger(int trigger) const
{
    for (const SkinElementLogicBlockSPtr &block : logicBlocks) {
        for (const SkinElementLogicExpressionSPtr &expression : block->expressions) {
            for (const SkinElementLogicConditionSPtr &condition : expression->conditions) {
                if (condition->logicTrigger == trigger)
                    return true;
            }
        }
    }
    return false;
}

bool SkinElement::isTargetReachable(const SkinElementSPtr &target) const
{
    const SkinSPtr skin = skinPointer();
    if (!skin || !target)
        return false;
    const SkinElementSPtr me = skin->findElement(this);
    if (!me)
        return false;
    // Starts from this element without testing its kind, so a search begun on a cloner does enter
    // that cloner's own children.
    QList<SkinElementSPtr> stack{me};
    while (!stack.isEmpty()) {
        const SkinElementSPtr e = stack.takeLast();
        for (const SkinElementSPtr &child : e->children) {
            // Compared before the check for cloners and templates: a cloner or a clone template
            // can itself be reached from outside, but nothing beneath it can.
            if (child == target)
                return true;
            if (child->kind() != SkinKind::Cloner && !child->isCloneTemplate)
                stack.append(child);
        }
    }
    return false;
}

// Numbers the subtree and returns how many rows it shows. A start at depth -1 takes no row for the
// element itself and ignores whether it is closed. For example, two top children of which the
// first is closed and holds three elements give 0 + 1 + 1 = 2 rows.
int SkinElement::updateTreeDepth(int depth)
{
    treeDepth = depth;
    int count = depth < 0 ? 0 : 1;
    for (const SkinElementSPtr &child : children) {
        // Called even below a closed element, so hidden elements get a current depth as well;
        // their rows are just not added.
        const int rows = child->updateTreeDepth(depth + 1);
        if (!guiTreeClose || depth == -1)
            count += rows;
    }
    return count;
}

SkinElementSPtr SkinElement::findFirstHotspot() const
{
    return findFirstOf<SkinElementHotspot>(this);
}

SkinElementSPtr SkinElement::findFirstMarker() const
{
    return findFirstOf<SkinElementMarker>(this);
}

SkinElementSPtr SkinElement::findFirstText() const
{
    return findFirstOf<SkinElementText>(this);
}

bool SkinElement::containsText() const
{
    return !findFirstText().isNull();
}

bool SkinElement::acceptsSetValue() const
{
    switch (kind()) {
    case SkinKind::Map:
    case SkinKind::Text:
    case SkinKind::Timer:
    case SkinKind::External:
    case SkinKind::Cloner:
    case SkinKind::Video:
    case SkinKind::Seekbar:
    case SkinKind::Pdf:
        return true;
    default:
        return false;
    }
}

namespace {

// The nearest ancestor of a kind; ancestors hand out their own pointer, so
// no search of the tree is needed.
SkinElementSPtr nearestAncestorOfKind(const SkinElement *element, int kind)
{
    if (!element->skinPointer())
        return {};
    // Starts at the parent, so an element of the wanted kind does not find itself, and compares
    // kind() for equality.
    for (SkinElementSPtr e = element->parentElement(); e; e = e->parentElement()) {
        if (e->kind() == kind)
            return e->selfPointer();
    }
    return {};
}

} // namespace

SkinElementSPtr SkinElement::parentCloner() const
{
    return nearestAncestorOfKind(this, SkinKind::Cloner);
}

SkinElementSPtr SkinElement::parentHotspot() const
{
    return nearestAncestorOfKind(this, SkinKind::Hotspot);
}

SkinElement::SkinElement(SkinSPtr skin)
    : skin(skin)
{
}

// Copies member by member: the copy shares the same children and records as the original, and its
// self pointer still names the original until setSelfPointer() is called on it.
SkinElement::SkinElement(const SkinElement &other) = default;

SkinElement::~SkinElement()
{
    // Children first, so that a deep tree is taken down from its leaves'
    // owners before the records that may still look at this element.
    children.clear();
    actions.clear();
    logicBlocks.clear();
}

// A plain pointer cannot yield the shared one that owns it, so whoever creates an element has to
// set this before using it in a tree; setParent() does nothing without it.
void SkinElement::setSelfPointer(SkinElementSPtr pointer)
{
    self = pointer;
}

// Moves the element from its old parent to the new one, or just detaches it when the new parent is
// null. The old list is shortened first, so within one parent the index counts without the
// element: moving A to 2 in A B C gives B C A.
void SkinElement::setParent(SkinElementSPtr newParent, int index)
{
    // This local reference also keeps the element alive when the old parent's list held the last
    // other one.
    const SkinElementSPtr me = selfPointer();
    if (!skinPointer() || !me)
        return;
    if (const SkinElementSPtr old = parentElement())
        old->children.removeOne(me);
    parent = newParent;
    if (!newParent || newParent->children.contains(me))
        return;
    // A negative index asks for the end of the list, as appendChild() does with -1; one beyond the
    // end is treated alike.
    if (index < 0 || index > newParent->children.size())
        newParent->children.append(me);
    else
        newParent->children.insert(index, me);
}

int SkinElement::appendChild(SkinElementSPtr child)
{
    const SkinElementSPtr me = selfPointer();
    if (!skinPointer() || !me || !child)
        return 0;
    // Taken before the child is added, so for a child coming from elsewhere it is the child's
    // index. The answer is 0 as well when nothing could be added.
    const int before = int(children.size());
    child->setParent(me, -1);
    return before;
}

bool SkinElement::isNotInHtml5() const
{
    return notInHTML5;
}

QString SkinElement::xUnitSuffix() const
{
    return m_xUnit == SkinUnit::Pixels ? QStringLiteral("px") : QStringLiteral("%");
}

QString SkinElement::yUnitSuffix() const
{
    return m_yUnit == SkinUnit::Pixels ? QStringLiteral("px") : QStringLiteral("%");
}

int SkinElement::kind() const
{
    return SkinKind::Element;
}

// Skin XML of elements: the common and resizable layers, the element
// factory, and the kinds without boxes or pictures (hotspot templates,
// markers, containers, cloners, timers, videos, code).

namespace {

constexpr int FirstModifierAction = 1000; // action types that are modifiers of old files

// load() joins the two values of this action into one for documents of version 0.
constexpr int TogglePositionAction = 18;

// The source load() gives to actions of types 1 to 6 that were stored without one.
constexpr int PressedSource = 5;

// The source given to actions of other types that were stored without one.
constexpr int ClickSource = 3;

// Old files stored modifiers as actions: action type -> modifier type and source.
struct LegacyModifier {
    const char *action;
    const char *type;
    const char *source;
};

// The rows are needed because an action word is not simply type plus source: "movexpan" gives
// "movex" and "pan", but "scalexpan" gives "scalex" and "cospan".
const LegacyModifier legacyModifiers[] = {
    {"rotatepan", "rotate", "pan"},     {"rotatetilt", "rotate", "tilt"},   {"rotatefov", "rotate", "fov"},
    {"scalexpan", "scalex", "cospan"},  {"scaleypan", "scaley", "cospan"},  {"scalextilt", "scalex", "costilt"},
    {"scaleytilt", "scaley", "costilt"}, {"scalexfov", "scalex", "tanfov"}, {"scaleyfov", "scaley", "tanfov"},
    {"movexpan", "movex", "pan"},       {"moveypan", "movey", "pan"},       {"movextilt", "movex", "tilt"},
    {"moveytilt", "movey", "tilt"},     {"movexfov", "movex", "fov"},       {"moveyfov", "movey", "fov"},
};

SkinElementModifierSPtr modifierFromAction(HlvConfigSkinElementAction *node, int actionType,
                                           const SkinElementSPtr &element)
{
    // Type and source keep the values of a new modifier when the word is in no row of the table;
    // offset and factor are read regardless.
    auto modifier = SkinElementModifierSPtr::create(element);
    const QString word = SkinVocabulary::keyword(SkinEnum::ActionType, actionType);
    for (const LegacyModifier &m : legacyModifiers) {
        if (word == QLatin1StringView(m.action)) {
            modifier->modifierType = SkinVocabulary::value(SkinEnum::ModifierType, QLatin1StringView(m.type), 0);
            modifier->modifierSource = SkinVocabulary::value(SkinEnum::ModifierSource, QLatin1StringView(m.source), 0);
        }
    }
    bool ok = false;
    // A missing or unreadable number becomes offset 0 here and factor 1 below, so the factor then
    // leaves the source value unscaled.
    const double offset = node->actionValue().toDouble(&ok);
    modifier->offset = ok ? float(offset) : 0.0f;
    const double factor = node->actionValue2().toDouble(&ok);
    modifier->factor = ok ? float(factor) : 1.0f;
    return modifier;
}

// Reads a flag only when the node holds a non-empty text for it.
void readFlagIfSet(HlvConfigSkinElement *node, const char *key, bool &flag)
{
    // An absent or empty entry leaves the value the element already had, where a plain read would
    // replace it.
    if (!node->getString(key).isEmpty())
        flag = node->getBool(key, flag);
}

} // namespace

// Makes an empty element of a kind, ready to be loaded or attached. The result is null for the
// kinds None and Swf, while values without a case of their own give a plain element.
SkinElementSPtr SkinElement::create(int kind, const SkinSPtr &skin)
{
    SkinElement *e = nullptr;
    switch (kind) {
    case SkinKind::None:
    case SkinKind::Swf: return {};
    case SkinKind::Image: e = new SkinElementImage(skin); break;
    case SkinKind::Button: e = new SkinElementButton(skin); break;
    case SkinKind::NodeImage: e = new SkinElementNodeImage(skin); break;
    case SkinKind::Map: e = new SkinElementMap(skin); break;
    case SkinKind::Rectangle: e = new SkinElementRectangle(skin); break;
    case SkinKind::Text: e = new SkinElementText(skin); break;
    case SkinKind::Container: e = new SkinElementContainer(skin); break;
    case SkinKind::Scrollarea: e = new SkinElementScrollarea(skin); break;
    case SkinKind::Timer: e = new SkinElementTimer(skin); break;
    case SkinKind::Hotspot: e = new SkinElementHotspot(skin); break;
    case SkinKind::Svg: e = new SkinElementSvg(skin); break;
    case SkinKind::External: e = new SkinElementExternal(skin); break;
    case SkinKind::Mark: e = new SkinElementMarker(skin); break;
    case SkinKind::Cloner: e = new SkinElementCloner(skin); break;
    case SkinKind::Video: e = new SkinElementVideo(skin); break;
    case SkinKind::Seekbar: e = new SkinElementSeekbar(skin); break;
    case SkinKind::Pdf: e = new SkinElementPdf(skin); break;
    case SkinKind::Lottie: e = new SkinElementLottie(skin); break;
    case SkinKind::Code: e = new SkinElementCode(skin); break;
    default: e = new SkinElement(skin); break; // "element", "resizeable" and unknown values
    }
    SkinElementSPtr pointer(e);
    // Must happen before the element is handed out: load() passes the self pointer to the records
    // it creates and attaches children through it.
    pointer->setSelfPointer(pointer);
    return pointer;
}

// Reads one node into a new child of this element and returns it, or null when the node yields no
// element. During load() the new element has no parent yet, so parentPixelWidth() and
// parentPixelHeight() give the size of the skin.
SkinElementSPtr SkinElement::fromXml(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    const SkinSPtr s = skinPointer();
    if (!s || !node)
        return {};
    // Each kind reads its hundred properties through this view: one walk
    // of the element, not one per property.
    node->indexChildren();
    int kind = elementKindOfNode(node);
    const QString keyword = node->getString("type");
    // An unknown word also ends up as kind None. Comparing it with the word for value 0 separates
    // it from a node that names that kind outright.
    if (kind == SkinKind::None && !keyword.isEmpty() && keyword != SkinVocabulary::keyword(SkinEnum::ElementKind, 0)) {
        // A kind of a newer version or a hand edit: kept whole, with its
        // children in the tree; the reader says once which kinds these were.
        if (!s->unknownKinds.contains(keyword))
            s->unknownKinds.append(keyword);
        const SkinElementSPtr element(new SkinElementUnknown(s, keyword));
        element->setSelfPointer(element);
        element->load(node, archive);
        appendChild(element);
        return element;
    }
    if (kind == SkinKind::None) {
        // Untyped nodes of old files are pictures or nothing.
        if (node->imageNormal().isEmpty())
            return {};
        // A second picture for the pointer-over state is what makes an untyped node a button.
        kind = node->imageOver().isEmpty() ? SkinKind::Image : SkinKind::Button;
    }
    if (kind == SkinKind::Swf) {
        if (s->showMessages)
            FhAsker::warning(SkinFileTexts::loadingSkinTitle(), SkinFileTexts::swfRemoved());
        // The file still holds what was dropped, so it must not be saved over silently.
        s->changedByLoad = true;
        return {};
    }
    // Not null here, since None and Swf were dealt with above.
    const SkinElementSPtr element = create(kind, s);
    element->load(node, archive);
    appendChild(element);
    return element;
}

namespace {

// Kinds whose reading sets only the element's own members and records from
// its view: no asset, image or font, no note in the skin (unknown kinds), no
// question (removed kinds), nothing static but the constant keyword tables.
bool readsOnlyItsView(HlvConfigSkinElement *node)
{
    node->indexChildren();
    const int kind = elementKindOfNode(node);
    if (kind != SkinKind::Container && kind != SkinKind::Rectangle)
        return false;
    // load() reads the child nodes as well, so one descendant of another kind rules out the whole
    // subtree.
    for (HlvConfigSkinElement *child : node->elements()) {
        if (!readsOnlyItsView(child))
            return false;
    }
    return true;
}

} // namespace

// Reads a subtree without attaching it, leaving that to the caller. Null means that nothing was
// read, either for lack of a node or skin or because the subtree holds a kind other than
// containers and rectangles.
SkinElementSPtr SkinElement::readDetached(HlvConfigSkinElement *node, const SkinSPtr &skin)
{
    if (!skin || !node || !readsOnlyItsView(node))
        return {};
    // As fromXml() reads it: the element is loaded before it has a parent.
    const SkinElementSPtr element = create(elementKindOfNode(node), skin);
    // No archive is needed, because the kinds let through above load no assets. The children are
    // still attached to this element as they are read.
    element->load(node, nullptr);
    return element;
}

void SkinElement::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    // Every kind writes its hundred properties through this view: one walk
    // of the element, not one per property.
    node->indexChildren();
    // A negative counter means that this element is not written itself, just its children. Started
    // at -1, the root raises it to 0, its first child is written and raises it to 1, and at the
    // end it equals the number of elements written.
    if (counter >= 0) {
        writeElementKind(node, kind());
        node->setId(id);
        node->setHighlightColor(highlightColor);
        node->setDouble("x", x);
        node->setDouble("y", y);
        node->setXPosCSS(xPosCSS);
        node->setYPosCSS(yPosCSS);
        node->setUseXPosCSS(useXPosCSS);
        node->setUseYPosCSS(useYPosCSS);
        writeKeyword(node, "xunit", SkinEnum::Unit, m_xUnit);
        writeKeyword(node, "yunit", SkinEnum::Unit, m_yUnit);
        node->setAlpha(alpha);
        // The same value under the second key, which load() consults when the first one reads 1.
        node->setDouble("Alpha", double(alpha));
        node->setAngle(angle);
        node->setScaleX(scaleX);
        node->setScaleY(scaleY);
        node->setVisible(visible);
        // Pixel sizes whatever the unit of the position; load() of this class does not read them
        // back.
        node->setCenter(center);
        node->setWidth(pixelWidth());
        node->setHeight(pixelHeight());
        node->setAnchor(anchor);
        node->setZIndex(zIndex);
        node->setPermeable(permeable);
        node->setHotspotProxy(hotspotProxy);
        node->setHandCursor(handCursor);
        node->setNotInHTML5(isNotInHtml5());
        node->setCssClasses(cssClasses);
        node->setCssStyles(cssStyles);
        node->setCssStylesInner(cssStylesInner);
        node->setKeyCode(keyCode);
        node->setNoTranslation(noTranslation);
        node->setTabIndex(tabIndex);
        node->setAriaLabel(ariaLabel);
        node->setAriaDescription(ariaDescription);
        node->setAriaDetails(ariaDetails);
        node->setAriaRole(ariaRole);
        node->setAriaHidden(ariaHidden);
        node->setNotes(notes);
        node->setGuiHide(guiHide);
        node->setGuiTreeClose(guiTreeClose);
        node->setGuiLock(guiLock);
        for (const SkinElementActionSPtr &action : std::as_const(actions)) {
            // An action without a type is left out, so it is gone once the skin has been saved and
            // read again. Modifiers below need both a type and a source to be written.
            if (action->actionType != 0)
                action->save(node->addAction());
        }
        for (const SkinElementModifierSPtr &modifier : std::as_const(modifiers)) {
            if (modifier->modifierType != 0 && modifier->modifierSource != 0)
                modifier->save(node->addModifier());
        }
        for (const SkinElementLogicBlockSPtr &block : std::as_const(logicBlocks))
            block->save(node->addLogicBlock());
    }
    ++counter;
    for (const SkinElementSPtr &child : std::as_const(children))
        child->save(node->addElement(), archive, counter);
}

void SkinElement::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    const int storedAnchor = node->anchor();
    // An anchor is one of nine places, three columns by three rows. A value outside 0 to 8 leaves
    // the anchor as it was.
    if (storedAnchor >= 0 && storedAnchor <= 8)
        anchor = storedAnchor;
    id = node->id();
    highlightColor = node->highlightColor();
    x = node->getDouble("x", 0);
    y = node->getDouble("y", 0);
    xPosCSS = node->xPosCSS();
    yPosCSS = node->yPosCSS();
    useXPosCSS = node->useXPosCSS();
    useYPosCSS = node->useYPosCSS();
    m_xUnit = readKeyword(node, "xunit", SkinEnum::Unit, "pixels", SkinUnit::Pixels);
    m_yUnit = readKeyword(node, "yunit", SkinEnum::Unit, "pixels", SkinUnit::Pixels);
    // Some files carry the opacity only under its capitalised key.
    alpha = node->alpha();
    // A stored 1 cannot be told from a missing entry. An alpha of 0.7 therefore stands whatever
    // the other key says, while 1 gives way to a second value of 0.4.
    if (alpha == 1.0f) {
        const float second = float(node->getDouble("Alpha", 1));
        if (second != 1.0f)
            alpha = second;
    }
    angle = node->angle();
    scaleX = node->scaleX();
    scaleY = node->scaleY();
    visible = node->visible();
    center = node->center();
    zIndex = node->zIndex();
    readFlagIfSet(node, "permeable", permeable);
    hotspotProxy = node->hotspotProxy();
    readFlagIfSet(node, "handcursor", handCursor);
    notInHTML5 = node->notInHTML5();
    cssClasses = node->cssClasses();
    cssStyles = node->cssStyles();
    cssStylesInner = node->cssStylesInner();
    keyCode = node->keyCode();
    noTranslation = node->noTranslation();
    tabIndex = node->tabIndex();
    ariaLabel = node->ariaLabel();
    ariaDescription = node->ariaDescription();
    ariaDetails = node->ariaDetails();
    ariaRole = node->ariaRole();
    ariaHidden = node->ariaHidden();
    notes = node->notes();
    guiHide = node->guiHide();
    guiTreeClose = node->guiTreeClose();
    guiLock = node->guiLock();

    // An element read on its own (clipboard previews) gets no records or children.
    const SkinSPtr s = skinPointer();
    if (!s)
        return;
    const SkinElementSPtr me = selfPointer();
    for (HlvConfigSkinElementAction *actionNode : node->actions()) {
        const int type = actionNode->actionType();
        // These become modifiers and are not kept as actions. They come before the node's own
        // modifiers in the list, as those are read afterwards.
        if (type >= FirstModifierAction) {
            modifiers.append(modifierFromAction(actionNode, type, me));
            continue;
        }
        auto action = SkinElementActionSPtr::create(me);
        action->load(actionNode);
        if (action->actionSource == 0)
            action->actionSource = action->actionType >= 1 && action->actionType <= 6 ? PressedSource : ClickSource;
        // Documents without a version kept both coordinates apart.
        if (s->version == 0 && action->actionType == TogglePositionAction) {
            // Values 40 and 25 become "40/25".
            action->actionValue = actionNode->actionValue() + QLatin1Char('/') + actionNode->actionValue2();
            action->actionValue2.clear();
        }
        actions.append(action);
    }
    for (HlvConfigSkinElementModifier *modifierNode : node->modifiers()) {
        auto modifier = SkinElementModifierSPtr::create(me);
        modifier->load(modifierNode);
        modifiers.append(modifier);
    }
    for (HlvConfigSkinElementLogic *blockNode : node->logicBlocks()) {
        auto block = SkinElementLogicBlockSPtr::create(me, SkinLogicProperty::Position);
        block->load(blockNode);
        logicBlocks.append(block);
    }
    // fromXml() appends the child to this element by itself. Nodes it turns away, such as those of
    // the removed kind, leave no gap.
    for (HlvConfigSkinElement *childNode : node->elements())
        fromXml(childNode, archive);
}

// Element geometry: anchors, units, pixel positions and sizes, borders, the
// rectangles the editor draws, hit tests and picking, scroll-area content
// size, and the conversion of positions written by skins before version 3.

float SkinElement::parentPixelWidth() const
{
    if (const SkinElementSPtr p = parentElement())
        return p->pixelWidth();
    const SkinSPtr s = skinPointer();
    return s ? float(s->width) : 0.0f;
}

float SkinElement::parentPixelHeight() const
{
    if (const SkinElementSPtr p = parentElement())
        return p->pixelHeight();
    const SkinSPtr s = skinPointer();
    return s ? float(s->height) : 0.0f;
}

// Without a box of its own the element has no size, except that the one without a parent spans the
// skin.
float SkinElement::pixelWidth() const
{
    const SkinSPtr s = skinPointer();
    if (!s || parentElement())
        return 0;
    return float(s->width);
}

float SkinElement::pixelHeight() const
{
    const SkinSPtr s = skinPointer();
    if (!s || parentElement())
        return 0;
    return float(s->height);
}

// The point, in skin coordinates, from which the offset x is counted. It lies inside the parent's
// border: a parent at 100 with a left border of 5 and a width of 200 gives 105, 205 or 305 for the
// left, middle or right column. The parent's pixelX() asks its own parent in turn, so positions
// add up along the tree.
float SkinElement::anchorOriginX() const
{
    if (!skinPointer())
        return 0;
    const SkinElementSPtr p = parentElement();
    const float w = p ? p->pixelWidth() : parentPixelWidth();
    const float base = p ? p->pixelX() + float(p->borderLeft()) : 0.0f;
    switch (column(anchor)) {
    case 1: return base + w * 0.5f;
    case 2: return base + w;
    default: return base;
    }
}

float SkinElement::anchorOriginY() const
{
    if (!skinPointer())
        return 0;
    const SkinElementSPtr p = parentElement();
    const float h = p ? p->pixelHeight() : parentPixelHeight();
    const float base = p ? p->pixelY() + float(p->borderTop()) : 0.0f;
    switch (row(anchor)) {
    case 1: return base + h * 0.5f;
    case 2: return base + h;
    default: return base;
    }
}

double SkinElement::xPixels() const
{
    // Percentages refer to the parent's width: 25 in a parent 400 wide is 100 pixels.
    return m_xUnit == SkinUnit::Pixels ? x : double(parentPixelWidth()) * x / 100;
}

double SkinElement::yPixels() const
{
    return m_yUnit == SkinUnit::Pixels ? y : double(parentPixelHeight()) * y / 100;
}

// The left outer edge, border included, in skin coordinates. In the right column the offset counts
// leftwards from the origin: origin 305, offset 10, width 50 and borders of 2 on both sides give
// 305 - 10 - 50 - 4 = 241.
float SkinElement::pixelX() const
{
    const double origin = anchorOriginX();
    const double off = xPixels();
    const double w = pixelWidth();
    switch (column(anchor)) {
    // The middle of the area inside the border sits on the origin, so half the width and the left
    // border are taken off.
    case 1: return float(origin + off - w * 0.5 - borderLeft());
    case 2: return float(origin - off - w - borderLeftRight());
    default: return float(origin + off);
    }
}

float SkinElement::pixelY() const
{
    const double origin = anchorOriginY();
    const double off = yPixels();
    const double h = pixelHeight();
    switch (row(anchor)) {
    case 1: return float(origin + off - h * 0.5 - borderTop());
    case 2: return float(origin - off - h - borderTopBottom());
    default: return float(origin + off);
    }
}

// pixelX() expressed in the element's own unit: an edge at 100 in a parent 400 wide reads 25 for a
// percent position. setPixelX() takes a value in this form.
float SkinElement::canvasLeft() const
{
    if (!skinPointer())
        return 0;
    if (m_xUnit != SkinUnit::Percent)
        return pixelX();
    return float(roundTwo(double(pixelX()) / parentPixelWidth() * 100));
}

float SkinElement::canvasTop() const
{
    if (!skinPointer())
        return 0;
    if (m_yUnit != SkinUnit::Percent)
        return pixelY();
    return float(roundTwo(double(pixelY()) / parentPixelHeight() * 100));
}

// Solves pixelX() for x, so a change to one must be mirrored in the other. With the right column,
// origin 305, width 50 and borders of 4 in sum, an edge at 241 gives 305 - 241 - 50 - 4 = 10.
void SkinElement::setCanvasX(float canvasX)
{
    const double origin = anchorOriginX();
    const double w = pixelWidth();
    double b;
    switch (column(anchor)) {
    case 1: b = canvasX - origin + w * 0.5 + borderLeft(); break;
    case 2: b = origin - canvasX - w - borderLeftRight(); break;
    default: b = canvasX - origin; break;
    }
    // Stored as whole pixels or hundredths of a percent, so pixelX() may afterwards differ
    // slightly from the value asked for.
    x = m_xUnit == SkinUnit::Pixels ? roundWhole(b) : roundTwo(b / parentPixelWidth() * 100);
}

void SkinElement::setCanvasY(float canvasY)
{
    const double origin = anchorOriginY();
    const double h = pixelHeight();
    double b;
    switch (row(anchor)) {
    case 1: b = canvasY - origin + h * 0.5 + borderTop(); break;
    case 2: b = origin - canvasY - h - borderTopBottom(); break;
    default: b = canvasY - origin; break;
    }
    y = m_yUnit == SkinUnit::Pixels ? roundWhole(b) : roundTwo(b / parentPixelHeight() * 100);
}

void SkinElement::setPixelX(float value)
{
    if (!skinPointer())
        return;
    // Turned into pixels first, because setCanvasX() expects them whatever the unit is.
    if (m_xUnit == SkinUnit::Percent)
        value = parentPixelWidth() * value / 100;
    setCanvasX(value);
}

void SkinElement::setPixelY(float value)
{
    if (!skinPointer())
        return;
    if (m_yUnit == SkinUnit::Percent)
        value = parentPixelHeight() * value / 100;
    setCanvasY(value);
}

// Converts the stored number so that the element stays in place, without the rounding of
// setCanvasX(). The old unit is not looked at, so call this just when the unit really changes: 100
// pixels in a parent 400 wide become 25 percent, and a repeated call for percent would make that
// 6.25.
void SkinElement::changeXUnit(int unit)
{
    const double v = x;
    m_xUnit = unit;
    const double wp = parentPixelWidth();
    x = unit == SkinUnit::Percent ? v / wp * 100 : v * wp / 100;
}

void SkinElement::changeYUnit(int unit)
{
    const double v = y;
    m_yUnit = unit;
    const double hp = parentPixelHeight();
    y = unit == SkinUnit::Percent ? v / hp * 100 : v * hp / 100;
}

void SkinElement::moveX(float delta)
{
    // Going through skin coordinates makes a positive delta move the element right under any
    // anchor, although x itself shrinks in the right column.
    setCanvasX(pixelX() + delta);
}

void SkinElement::moveY(float delta)
{
    setCanvasY(pixelY() + delta);
}

void SkinElement::setAnchor(int value)
{
    if (value < 0 || value > 8)
        return;
    // Both edges are read before the anchor changes, as pixelX() and pixelY() depend on it.
    // Writing them back under the new anchor keeps the element where it is: 50 wide at x 10 in a
    // borderless parent 400 wide, it gets x 340 in the right column.
    const float cx = pixelX();
    const float cy = pixelY();
    anchor = value;
    setCanvasX(cx);
    setCanvasY(cy);
}

// How far the anchor point lies from the left outer edge, the same amount that pixelX() takes off:
// with width 50 and borders of 2 it is 0, 27 or 54.
int SkinElement::horizontalPosition() const
{
    switch (column(anchor)) {
    case 1: return toInt(pixelWidth() * 0.5 + borderLeft());
    case 2: return toInt(pixelWidth() + borderLeftRight());
    default: return 0;
    }
}

int SkinElement::verticalPosition() const
{
    switch (row(anchor)) {
    case 1: return toInt(pixelHeight() * 0.5 + borderTop());
    case 2: return toInt(pixelHeight() + borderTopBottom());
    default: return 0;
    }
}

QRect SkinElement::boundingRect() const
{
    return QRect(toInt(pixelX()), toInt(pixelY()), toInt(pixelWidth() + borderLeftRight()),
                 toInt(pixelHeight() + borderTopBottom()));
}

QPointF SkinElement::positionPoint() const
{
    return QPointF(pixelX(), pixelY());
}

QRect SkinElement::selectionRect(bool) const
{
    // Two pixels more on each side of the box, hence 4 on the size. An element without size thus
    // still has a small area that can be hit.
    return QRect(toInt(pixelX() - 2), toInt(pixelY() - 2), toInt(pixelWidth() + 4), toInt(pixelHeight() + 4));
}

QRect SkinElement::boundingRectWithChildren(bool flag) const
{
    QRect r = boundingRect();
    for (const SkinElementSPtr &child : children)
        r = r.united(child->boundingRectWithChildren(flag));
    return r;
}

bool SkinElement::intersects(const QRect &rect) const
{
    return rect.intersects(boundingRect());
}

bool SkinElement::hitTest(int px, int py, bool, SkinElementSPtr scope) const
{
    if (!skinPointer())
        return false;
    const QPoint point(px, py);
    const SkinElementSPtr p = parentElement();
    // A scroll area clips what lies in it: the point must fall within every such ancestor except
    // the scope itself. A direct child of the scope skips this test.
    if (p != scope) {
        for (SkinElementSPtr a = p; a; a = a->parentElement()) {
            if (a != scope && a->kind() == SkinKind::Scrollarea && !a->selectionRect(false).contains(point))
                return false;
        }
    }
    // A locked element is not hit itself, but elementAt() still finds its children.
    return !guiLock && selectionRect(false).contains(point);
}

SkinElementSPtr SkinElement::elementAt(int px, int py, bool precise, SkinElementSPtr scope) const
{
    const SkinSPtr s = skinPointer();
    // A hidden element takes its whole subtree out of the search.
    if (!s || guiHide)
        return {};
    SkinElementSPtr candidate;
    // From the last child to the first, so of overlapping siblings the later one wins.
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        const SkinElementSPtr found = children[i]->elementAt(px, py, precise, scope);
        if (!found)
            continue;
        // A permeable hit is just remembered while the earlier siblings are tried. A solid one
        // among them wins; if there is none, the permeable element tried last is kept.
        if (precise && found->permeable) {
            candidate = found;
            continue;
        }
        return found;
    }
    // A remembered permeable descendant still goes before this element, whose own hit counts when
    // there is none.
    if (hitTest(px, py, precise, scope))
        return candidate ? candidate : s->findElement(this);
    return candidate;
}

namespace {

// The stored offset for a position t written under the old convention:
// `own` is the element's size in its unit, `border` its left (top) border,
// `parentSize` and `parentBorder` those of the parent, `place` its column (row).
double legacyOffset(double t, bool percent, double own, double border, double parentSize, double parentBorder,
                    int place)
{
    // Old percentages refer to the parent's size plus its border, and half of each border was part
    // of the position. Position 25 percent, border 3, parent size 400 and parent border 5 in the
    // left column: 25 - 0.370 - 0.617 = 24.012 of 405, which is 24.3125 of 400.
    const double f = parentSize + parentBorder;
    double g = border;
    if (percent)
        g = g / f * 100;
    g *= 0.5;
    double l = parentBorder;
    if (percent)
        l = l / f * 100;
    l *= 0.5;
    // In pixels the parent's half border is rounded up and the element's own is cut off below.
    // Borders of 5 and 3 count as 3 and 1, so an old left position of 100 becomes 96.
    if (!percent)
        l = std::ceil(l);
    const double G = percent ? g : std::trunc(g);
    switch (place) {
    case 1:
        return own * 0.5 + t;
    case 2:
        // The old value ran from the right anchor to the left edge and was negative inside the
        // parent; the new one counts leftwards to the right edge. With size 50 and the borders
        // above, -160 becomes 106.
        return -(t + own + G + l);
    default: {
        double v = t - G - l;
        if (percent)
            v = v * f / parentSize;
        return v;
    }
    }
}

} // namespace

// Unit, anchor, size and parent enter the conversion, so they must be in place before this is
// called. Without a parent the size of the skin is used with a border of 0.
void SkinElement::setLegacyX(float value)
{
    const bool percent = m_xUnit == SkinUnit::Percent;
    const SkinElementSPtr p = parentElement();
    const double parentBorder = p ? p->borderLeft() : 0;
    x = legacyOffset(value, percent, percent ? percentWidth() : pixelWidth(), borderLeft(), parentPixelWidth(),
                     parentBorder, column(anchor));
}

void SkinElement::setLegacyY(float value)
{
    const bool percent = m_yUnit == SkinUnit::Percent;
    const SkinElementSPtr p = parentElement();
    const double parentBorder = p ? p->borderTop() : 0;
    y = legacyOffset(value, percent, percent ? percentHeight() : pixelHeight(), borderTop(), parentPixelHeight(),
                     parentBorder, row(anchor));
}

// Which player events re-run a logic block, and the logic queries of
// elements and blocks that the script generators and logic editor ask.

SkinElementLogicBlockSPtr SkinElement::logicBlock(int property) const
{
    // The first block for the property counts; a later one for the same property is not seen here.
    for (const SkinElementLogicBlockSPtr &block : logicBlocks) {
        if (block->logicProperty == property)
            return block;
    }
    return {};
}

QList<SkinElementLogicBlockSPtr> SkinElement::logicBlocksWithTrigger(int trigger) const
{
    QList<SkinElementLogicBlockSPtr> result;
    for (const SkinElementLogicBlockSPtr &block : logicBlocks) {
        // Gathered over the whole block before it is added, so a block with several matching
        // conditions appears once in the result.
        bool uses = false;
        for (const SkinElementLogicExpressionSPtr &expression : block->expressions) {
            for (const SkinElementLogicConditionSPtr &condition : expression->conditions)
                uses = uses || condition->logicTrigger == trigger;
        }
        if (uses)
            result.append(block);
    }
    return result;
}
