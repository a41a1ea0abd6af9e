// Where an element id or a variable is used: listed for the dialog's
// categories "Elements" and "Variables", or rewritten in rename mode.

#include "fhskinsearch.h"

#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinrecords.h"
#include "skinsearchvalues.h"
#include "skinvocabulary.h"

using namespace SkinSearchValues;

// Looks through one element for fields that refer to an element id or to a variable. Each field
// goes through listPlain, when the whole field is a name, or through a placeholder test, when the
// name sits inside a longer text. In rename mode both rewrite the field in place and return false,
// so the same walk serves listing and renaming, and the labels are built for listing only. Hits go
// to the caller's list, with the action index or logic block set afterwards on the record that
// addResult returns.
void FhSkinSearch::findElementIdUsage(SkinElementSPtr element, QList<SearchResult *> &results)
{
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    // The strong reference keeps the document alive for the whole call. Without a document nothing
    // is done, not even for the marker and map fields, which don't need it.
    if (!document || !element)
        return;
    // Under "Everywhere" the dialog runs these two itself.
    if (category != Everywhere) {
        // Running them here under "Everywhere" as well would add the same hits twice.
        searchElementId(element, results);
        searchActionTargets(element, results);
    }
    if (auto *marker = dynamic_cast<SkinElementMarker *>(element.data())) {
        if (listPlain(marker->normalCloneId))
            addResult(element, tr("Clone As Normal: %1").arg(highlight(marker->normalCloneId)),
                      SearchResult::MarkerNormalClone, results);
        if (listPlain(marker->activeCloneId))
            addResult(element, tr("Clone As Active: %1").arg(highlight(marker->activeCloneId)),
                      SearchResult::MarkerActiveClone, results);
    }
    if (auto *map = dynamic_cast<SkinElementMap *>(element.data())) {
        if (listPlain(map->mapMarkerCloneId))
            addResult(element, tr("Clone As Marker: %1").arg(highlight(map->mapMarkerCloneId)),
                      SearchResult::MapMarkerClone, results);
    }
    for (const SkinElementActionSPtr &action : element->actions) {
        if (!action || action->actionType != ActionSetValue)
            continue;
        // A seek bar's "Set Value" names an element by its value.
        const SkinElementSPtr target =
            document->root ? document->root->findById(action->actionTarget, false) : SkinElementSPtr();
        // An id that finds no element is skipped as well: only a seek bar found in the document
        // makes the value count as an element id.
        if (!target || target->kind() != SkinKind::Seekbar)
            continue;
        // The label uses the multi-argument arg(), which fills the places in one pass, so a "%1"
        // inside a skin's own text is not taken for a place marker.
        if (listPlain(action->actionValue)) {
            addResult(element,
                      tr("Action (%1 -> %2) - Value: %3")
                          .arg(sourceName(*action), typeName(*action), highlight(action->actionValue)),
                      SearchResult::ActionValue, results)
                ->actionIndex = actionIndexOf(*element, action.data());
        }
    }
}

