// The skin document's life, selection and focus, content bounds and ids,
// and its warnings.

#include "skinmodel2.h"

#include "fhproject.h"
#include "hlvpanoramaproject.h"
#include "skinelementaction.h"
#include "skinelementimage.h"
#include "skinelementlogicblock.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementmap.h"
#include "skinelementmarker.h"
#include "skinelementnodeimage.h"
#include "skinelementpdf.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementvideo.h"
#include "skinidindex.h"
#include "skinsound.h"
#include "skintreewalk.h"
#include "skinvariable.h"
#include "skinvocabulary.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <utility>
#include <vector>

QSharedPointer<HlvPanoramaProject> panoramaProjectFromWeak(const QWeakPointer<QObject> &project)
{
    return project.toStrongRef().objectCast<HlvPanoramaProject>();
}

SkinModel2::SkinModel2(QSharedPointer<FhProject> project)
    : QObject(nullptr)
    , Skin(project)
{
}

SkinModel2::~SkinModel2() = default;

void SkinModel2::resetSkin(QSharedPointer<SkinModel2> self)
{
    selfRef = self;
    reset();
}

void SkinModel2::reset()
{
    // The old tree goes away: nothing may keep it alive or point into it.
    selectedElements.clear();
    m_activeElement.reset();
    m_openedContainer.reset();
    containerOpened = false;
    highlightedElement.reset();
    selectedSound = nullptr;
    clearWarnings();
    clearVariableWarnings();
    Skin::reset();
    updateContentBounds();
}

int SkinModel2::load(const QString &path, bool report)
{
    selectedElements.clear();
    setActiveElement(SkinElementSPtr());
    const SkinElementSPtr oldRoot = root;
    const int result = Skin::load(path, report);
    if (root != oldRoot) {
        // The file replaced the tree and the sound list.
        m_openedContainer.reset();
        containerOpened = false;
        highlightedElement.reset();
        selectedSound = nullptr;
        updateContentBounds();
    }
    updateElementWarnings();
    updateVariableWarnings();
    return result;
}

void SkinModel2::addToSelection(const SkinElementSPtr &element)
{
    if (!element || element == root || selectedElements.contains(element))
        return;
    selectedElements.append(element);
    emit changed();
}

void SkinModel2::removeFromSelection(const SkinElementSPtr &element)
{
    if (!element || element == root || !selectedElements.removeOne(element))
        return;
    emit changed();
}

void SkinModel2::deselectAll()
{
    selectedElements.clear();
    setActiveElement(SkinElementSPtr());
}

void SkinModel2::selectOnly(const SkinElementSPtr &element)
{
    selectedElements.clear();
    setActiveElement(SkinElementSPtr());
    if (!element)
        return;
    // The root stands for the canvas: selecting it would let selection
    // commands (delete, move) act on the whole tree.
    if (element != root)
        selectedElements.append(element);
    setActiveElement(element);
}

bool SkinModel2::isAncestorSelected(const SkinElementSPtr &element) const
{
    if (!element)
        return false;
    for (SkinElementSPtr e = element->parentElement(); e; e = e->parentElement()) {
        if (selectedElements.contains(e))
            return true;
    }
    return false;
}

void SkinModel2::setActiveElement(const SkinElementSPtr &element)
{
    m_activeElement = element == root ? SkinElementSPtr() : element;
    if (auto *sized = dynamic_cast<SkinElementResizable *>(m_activeElement.data())) {
        const float h = sized->pixelHeight();
        if (h != 0)
            sized->aspectRatio = sized->pixelWidth() / h;
    }
    emit changed();
}

void SkinModel2::setSelectedSound(SkinSound *sound)
{
    selectedSound = sound;
    emit changed();
}

void SkinModel2::setOpenedContainer(const SkinElementSPtr &element)
{
    if (element == m_openedContainer)
        return;
    m_openedContainer = element;
    containerOpened = element && element != root;
    updateContentBounds();
    emit changed();
}

