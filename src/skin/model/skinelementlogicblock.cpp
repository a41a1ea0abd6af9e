/*
 * Works out which player events make a logic block run again, tells whether its property may be
 * changed additively, and copies, compares and stores blocks. triggers() walks the expressions and
 * their conditions and turns each trigger into event ids through eventsOf(), but handles variable
 * conditions itself because they need the variable's name. A block is tied either to an element,
 * held weakly, or to a variable, held as a raw pointer, so methods that use one of them first test
 * that it is there. Copying and loading build new expressions bound to this block and keep their
 * order.
 */
#include "skinelementlogicblock.h"

#include "fhsavefile.h"
#include "hlvconfigskinelementlogic.h"
#include "hlvconfigskinelementlogicexpression.h"
#include "skin.h"
#include "skinelementimage.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinvariable.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"
#include "skinziparchive.h"

#include <QList>
#include <charconv>

using namespace SkinXmlIo;

// Which player events re-run a logic block, and the logic queries of
// elements and blocks that the script generators and logic editor ask.

namespace {

// Player event ids (`SkinPlayerEvent`).
enum Event : int {
    // These numbers leave triggers() in the same set as the generator's variable event ids, which
    // start at 100, so they must equal the player's ids and stay below that range.
    SizeChanged = 0, ImagesReady = 1, TilesReady = 2, TilesRequested = 3, FullscreenEnter = 7,
    FullscreenExit = 8, ChangeNode = 10, ConfigLoaded = 11, PositionChanged = 12, ProjectionChanged = 13,
    ViewModeChanged = 14, ViewStateChanged = 15, PolyModeChanged = 16, AutorotateChanged = 17,
    MouseOver = 18, MouseDown = 19, MouseOverParent = 20, MouseDownParent = 21, ChangeNodeActive = 22,
    GyroAvailable = 26, GyroChanged = 27, ClonerChanged = 28, VrChanged = 30, ChangeVisitedNodes = 31,
    HasTouch = 32, ActiveHotspotChanged = 33, HotspotsUpdated = 34, LanguageChanged = 35,
    SoundsPermittedChanged = 36,
};

// The events a trigger depends on; the variable trigger (18) is handled
// by the caller, which also needs the variable.
QList<int> eventsOf(int trigger)
{
    // Every trigger from 0 to 51 except 18 has a case. Trigger 11, for example, gives events 1 and
    // 10, so its condition is tested again both when images are ready and when the node changes.
    switch (trigger) {
    case 0: case 1: case 22: return {SizeChanged};
    case 2: return {FullscreenEnter, FullscreenExit};
    case 3: return {MouseOver};
    case 4: return {MouseDown};
    case 5: return {MouseOverParent};
    case 6: return {MouseDownParent};
    case 7: case 8: case 9: return {PositionChanged};
    case 10: return {ChangeNodeActive};
    case 11: return {ImagesReady, ChangeNode};
    case 12: return {TilesReady, TilesRequested};
    case 13: return {ChangeNode, ChangeVisitedNodes};
    case 14: case 29: case 43: return {ChangeNode};
    case 15: return {ChangeNode, ViewModeChanged};
    case 16: return {ChangeNode, ViewStateChanged};
    case 17: return {ChangeNode, PolyModeChanged};
    case 20: return {ChangeNode, AutorotateChanged};
    case 21: return {ProjectionChanged};
    case 25: return {ConfigLoaded, GyroAvailable};
    case 26: return {ChangeNode, GyroChanged};
    case 30: return {ConfigLoaded, ChangeNode, ActiveHotspotChanged};
    case 31: case 32: case 33: case 34: case 47: return {ClonerChanged};
    case 35: case 36: return {VrChanged};
    case 37: return {ConfigLoaded, HasTouch};
    case 38: case 39: case 40: return {HotspotsUpdated};
    case 44: return {ConfigLoaded, LanguageChanged};
    case 49: return {ConfigLoaded, SoundsPermittedChanged};
    case 50: return {ConfigLoaded, ChangeNode};
    // These bring in no event beyond the loaded configuration; they are tested again later if
    // another condition of the same block adds one.
    case 19: case 23: case 24: case 27: case 28: case 41: case 42: case 45: case 46: case 48: case 51:
        return {ConfigLoaded};
    // An unknown trigger adds no event, so a block holding nothing else ends up with an empty set.
    default: return {};
    }
}

// Must be checked before calling eventsOf(), which returns an empty list for it and would lose the
// dependency.
constexpr int VariableTrigger = 18;

constexpr int HotspotPropertyVariable = 1; // SkinVariablePropertyType "hotspot"

constexpr int BooleanVariable = 2;         // SkinVariableType "boolean"

} // namespace