// Names are tested as plain fields, free texts for the placeholder form. With the search text
// "speed", a variable name field "speed" matches, while an action value has to contain
// "$(*speed)"; "$(*speed2)" does not match, because the closing bracket is part of the test.
void FhSkinSearch::findVariableUsage(SkinElementSPtr element, QList<SearchResult *> &results)
{
    if (!element)
        return;
    // The placeholder counterpart of listPlain, with the same contract: false in rename mode, so
    // that no hit is added for a field just rewritten.
    auto listPlaceholder = [this](QString &field) {
        if (renameMode) {
            renamePlaceholder(field);
            return false;
        }
        return matches(field, true);
    };

    for (const SkinElementActionSPtr &action : element->actions) {
        if (!action)
            continue;
        // Shared by all hits of this action. An action that sets a variable can give up to three
        // lines (variable name, target, filter), any other up to four (variable name, two values,
        // filter).
        const int index = actionIndexOf(*element, action.data());
        auto hit = [&](const QString &label, int kind) { addResult(element, label, kind, results)->actionIndex = index; };
        if (listPlain(action->actionVariableName))
            hit(tr("Action (%1 -> %2) - Variable: %3")
                    .arg(sourceName(*action), typeName(*action), highlight(action->actionVariableName)),
                SearchResult::ActionVariable);
        if (action->actionType == ActionSetVariableValue) {
            // Its target names the variable it sets.
            if (listPlain(action->actionTarget))
                hit(tr("Action (%1 -> %2) - Variable: %3")
                        .arg(sourceName(*action), typeName(*action), highlight(action->actionTarget)),
                    SearchResult::ActionTarget);
        } else {
            if (listPlaceholder(action->actionValue))
                hit(tr("Action (%1 -> %2) - Action Value: %3")
                        .arg(sourceName(*action), typeName(*action), highlight(action->actionValue)),
                    SearchResult::ActionValue);
            if (listPlaceholder(action->actionValue2))
                hit(tr("Action (%1 -> %2) - Action Value: %3")
                        .arg(sourceName(*action), typeName(*action), highlight(action->actionValue2)),
                    SearchResult::ActionValue2);
        }
        // One line per action, however many of its filter conditions match. In rename mode
        // listPlain returns false, so the flag stays down and every condition is still rewritten.
        bool filterListed = false;
        forEachCondition(action->filterExpressions, [&](SkinElementLogicCondition &c) {
            if (!listPlain(c.variableName) || filterListed)
                return;
            filterListed = true;
            hit(tr("Action (%1 -> %2) - Action Filter - Variable in Condition: %3")
                    .arg(sourceName(*action), typeName(*action), highlight(c.variableName)),
                SearchResult::ActionFilterVariable);
        });
    }

    // Declared outside the loop over the blocks: an element gives at most one such line, and the
    // record holds the block of the first match.
    bool blockListed = false;
    for (const SkinElementLogicBlockSPtr &block : element->logicBlocks) {
        if (!block)
            continue;
        forEachCondition(block->expressions, [&](SkinElementLogicCondition &c) {
            if (!listPlain(c.variableName) || blockListed)
                return;
            blockListed = true;
            addResult(element,
                      tr("Logic Block (%1) - Variable in Condition: %2")
                          .arg(propertyName(block->logicProperty), highlight(c.variableName)),
                      SearchResult::LogicConditionVariable, results)
                ->logicBlock = block;
        });
    }

    // Under "Everywhere" the values search lists these fields.
    if (category == Everywhere)
        return;
    // The return above applies to rename mode too, so placeholders in texts and URLs are rewritten
    // here only when category is something other than Everywhere.
    if (auto *text = dynamic_cast<SkinElementText *>(element.data())) {
        // The excerpt is cut before the highlight is added; the other way round the cut could fall
        // inside the markup or an escaped character.
        if (listPlaceholder(text->text))
            addResult(element, tr("Text: %1").arg(highlight(excerpt(text->text))), SearchResult::TextPlaceholder,
                      results);
        for (const SkinElementLogicBlockSPtr &block : element->logicBlocks) {
            if (!block || block->logicProperty != SkinLogicProperty::Text)
                continue;
            // The new value belongs to the expression, not to its conditions, so forEachCondition
            // is of no use here. Each matching expression gives its own line: two matches in one
            // block make two records with the same logicBlock.
            for (const SkinElementLogicExpressionSPtr &expression : block->expressions) {
                if (expression && listPlaceholder(expression->newValue)) {
                    addResult(element,
                              tr("Logic Block (%1) - Text: %2")
                                  .arg(propertyName(block->logicProperty), highlight(excerpt(expression->newValue))),
                              SearchResult::LogicNewValuePlaceholder, results)
                        ->logicBlock = block;
                }
            }
        }
    }
    if (auto *external = dynamic_cast<SkinElementExternal *>(element.data())) {
        if (listPlaceholder(external->url))
            addResult(element, tr("External URL: %1").arg(highlight(external->url)), SearchResult::ExternalUrl,
                      results);
    }
}
