// Walks, look-ups and changes of the element tree; element naming for the
// skin file and generated scripts; scope and tree-row queries; code element
// headers, cloner tag entries and the skin folders.

#include "fhsettingkeys.h"
#include "skin.h"
#include "skinelementimage.h"
#include "skinelementrectangle.h"
#include "skinfiletexts.h"
#include "skinfunctions.h"
#include "skinrecords.h"
#include "skintreewalk.h"
#include "skinvocabulary.h"

#include "fhplatform.h"
#include "fhsystem.h"
#include "hlvpanoramaprojectfile.h"

#include <QRegularExpression>
#include <QSet>

#include <functional>

namespace {

using Matcher = std::function<bool(const QString &)>;

// Tests the ids below `element` depth first, a parent before its children, and stops at the first
// hit; `element` itself is not tested. With children A (holding A1) and B, the order is A, A1, B,
// so a match inside A wins over B.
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

// Three spellings name the element itself. The comparison is exact and case-sensitive, so "$Self"
// is treated as an ordinary id.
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

using SkinTreeWalk::breadthFirstBelow;

// Depth first, a parent before its children, siblings from the last to the
// first: the order in which file base names are given.
template<class Visit>
void stackOrder(const SkinElementSPtr &root, bool includeRoot, Visit visit)
{
    if (!root)
        return;
    // An explicit stack takes the place of recursion. Children are pushed first to last and taken
    // from the end, so the last sibling comes out first: a root with A (holding A1, A2) and B
    // gives B, A, A2, A1.
    QList<SkinElementSPtr> stack;
    if (includeRoot) {
        stack.append(root);
    } else {
        for (const SkinElementSPtr &child : root->children)
            stack.append(child);
    }
    while (!stack.isEmpty()) {
        const SkinElementSPtr e = stack.takeLast();
        visit(e);
        for (const SkinElementSPtr &child : e->children)
            stack.append(child);
    }
}

// Looks depth first for the first element below `element` that is a Kind or derives from it. The
// hit is handed back through the skin's own search, so an element without a skin gets null.
template<class Kind>
SkinElementSPtr findFirstOf(const SkinElement *element)
{
    const SkinSPtr skin = element->skinPointer();
    if (!skin)
        return {};
    // A std::function because the lambda calls itself by name.
    const std::function<SkinElementSPtr(const SkinElement *)> search = [&](const SkinElement *e) -> SkinElementSPtr {
        for (const SkinElementSPtr &child : e->children) {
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

// ---- changes of the tree --------------------------------------------------

void SkinElement::insertChildAt(int index, SkinElementSPtr child)
{
    // An element without a skin takes no children; a null child is ignored as well.
    if (!child || !skinPointer())
        return;
    child->setParent(selfPointer(), index);
}

// Detaches `element` wherever it sits below this one and tells whether it was found. The direct
// children are all compared before any subtree is entered.
bool SkinElement::removeDescendant(const SkinElementSPtr &element)
{
    for (const SkinElementSPtr &child : children) {
        if (child == element) {
            // A null parent with index -1 detaches the element. The return follows at once, so the
            // loop does not step on through a child list that the call may have changed.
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

void SkinElement::setMarkedRecursive(bool flag)
{
    marked = flag;
    for (const SkinElementSPtr &child : children)
        child->setMarkedRecursive(flag);
}

// ---- look-ups -------------------------------------------------------------

SkinElementSPtr SkinElement::findById(const QString &id, bool pattern) const
{
    // Only descendants are tested, not this element. An empty id matches the first descendant that
    // has no id, so callers that mean "no reference" must check for that first.
    if (!pattern)
        return findMatching(this, [&id](const QString &candidate) { return candidate == id; });
    // Anchoring makes the expression cover the whole id: "btn" does not match "btn_2", while
    // "btn.*" does. An invalid expression finds nothing.
    const QRegularExpression expression(QRegularExpression::anchoredPattern(id));
    if (!expression.isValid())
        return {};
    return findMatching(this, [&expression](const QString &candidate) {
        return expression.match(candidate).hasMatch();
    });
}

// Resolves a target as seen from this element, nearest scope first: the self and parent words,
// then its own subtree, then the parent's subtree with the siblings, then everything below the
// root. With duplicate ids the closer scope therefore wins, and the same id can resolve
// differently from two elements.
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
    // A self or parent word that gives no element, such as the parent of the root, falls through
    // and is looked up as an id.
    if (result)
        return result;
    result = findById(target, pattern);
    if (!result) {
        if (const SkinElementSPtr p = parentElement())
            result = p->findById(target, pattern);
    }
    if (!result && skin->root)
        result = skin->root->findById(target, pattern);
    return result;
}

// Compares pointers, not ids. An element does not count as its own ancestor.
bool SkinElement::isAncestorOf(const SkinElementSPtr &element) const
{
    for (const SkinElementSPtr &child : children) {
        if (child == element || child->isAncestorOf(element))
            return true;
    }
    return false;
}

namespace {

// Adds the element's own id before those of its children, skipping empty ids and ids already seen.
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
    // Ids already in the caller's list count as seen, so several subtrees can be gathered into one
    // list without repeats.
    collectInto(this, ids, seen);
}

SkinElementSPtr SkinElement::outermostCloner() const
{
    SkinElementSPtr outermost;
    // The walk ends before the element that has no parent, so the root is not considered. Each
    // cloner met on the way up replaces the one before: in root > A > B > text, with A and B
    // cloners, the text gets A, while parentCloner gives B.
    for (SkinElementSPtr e = parentElement(); e && e->parentElement(); e = e->parentElement()) {
        if (e->kind() == SkinKind::Cloner)
            outermost = e;
    }
    return outermost;
}

// Looks at this element's own logic blocks only; the children are not asked.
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

// Turns a raw pointer into the shared pointer the tree holds. Only addresses are compared, and the
// result is null when the element does not hang in this skin's tree. Each call for an element
// other than the root walks the whole tree, so avoid it in tight loops.
SkinElementSPtr Skin::findElement(const SkinElement *element) const
{
    if (!root || !element)
        return {};
    if (root.data() == element)
        return root;
    SkinElementSPtr found;
    breadthFirstBelow(root, [&](const SkinElementSPtr &e) {
        // The walk cannot be stopped early, so once there is a hit the remaining visits do
        // nothing.
        if (!found && e.data() == element)
            found = e;
    });
    return found;
}

// The root is included. Siblings come last to first, not in document order, and codeElementStyles
// passes that order on.
QList<SkinElementSPtr> Skin::elementsOfKind(int kind) const
{
    QList<SkinElementSPtr> result;
    stackOrder(root, true, [&](const SkinElementSPtr &e) {
        if (e->kind() == kind)
            result.append(e);
    });
    return result;
}

// The first variable of that name wins. The pointer stays owned by the skin and must not be
// deleted by the caller.
SkinVariable *Skin::findVariable(const QString &name) const
{
    for (SkinVariable *variable : variables) {
        if (variable->name == name)
            return variable;
    }
    return nullptr;
}

// ---- naming ---------------------------------------------------------------

QString fileBaseNameFromId(const QString &text)
{
    // Keeps only 0-9, a-z and the underscore, with spaces turned into underscores. Capitals are
    // dropped, not converted, so callers lower the text first: "3 Buttons" lowered gives
    // "3_buttons" and then "_3_buttons".
    QString name;
    for (QChar c : text) {
        if (c == QLatin1Char(' '))
            c = QLatin1Char('_');
        const char16_t u = c.unicode();
        if ((u >= u'0' && u <= u'9') || u == u'_' || (u >= u'a' && u <= u'z'))
            name.append(c);
    }
    // The name must not be empty before front() is called below. An id with no usable character
    // becomes "_".
    if (name.isEmpty())
        name = QStringLiteral("_");
    if (name.front().isDigit())
        name.prepend(QLatin1Char('_'));
    // One pass can leave new pairs behind: "a___b" becomes "a__b" and only the second pass gives
    // "a_b".
    while (name.contains(QLatin1StringView("__")))
        name.replace(QLatin1StringView("__"), QLatin1StringView("_"));
    return name;
}

// Gives each element below the root a name that is unique within the skin. Three elements with the
// id "Button" get "button", "button0" and "button1", and among siblings the last one gets the
// plain name. Names depend on the tree order, so moving an element can rename others.
void Skin::assignFileBaseNames()
{
    QSet<QString> used;
    stackOrder(root, false, [&](const SkinElementSPtr &e) {
        const QString base = fileBaseNameFromId(e->id.toLower());
        QString name = base;
        for (int n = 0; used.contains(name); ++n)
            name = base + QString::number(n);
        used.insert(name);
        e->fileBaseName = name;
    });
}

// Same scheme as assignFileBaseNames but walked breadth first, so for duplicate ids the two names
// of one element can carry different numbers. Do not use one in place of the other.
void Skin::assignCodeNames()
{
    QSet<QString> used;
    breadthFirstBelow(root, [&](const SkinElementSPtr &e) {
        const QString base = fileBaseNameFromId(e->id.toLower());
        QString name = base;
        for (int n = 0; used.contains(name); ++n)
            name = base + QString::number(n);
        used.insert(name);
        e->codeName = name;
    });
}

// ---- generator queries ----------------------------------------------------

void Skin::videoServicesUsed(bool &youTube, bool &vimeo, SkinElementSPtr only) const
{
    // The flags are only ever set to true here, so the caller must initialise both. A service
    // counts as used when one of its videos has an action on a service event, or when a media
    // control action anywhere below the root targets such a video. `only` narrows the videos
    // considered, not the elements whose actions are searched.
    QStringList youTubeIds;
    QStringList vimeoIds;
    QStringList targets;
    breadthFirstBelow(root, [&](const SkinElementSPtr &e) {
        const auto *video = dynamic_cast<const SkinElementVideo *>(e.data());
        if (video && (video->videoType == 2 || video->videoType == 3) && (!only || only == e)) {
            for (const SkinElementActionSPtr &action : e->actions) {
                // Activate, deactivate and media ended need the service's events.
                if (action->actionSource == 17 || action->actionSource == 18 || action->actionSource == 21) {
                    (video->videoType == 2 ? youTube : vimeo) = true;
                    break;
                }
            }
            (video->videoType == 2 ? youTubeIds : vimeoIds).append(e->id);
        }
        // Targets are gathered first and matched after the walk, because an action may be met
        // before the video it controls.
        for (const SkinElementActionSPtr &action : e->actions) {
            switch (action->actionType) {
            case 46: case 47: case 48: case 49: case 51: case 53: case 63: // media control actions
                targets.append(action->actionTarget);
                break;
            default:
                break;
            }
        }
    });
    for (const QString &target : std::as_const(targets)) {
        if (youTubeIds.contains(target))
            youTube = true;
        else if (vimeoIds.contains(target))
            vimeo = true;
    }
}

QSet<SkinElementSPtr> Skin::cloneTemplates() const
{
    QSet<SkinElementSPtr> result;
    // An empty reference names no template (it would otherwise find any
    // element without id and take it out of the ordinary element code).
    const auto add = [&](const SkinElementSPtr &from, const QString &id) {
        if (id.isEmpty())
            return;
        // Resolved from the referring element, so a template close to a marker wins over one of
        // the same id elsewhere. The set keeps a template shared by several markers once.
        if (SkinElementSPtr found = from->resolveTargets(id, false))
            result.insert(found);
    };
    const auto visit = [&](const SkinElementSPtr &e) {
        if (const auto *marker = dynamic_cast<const SkinElementMarker *>(e.data())) {
            add(e, marker->normalCloneId);
            add(e, marker->activeCloneId);
        } else if (const auto *map = dynamic_cast<const SkinElementMap *>(e.data())) {
            add(e, map->mapMarkerCloneId);
        }
    };
    if (root) {
        // breadthFirstBelow leaves out its starting element, so the root is visited separately.
        visit(root);
        breadthFirstBelow(root, visit);
    }
    return result;
}

void Skin::markMarkerTemplates()
{
    if (!root)
        return;
    // Old flags are cleared first; otherwise an element that is no longer referenced would stay a
    // template. isTargetReachable reads these flags, so call this again after clone references or
    // the tree change.
    root->isCloneTemplate = false;
    breadthFirstBelow(root, [](const SkinElementSPtr &e) { e->isCloneTemplate = false; });
    const QSet<SkinElementSPtr> templates = cloneTemplates();
    for (const SkinElementSPtr &e : templates)
        e->isCloneTemplate = true;
}

QString Skin::codeElementStyles() const
{
    QString styles;
    for (const SkinElementSPtr &e : elementsOfKind(SkinKind::Code)) {
        const auto *code = static_cast<const SkinElementCode *>(e.data());
        if (!code->isNotInHtml5() && code->code.startsWith(QLatin1StringView("/*!")))
            styles += extractCodeStyle(code->code);
    }
    // The result is a single line: runs of white space, line breaks included, shrink to one space,
    // and single quotes become double quotes.
    return styles.replace(QLatin1Char('\''), QLatin1Char('"')).simplified();
}

void Skin::setSize(int newWidth, int newHeight)
{
    width = newWidth;
    height = newHeight;
}

void Skin::setHeight(int newHeight)
{
    height = newHeight;
}

// ---- code element headers -------------------------------------------------

void splitCodeHeader(const QString &code, QString &header, QString &body)
{
    QString s = code.mid(3);
    // Nested comments are dropped; the text right after one is kept, so a
    // quote or brace of the declaration that follows it survives.
    for (qsizetype open = s.indexOf(QLatin1StringView("/*")); open >= 0; open = s.indexOf(QLatin1StringView("/*"))) {
        const qsizetype close = s.indexOf(QLatin1StringView("*/"), open + 2);
        if (close < 0)
            return;
        s.remove(open, close + 2 - open);
    }
    const qsizetype end = s.indexOf(QLatin1StringView("*/"));
    if (end < 0)
        return;
    header = s.left(end);
    body = s.mid(end + 2);
}

QString extractCodeStyle(const QString &code)
{
    if (!code.startsWith(QLatin1StringView("/*!")))
        return QString();
    QString header;
    QString body;
    splitCodeHeader(code, header, body);
    const QLatin1StringView open("<style>");
    const qsizetype start = header.indexOf(open);
    if (start < 0)
        return QString();
    const qsizetype from = start + open.size();
    const qsizetype end = header.indexOf(QLatin1StringView("</style>"), from);
    // Without a closing tag the style runs to the end of the header.
    return end < 0 ? header.mid(from) : header.mid(from, end - from);
}

QString SkinElementCode::propertiesJson() const
{
    if (!code.startsWith(QLatin1StringView("/*!")))
        return QString();
    QString header;
    QString body;
    splitCodeHeader(code, header, body);
    // The style goes first, because its braces would otherwise widen the span from the first "{"
    // to the last "}" that is cut out below.
    if (header.contains(QLatin1StringView("<style>"))) {
        const QString style = extractCodeStyle(code);
        if (!style.isEmpty())
            header.remove(style);
    }
    if (!header.contains(QLatin1StringView("\"fhproperties\"")))
        return QString();
    const qsizetype open = header.indexOf(QLatin1Char('{'));
    const qsizetype close = header.lastIndexOf(QLatin1Char('}'));
    if (open < 0 || close < open)
        return QString();
    // The text is cut out as it stands and not parsed, so it may still be invalid JSON.
    return header.mid(open, close - open + 1);
}

// ---- cloner tag entries ---------------------------------------------------

QString clonerTagEntryTag(const QString &entry)
{
    // An entry reads tag|title|description. "a|b|c|d" gives the tag "a", the title "b" and the
    // description "c|d"; a plain "a" is both tag and title and has no description.
    return entry.section(QLatin1Char('|'), 0, 0);
}

QString clonerTagEntryTitle(const QString &entry)
{
    if (!entry.contains(QLatin1Char('|')))
        return entry;
    return entry.section(QLatin1Char('|'), 1, 1);
}

QString clonerTagEntryDescription(const QString &entry)
{
    if (entry.count(QLatin1Char('|')) < 2)
        return QString();
    return entry.section(QLatin1Char('|'), 2);
}

// ---- folders --------------------------------------------------------------

namespace {

QDir settingOrFallback(const QString &key, const char *fallbackFolder)
{
    return settingOrVendorDataFolder(key, QLatin1StringView(fallbackFolder));
}

} // namespace

QDir skinComponentsDir()
{
    return settingOrFallback(FhSettingKeys::general::skin_componentsdir.name, SkinFileTexts::componentsFolder);
}

QDir skinDir(bool vr)
{
    // The project's resolution of bare skin names reads the same folders.
    return projectSkinDir(vr);
}

// ---- scopes and tree rows -------------------------------------------------

bool SkinElement::isTargetReachable(const SkinElementSPtr &target) const
{
    const SkinSPtr skin = skinPointer();
    if (!skin || !target)
        return false;
    const SkinElementSPtr me = skin->findElement(this);
    if (!me)
        return false;
    // The search starts below this element even if it is a cloner itself. Cloners and templates
    // met further down can be targets, but what lies inside them is out of reach.
    QList<SkinElementSPtr> stack{me};
    while (!stack.isEmpty()) {
        const SkinElementSPtr e = stack.takeLast();
        for (const SkinElementSPtr &child : e->children) {
            if (child == target)
                return true;
            if (child->kind() != SkinKind::Cloner && !child->isCloneTemplate)
                stack.append(child);
        }
    }
    return false;
}

// Stores the depth in the whole subtree and returns the number of visible rows. Started with -1,
// the element itself is no row and its children get depth 0.
int SkinElement::updateTreeDepth(int depth)
{
    treeDepth = depth;
    int count = depth < 0 ? 0 : 1;
    for (const SkinElementSPtr &child : children) {
        // The call comes before the test so that depths inside a closed element are updated too;
        // only its rows are left out. A closed element with two children counts as 1.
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
    // A kind not listed here refuses a set value, so a new kind must be added to take part.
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
    // Starts at the parent, so an element of the wanted kind does not find itself.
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