void SkinModel2::setHighlightedElement(const SkinElementSPtr &element)
{
    highlightedElement = element;
    emit changed();
}

void SkinModel2::selectVariable(SkinVariable *v)
{
    emit variableSelected(v);
}

void SkinModel2::refresh()
{
    // A change the warnings were not told of.
    m_warningsCurrent = false;
    if (m_refreshHolds > 0) {
        m_refreshDue = true;
        return;
    }
    emitRefresh();
}

void SkinModel2::refreshWithWarnings()
{
    if (m_refreshHolds > 0) {
        m_warningsDue = true;
        m_refreshDue = true;
        return;
    }
    updateWarnings();
    emitRefresh();
}

void SkinModel2::emitRefresh()
{
    updateContentBounds();
    emit changed();
}

void SkinModel2::updateWarnings()
{
    updateElementWarnings();
    updateVariableWarnings();
    m_warningsCurrent = true;
}

bool SkinModel2::takeWarningsCurrent()
{
    return std::exchange(m_warningsCurrent, false);
}

void SkinModel2::holdRefresh()
{
    ++m_refreshHolds;
}

void SkinModel2::releaseRefresh()
{
    if (m_refreshHolds == 0 || --m_refreshHolds > 0 || !m_refreshDue)
        return;
    m_refreshDue = false;
    // Every change held came before this: one computation covers them all.
    if (std::exchange(m_warningsDue, false))
        updateWarnings();
    emitRefresh();
}

void SkinModel2::updateContentBounds()
{
    const SkinElementSPtr start = containerOpened && m_openedContainer ? m_openedContainer : root;
    if (!start) {
        contentBounds = Bounds{0, 0, double(width), double(height)};
        return;
    }
    // Single precision throughout, as the canvas measures.
    float left;
    float top;
    float right;
    float bottom;
    if (start == root) {
        left = 0;
        top = 0;
        right = float(width);
        bottom = float(height);
    } else {
        left = start->pixelX();
        top = start->pixelY();
        right = left + start->pixelWidth();
        bottom = top + start->pixelHeight();
    }
    // Breadth first over plain pointers: the tree does not change during the
    // walk, and this runs after every edit.
    std::vector<const SkinElement *> queue{start.data()};
    for (size_t next = 0; next < queue.size(); ++next) {
        const SkinElement *e = queue[next];
        if (e != root.data()) {
            const float x = e->pixelX();
            const float y = e->pixelY();
            left = qMin(left, x);
            top = qMin(top, y);
            // Elements without a size of their own count by their anchor point.
            if (dynamic_cast<const SkinElementResizable *>(e)) {
                right = qMax(right, x + e->pixelWidth());
                bottom = qMax(bottom, y + e->pixelHeight());
            } else {
                right = qMax(right, x);
                bottom = qMax(bottom, y);
            }
        }
        for (const SkinElementSPtr &child : e->children)
            queue.push_back(child.data());
    }
    contentBounds = Bounds{left, top, right, bottom};
}

QString SkinModel2::uniqueElementId(const QString &base, QChar separator) const
{
    // The skin does not change while candidates are tried: one index will do.
    return uniqueElementId(base, separator, SkinIdIndex(root));
}

QString SkinModel2::uniqueElementId(const QString &base, QChar separator, const SkinIdIndex &ids) const
{
    const QString pattern = QCoreApplication::translate("SkinModel2", "%1%2%L3");
    for (int counter = 1;; ++counter) {
        const QString candidate = pattern.arg(base, QString(separator), QLocale().toString(counter));
        if (!ids.exists(candidate))
            return candidate;
    }
}

bool SkinModel2::elementIdExists(const QString &id) const
{
    return SkinIdIndex(root).exists(id);
}

QDir SkinModel2::translationsDir() const
{
    const QFileInfo file(filePath);
    // The base name is the file name up to its first dot.
    return QDir(file.dir().filePath(file.baseName() + QStringLiteral("_translations")));
}