// The result is the union over all expressions, because a change in any condition can alter which
// expression matches first. With the ids 100 for "a" and 101 for "b", a block that tests just "b"
// gives 10, 11 and 101, plus 33 if "b" is a hotspot variable. A block without conditions gives an
// empty set.
QSet<int> SkinElementLogicBlock::triggers(const QMap<int, QString> *variableEventIds) const
{
    QSet<int> events;
    // The strong reference keeps the element alive until the method returns.
    const SkinElementSPtr owner = element.toStrongRef();
    const SkinSPtr skin = owner ? owner->skinPointer() : SkinSPtr();
    for (const SkinElementLogicExpressionSPtr &expression : expressions) {
        for (const SkinElementLogicConditionSPtr &condition : expression->conditions) {
            if (condition->logicTrigger != VariableTrigger) {
                const QList<int> dependsOn = eventsOf(condition->logicTrigger);
                for (int event : dependsOn)
                    events.insert(event);
                continue;
            }
            events.insert(ConfigLoaded);
            events.insert(ChangeNode);
            int variableEvent = SizeChanged; // stands in when the generator has no id for it
            if (variableEventIds) {
                // The map is keyed by event id, so a name needs a linear search. Keys come in
                // ascending order, so the lowest id wins if two carry the same name.
                for (auto it = variableEventIds->constBegin(); it != variableEventIds->constEnd(); ++it) {
                    if (it.value() == condition->variableName) {
                        variableEvent = it.key();
                        break;
                    }
                }
            }
            events.insert(variableEvent);
            // Blocks of variables skip this: they are owned by no element.
            if (skin) {
                // This local hides the member of the same name: it is the variable the condition
                // tests, not the one the block sets.
                const SkinVariable *variable = skin->findVariable(condition->variableName);
                if (variable && variable->propertyType == HotspotPropertyVariable)
                    events.insert(ActiveHotspotChanged);
            }
        }
    }
    return events;
}

// CSS text on either axis rules out position and size, since an offset needs a number to be added
// to. If the element is gone, both give false, while angle does not look at the element at all.
bool SkinElementLogicBlock::supportsAdditiveMode() const
{
    const SkinElementSPtr owner = element.toStrongRef();
    switch (logicProperty) {
    case SkinLogicProperty::Position:
        return owner && !owner->useXPosCSS && !owner->useYPosCSS;
    case SkinLogicProperty::Size: {
        // A null owner stays null through the cast, so one test covers both a missing element and
        // a kind without a size.
        const auto *sized = dynamic_cast<const SkinElementResizable *>(owner.data());
        return sized && !sized->useWidthCSS && !sized->useHeightCSS;
    }
    case SkinLogicProperty::Angle:
        return true;
    case SkinLogicProperty::Variable:
        return variable && variable->variableType != BooleanVariable;
    default:
        return false;
    }
}

SkinElementLogicBlock::SkinElementLogicBlock(SkinElementSPtr element, int logicProperty)
    : logicProperty(logicProperty)
    , element(element)
{
}

SkinElementLogicBlock::SkinElementLogicBlock(SkinVariable *variable)
    : logicProperty(SkinLogicProperty::Variable)
    , variable(variable)
{
}