// The skin's warnings: clashing ids, action targets and variables that do
// not exist, clone templates that name no element, missing media files.
//
// Every update starts from scratch. The ids, variable names and id scopes
// are gathered once per update, so a skin with thousands of elements and
// action targets is checked in one pass instead of one walk per question.

namespace {

constexpr int NoLogicProperty = 100;

constexpr int TriggerVariable = 18;

constexpr int ActionSetVariableValue = 62;

bool addressesElement(int actionType)
{
    switch (actionType) {
    case 16: case 17: case 18: case 19: case 20: case 21: case 22: case 23: case 24:
    case 28: case 29: case 30: case 31: case 32: case 33: case 34: case 35:
    case 43: case 44: case 45: case 46: case 47: case 48: case 49: case 50: case 51:
    case 52: case 53: case 54: case 55: case 56: case 57: case 58:
    case 62: case 63: case 68: case 69: case 70: case 71: case 72: case 75:
    case 79: case 80: case 81: case 82: case 85: case 86:
        return true;
    default:
        return false;
    }
}

// Media actions may name media of the tour rather than an element.
bool isMediaAction(int actionType)
{
    return (actionType >= 46 && actionType <= 58) || actionType == 63;
}

bool isSelfOrParentTarget(const QString &target)
{
    static const QSet<QString> names{
        QStringLiteral("$self"),   QStringLiteral("$(self)"),   QStringLiteral("_self"),
        QStringLiteral("$parent"), QStringLiteral("$(parent)"), QStringLiteral("_parent"),
    };
    return names.contains(target);
}

// Where an element's id must be unique.
struct IdScope {
    SkinElementSPtr hotspot;       // nearest hotspot template above, or null
    SkinElementSPtr outerCloner;   // outermost cloner above, or null

    static IdScope of(const SkinElementSPtr &e)
    {
        return IdScope{e->parentHotspot(), e->outermostCloner()};
    }
    bool topLevel() const { return !hotspot && !outerCloner; }
    // Whether an element of this scope clashes with one of `other` that has the same id.
    bool clashesWith(const IdScope &other) const
    {
        if (hotspot)
            return other.hotspot == hotspot || other.topLevel();
        if (!outerCloner)
            return true;
        return other.outerCloner == outerCloner || other.topLevel();
    }
};

// Names of the skin's variables, for the many "does it exist" questions of one update.
QSet<QString> variableNames(const QList<SkinVariable *> &variables)
{
    QSet<QString> names;
    for (const SkinVariable *v : variables)
        names.insert(v->name);
    return names;
}

// A condition on a variable the skin does not have.
bool namesMissingVariable(const SkinElementLogicCondition &condition, const QSet<QString> &variables)
{
    return condition.logicTrigger == TriggerVariable && !condition.variableName.isEmpty()
        && !variables.contains(condition.variableName);
}

// True when some expression has such a condition (the rest of an expression
// is not looked at once one is found).
bool expressionsNameMissingVariable(const QList<SkinElementLogicExpressionSPtr> &expressions,
                                    const QSet<QString> &variables)
{
    for (const SkinElementLogicExpressionSPtr &expression : expressions) {
        for (const SkinElementLogicConditionSPtr &condition : std::as_const(expression->conditions)) {
            if (namesMissingVariable(*condition, variables))
                return true;
        }
    }
    return false;
}

bool missingFile(const QString &path)
{
    return !path.isEmpty() && !QFileInfo::exists(path);
}

// Inside a cloner, a hotspot template or a clone source.
bool showsClonedNode(const SkinElementSPtr &element)
{
    for (SkinElementSPtr e = element; e; e = e->parentElement()) {
        if (e->isCloneTemplate || e->kind() == SkinKind::Cloner || e->kind() == SkinKind::Hotspot)
            return true;
    }
    return false;
}

// Whether the node id names a node; without a project only whether one is set.
bool nodeExists(QObject *owner, const QString &nodeId)
{
    if (nodeId.isEmpty())
        return false;
    auto *project = qobject_cast<HlvPanoramaProject *>(owner);
    return !project || project->nodeById(nodeId);
}

} // namespace

void SkinModel2::addWarning(const SkinElementSPtr &element, int code, int logicProperty)
{
    QList<int> &codes = elementWarnings[element];
    if (!codes.contains(code))
        codes.append(code);
    if (logicProperty == NoLogicProperty)
        return;
    QList<int> &properties = logicBlockWarnings[element];
    if (!properties.contains(logicProperty))
        properties.append(logicProperty);
}

void SkinModel2::clearWarnings()
{
    elementWarnings.clear();
    logicBlockWarnings.clear();
}

void SkinModel2::addVariableWarning(SkinVariable *variable, int code)
{
    QList<int> &codes = variableWarnings[variable];
    if (!codes.contains(code))
        codes.append(code);
}

void SkinModel2::clearVariableWarnings()
{
    variableWarnings.clear();
}

bool SkinModel2::hasWarnings() const
{
    return !elementWarnings.isEmpty() || !logicBlockWarnings.isEmpty() || !variableWarnings.isEmpty();
}

QString SkinModel2::elementWarningText(int code)
{
    return SkinVocabulary::displayName(SkinEnum::ElementWarning, code);
}

QString SkinModel2::variableWarningText(int code)
{
    return SkinVocabulary::displayName(SkinEnum::VariableWarning, code);
}

bool SkinModel2::isElementIdUnique(const SkinElementSPtr &element) const
{
    if (!element)
        return true;
    const IdScope scope = IdScope::of(element);
    bool unique = true;
    SkinTreeWalk::breadthFirstBelow(root, [&](const SkinElementSPtr &other) {
        if (unique && other != element && other->id == element->id && scope.clashesWith(IdScope::of(other)))
            unique = false;
    });
    return unique;
}

SkinModel2::IdOwners SkinModel2::idOwners() const
{
    IdOwners owners;
    SkinTreeWalk::breadthFirstBelow(root, [&](const SkinElementSPtr &e) { owners[e->id].append(e); });
    return owners;
}

bool SkinModel2::isElementIdUnique(const SkinElementSPtr &element, const IdOwners &owners) const
{
    if (!element)
        return true;
    const IdScope scope = IdScope::of(element);
    for (const SkinElementSPtr &other : owners.value(element->id)) {
        if (other != element && scope.clashesWith(IdScope::of(other)))
            return false;
    }
    bool unique = true;
    SkinTreeWalk::breadthFirstBelow(element, [&](const SkinElementSPtr &other) {
        if (unique && other != element && other->id == element->id && scope.clashesWith(IdScope::of(other)))
            unique = false;
    });
    return unique;
}

QString SkinModel2::actionTargetId(const SkinElementAction *action)
{
    if (!action || !addressesElement(action->actionType))
        return QString();
    return action->actionTarget;
}

bool SkinModel2::isActionTargetValid(const SkinElementAction *action) const
{
    return isActionTargetValid(action, SkinIdIndex(root));
}

bool SkinModel2::isActionTargetValid(const SkinElementAction *action, const SkinIdIndex &ids) const
{
    const QString target = actionTargetId(action);
    if (target.isEmpty())
        return true;
    if (action->actionType == ActionSetVariableValue)
        return findVariable(target) != nullptr;
    if (isMediaAction(action->actionType))
        return true;
    return ids.exists(target) || isSelfOrParentTarget(target);
}