// The copy stays attached to the same element or variable. The expression list is left out of the
// initialisers because copying it would share the records between both blocks.
SkinElementLogicBlock::SkinElementLogicBlock(const SkinElementLogicBlock &other)
    : logicProperty(other.logicProperty)
    , transitionEnabled(other.transitionEnabled)
    , transitionTime(other.transitionTime)
    , transitionTimingFunction(other.transitionTimingFunction)
    , transitionDelay(other.transitionDelay)
    , additiveMode(other.additiveMode)
    , element(other.element)
    , variable(other.variable)
{
    for (const SkinElementLogicExpressionSPtr &source : other.expressions) {
        // Created for this block instead of through the expression's copy constructor, which would
        // keep the pointer to the source block. The start value computed here is replaced on the
        // next line.
        auto copy = SkinElementLogicExpressionSPtr::create(this, logicProperty);
        copy->newValue = source->newValue;
        for (const SkinElementLogicConditionSPtr &condition : source->conditions)
            copy->appendCondition(SkinElementLogicConditionSPtr::create(*condition));
        appendExpression(copy);
    }
}

SkinElementLogicBlock::~SkinElementLogicBlock()
{
    // Expressions point back to the block with a raw pointer, so they are released while its
    // members still exist.
    expressions.clear();
}

void SkinElementLogicBlock::appendExpression(SkinElementLogicExpressionSPtr expression)
{
    expressions.append(expression);
}

bool SkinElementLogicBlock::operator==(const SkinElementLogicBlock &other) const
{
    // The size check also lets the loop below index both lists with the same i.
    if (logicProperty != other.logicProperty || transitionEnabled != other.transitionEnabled
        || transitionTime != other.transitionTime || transitionTimingFunction != other.transitionTimingFunction
        || transitionDelay != other.transitionDelay || additiveMode != other.additiveMode
        || expressions.size() != other.expressions.size())
        return false;
    for (qsizetype i = 0; i < expressions.size(); ++i) {
        // Compares the records, not the shared pointers, so a deep copy equals its source. Order
        // counts: the same expressions in another order make a different block.
        if (!(*expressions[i] == *other.expressions[i]))
            return false;
    }
    return true;
}

// Skin XML of the small records: actions with their filters, modifiers,
// logic blocks with expressions and conditions, variables, sounds, attached
// files and named colours.

void SkinElementLogicBlock::save(HlvConfigSkinElementLogic *node) const
{
    writeKeyword(node, "logicproperty", SkinEnum::LogicProperty, logicProperty);
    node->setTransitionEnabled(transitionEnabled);
    node->setTransitionTime(transitionTime);
    writeKeyword(node, "transitiontimingfunction", SkinEnum::TimingFunction, transitionTimingFunction);
    node->setTransitionDelay(transitionDelay);
    node->setAdditiveMode(additiveMode);
    for (const SkinElementLogicExpressionSPtr &expression : expressions) {
        HlvConfigSkinElementLogicExpression *expressionNode = node->addExpression();
        expressionNode->setNewValue(expression->newValue);
        SkinElementLogicExpression::saveConditions(expressionNode, *expression);
    }
}

void SkinElementLogicBlock::load(HlvConfigSkinElementLogic *node)
{
    logicProperty = node->logicProperty();
    transitionEnabled = node->transitionEnabled();
    transitionTime = node->transitionTime();
    transitionTimingFunction = node->transitionTimingFunction();
    transitionDelay = node->transitionDelay();
    additiveMode = node->additiveMode();
    for (HlvConfigSkinElementLogicExpression *expressionNode : node->expressions()) {
        // The constructor reads additiveMode from the block, which is already loaded here. Its
        // start value then gives way to the stored one.
        auto expression = SkinElementLogicExpressionSPtr::create(this, logicProperty);
        expression->newValue = expressionNode->newValue();
        SkinElementLogicExpression::loadConditions(expressionNode, expression);
        appendExpression(expression);
    }
}