void SkinModel2::updateElementWarnings()
{
    clearWarnings();
    if (!root)
        return;

    // One walk: the elements in walk order, what ids exist (empty ones too),
    // and who carries each id with its scope.
    // Entries of one id are chained from the last one back, so that an id
    // costs one hash entry and no list of its own.
    struct Entry {
        SkinElementSPtr element;
        IdScope scope;
        qsizetype previousWithId;
    };
    QList<Entry> entries;
    QHash<QString, qsizetype> lastWithId;
    SkinTreeWalk::breadthFirstBelow(root, [&](const SkinElementSPtr &e) {
        auto last = lastWithId.find(e->id);
        if (last == lastWithId.end())
            last = lastWithId.insert(e->id, -1);
        entries.append(Entry{e, IdScope::of(e), *last});
        *last = entries.size() - 1;
    });
    const SkinIdIndex ids(root);
    const QSet<QString> variables = variableNames(this->variables);
    const QSharedPointer<QObject> project = owner.toStrongRef();

    for (qsizetype i = 0; i < entries.size(); ++i) {
        const SkinElementSPtr &e = entries[i].element;

        for (qsizetype j = lastWithId.value(e->id, -1); j >= 0; j = entries[j].previousWithId) {
            if (j != i && entries[i].scope.clashesWith(entries[j].scope)) {
                addWarning(e, 0, NoLogicProperty);
                break;
            }
        }

        for (const SkinElementActionSPtr &action : std::as_const(e->actions)) {
            if (!action->actionTarget.isEmpty() && !isActionTargetValid(action.data(), ids))
                addWarning(e, action->actionType == ActionSetVariableValue ? 2 : 1, NoLogicProperty);
            if (!action->actionVariableName.isEmpty() && !variables.contains(action->actionVariableName))
                addWarning(e, 3, NoLogicProperty);
            if (expressionsNameMissingVariable(action->filterExpressions, variables))
                addWarning(e, 4, NoLogicProperty);
        }

        for (const SkinElementLogicBlockSPtr &block : std::as_const(e->logicBlocks)) {
            if (expressionsNameMissingVariable(block->expressions, variables))
                addWarning(e, 5, block->logicProperty);
        }

        // Clone templates are named exactly, never by pattern.
        if (const auto *marker = dynamic_cast<const SkinElementMarker *>(e.data())) {
            if (!marker->normalCloneId.isEmpty() && !lastWithId.contains(marker->normalCloneId))
                addWarning(e, 6, NoLogicProperty);
            if (!marker->activeCloneId.isEmpty() && !lastWithId.contains(marker->activeCloneId))
                addWarning(e, 7, NoLogicProperty);
        } else if (const auto *map = dynamic_cast<const SkinElementMap *>(e.data())) {
            if (!map->mapMarkerCloneId.isEmpty() && !lastWithId.contains(map->mapMarkerCloneId))
                addWarning(e, 8, NoLogicProperty);
        } else if (const auto *video = dynamic_cast<const SkinElementVideo *>(e.data())) {
            // Only local files can be checked; URLs and services are left alone.
            if (video->videoType == 0) {
                // Without a file the tour would ask its media folder itself.
                if (video->fileOrUrl.isEmpty())
                    addWarning(e, 12, NoLogicProperty);
                else if (missingFile(video->fileOrUrl))
                    addWarning(e, 9, NoLogicProperty);
                if (missingFile(video->posterFile))
                    addWarning(e, 10, NoLogicProperty);
            }
        } else if (const auto *pdf = dynamic_cast<const SkinElementPdf *>(e.data())) {
            if (missingFile(pdf->pdfFile))
                addWarning(e, 11, NoLogicProperty);
        } else if (const auto *nodeImage = dynamic_cast<const SkinElementNodeImage *>(e.data())) {
            // A clone takes its node from what it is cloned for; any other
            // node image needs a node of its own, which the tour has.
            if (!showsClonedNode(e) && !nodeExists(project.data(), nodeImage->nodeImageNodeId))
                addWarning(e, 13, NoLogicProperty);
        }
    }
}

void SkinModel2::updateVariableWarnings()
{
    clearVariableWarnings();
    const QSet<QString> names = variableNames(variables);
    for (SkinVariable *variable : std::as_const(variables)) {
        if (variable->logicBlock && expressionsNameMissingVariable(variable->logicBlock->expressions, names))
            addVariableWarning(variable, 5);
    }
}
