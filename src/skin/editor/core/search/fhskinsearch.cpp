// The searches behind the dialog's categories "IDs", "Notes", "Action
// Targets", "Values" and "Tags", the variable search, matching and labels,
// and the usage searches.

#include "fhskinsearch.h"

#include "skinelementaction.h"
#include "skinelementcloner.h"
#include "skinelementcode.h"
#include "skinelementexternal.h"
#include "skinelementlogicblock.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementmap.h"
#include "skinelementmarker.h"
#include "skinelementpdf.h"
#include "skinelementresizable.h"
#include "skinelementtext.h"
#include "skinelementvideo.h"
#include "skinfunctions.h"
#include "skinsearchvalues.h"
#include "skinvariable.h"
#include "skinvocabulary.h"

using namespace SkinSearchValues;

// The model is held weakly (findElementIdUsage() has to call toStrongRef()), so a search object
// doesn't keep the document alive.
FhSkinSearch::FhSkinSearch(QSharedPointer<SkinModel2> model)
    : model(model)
{
}

// Creates the result with new and puts it in the list; none of the searches frees it, so that
// falls to whoever holds the list. The pointer is returned so that a caller can add what a later
// replace needs to find the spot again: tag, actionIndex, logicBlock or trigger.
SearchResult *FhSkinSearch::addResult(SkinElementSPtr el, QString label, int kind, QList<SearchResult *> &results)
{
    auto *result = new SearchResult(std::move(el), label, kind);
    results.append(result);
    return result;
}

SearchResult *FhSkinSearch::addResult(SkinVariable *var, QString label, int kind, QList<SearchResult *> &results)
{
    auto *result = new SearchResult(var, label, kind);
    results.append(result);
    return result;
}

QString FhSkinSearch::placeholder(const QString &name)
{
    // With the name "speed" this gives "$(*speed)", the form in which a variable stands inside a
    // longer text. Searching, renaming and replacing build it here, so they agree on the form.
    return QStringLiteral("$(*%1)").arg(name);
}

bool FhSkinSearch::matches(const QString &text, bool placeholderMode) const
{
    // Runs of white space, line breaks included, count as one space and the ends are trimmed, so
    // "Main", a line break and "menu" are compared as "Main menu".
    const QString simple = text.simplified();
    // Tested before exactMatch, which has no effect here: a placeholder can stand amid other text,
    // so a comparison of the whole field would miss it.
    if (placeholderMode)
        return simple.contains(placeholder(searchText), Qt::CaseInsensitive);
    if (exactMatch)
        return simple.compare(searchText, Qt::CaseInsensitive) == 0;
    return simple.contains(searchText, Qt::CaseInsensitive);
}

QString FhSkinSearch::highlight(QString text) const
{
    // Labels carry bold tags, so angle brackets from the skin are escaped to show as characters.
    // This has to come before the tags are inserted, or they would be escaped as well.
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    text.remove(QLatin1Char('\n'));
    text = text.simplified();
    const qsizetype length = searchText.size();
    // An empty search text would be found at every position forever.
    if (length == 0)
        return text;
    qsizetype at = text.indexOf(searchText, 0, Qt::CaseInsensitive);
    while (at >= 0) {
        text.replace(at, length, QStringLiteral("<b>%1</b>").arg(text.mid(at, length)));
        // The tags add 3 and 4 characters, hence 7. In "Map map" with search "map" the first hit
        // at 0 grows to 10 characters; the next search starts at 10 and finds the second at 11.
        // Starting earlier would find a search text like "b" in the tags again and again.
        at = text.indexOf(searchText, at + length + 7, Qt::CaseInsensitive);
    }
    return text;
}

// Callers cut first and highlight afterwards; the other way round the window would count tag
// characters and might cut a tag in half.
QString FhSkinSearch::excerpt(const QString &text) const
{
    // Cuts a window of 15 characters on either side of the first occurrence. A search text of 4
    // characters found at 40 in a text of 100 gives start 25 and end 59: 34 characters with dots
    // at both ends.
    const QString simple = text.simplified();
    const qsizetype at = simple.indexOf(searchText, 0, Qt::CaseInsensitive);
    qsizetype start = at - 15;
    if (start <= 0)
        start = 0;
    qsizetype end = at + searchText.size() + 15;
    if (end >= simple.size())
        end = simple.size();
    QString result;
    if (start > 0)
        result += QLatin1String("...");
    result += simple.mid(start, end - start);
    if (end < simple.size())
        result += QLatin1String("...");
    return result;
}

QString FhSkinSearch::sourceName(const SkinElementAction &action)
{
    return SkinVocabulary::displayName(SkinEnum::ActionSource, action.actionSource);
}

QString FhSkinSearch::typeName(const SkinElementAction &action)
{
    return SkinVocabulary::displayName(SkinEnum::ActionType, action.actionType);
}

QString FhSkinSearch::propertyName(int property)
{
    return SkinVocabulary::displayName(SkinEnum::LogicProperty, property);
}

QString FhSkinSearch::triggerName(int trigger)
{
    return SkinVocabulary::displayName(SkinEnum::LogicTrigger, trigger);
}

// Compares addresses, not contents, so two actions with equal settings each get their own index.
// Gives -1 when the action isn't in the list, which applyAction() refuses.
int FhSkinSearch::actionIndexOf(const SkinElement &element, const SkinElementAction *action)
{
    for (qsizetype i = 0; i < element.actions.size(); ++i) {
        if (element.actions.at(i).data() == action)
            return int(i);
    }
    return -1;
}

// Sets up many renames for one pass over the skin. While the table has entries, renamePlain() uses
// it in place of searchText and replaceText; an empty map switches back to that pair.
void FhSkinSearch::setPlainRenames(const QMap<QString, QString> &renames)
{
    m_plainRenames.clear();
    // The lookup key is trimmed and folded, so " Main  Menu" is stored under "main menu", while
    // the pair keeps the original spelling for the replacement. Names that fold to the same key
    // overwrite each other, and the last in map order stays.
    for (auto it = renames.cbegin(); it != renames.cend(); ++it)
        m_plainRenames.insert(it.key().simplified().toCaseFolded(), qMakePair(it.key(), it.value()));
}

void FhSkinSearch::renamePlain(QString &field) const
{
    // A field needs one lookup instead of one comparison per rename. As the new text isn't looked
    // up again, a table with a to b and b to a swaps the two names.
    if (!m_plainRenames.isEmpty()) {
        // What matches() finds for an exact search: the simplified field,
        // compared without case.
        const auto it = m_plainRenames.constFind(field.simplified().toCaseFolded());
        if (it != m_plainRenames.constEnd())
            field.replace(it->first, it->second, Qt::CaseSensitive);
        return;
    }
    if (matches(field))
        field.replace(searchText, replaceText, Qt::CaseSensitive);
}

// Names inside placeholders follow searchText and replaceText alone; the table of
// setPlainRenames() isn't consulted here.
void FhSkinSearch::renamePlaceholder(QString &field) const
{
    if (matches(field, true))
        field.replace(placeholder(searchText), placeholder(replaceText), Qt::CaseSensitive);
}

bool FhSkinSearch::listPlain(QString &field)
{
    // One walk over the fields serves both purposes. In rename mode the field is rewritten in
    // place and the answer is false, so the caller adds no result; otherwise the field stays
    // untouched and the answer says whether to list it.
    if (renameMode) {
        renamePlain(field);
        return false;
    }
    return matches(field);
}

// The block must not be null; the callers skip null blocks first. The wanted function selects the
// triggers: searchValues() passes isValueTrigger and searchTags() passes isTagTrigger, so both
// share this walk.
void FhSkinSearch::listBlockCompareValues(const SkinElementSPtr &element, const SkinElementLogicBlockSPtr &block,
                                          bool (*wanted)(int trigger), QList<SearchResult *> &results)
{
    forEachCondition(block->expressions, [&](const SkinElementLogicCondition &c) {
        if (!wanted(c.logicTrigger) || !matches(c.compareValue))
            return;
        // The values go into one arg() call, which fills the markers in a single pass. With
        // chained calls a "%3" inside a value from the skin could be taken for a marker.
        SearchResult *r = addResult(element,
                                    tr("Logic Block (%1) - Trigger (%2) - Compare Value: %3")
                                        .arg(propertyName(block->logicProperty), triggerName(c.logicTrigger),
                                             highlight(c.compareValue)),
                                    SearchResult::LogicCompareValue, results);
        // Block and trigger together lead a replace back to the condition, since the result isn't
        // given the condition itself.
        r->logicBlock = block;
        r->trigger = c.logicTrigger;
    });
}

void FhSkinSearch::listFilterCompareValues(const SkinElementSPtr &element, const SkinElementAction &action, int index,
                                           bool (*wanted)(int trigger), QList<SearchResult *> &results)
{
    forEachCondition(action.filterExpressions, [&](const SkinElementLogicCondition &c) {
        if (!wanted(c.logicTrigger) || !matches(c.compareValue))
            return;
        SearchResult *r = addResult(element,
                                    tr("Action (%1 -> %2) - Action Filter - Trigger (%3) - Compare Value: %4")
                                        .arg(sourceName(action), typeName(action), triggerName(c.logicTrigger),
                                             highlight(c.compareValue)),
                                    SearchResult::ActionFilterCompareValue, results);
        r->actionIndex = index;
        r->trigger = c.logicTrigger;
    });
}

void FhSkinSearch::searchElementId(SkinElementSPtr element, QList<SearchResult *> &results)
{
    if (!element)
        return;
    if (listPlain(element->id))
        addResult(element, tr("Element ID: %1").arg(highlight(element->id)), SearchResult::ElementId, results);
}

void FhSkinSearch::searchNotes(SkinElementSPtr element, QList<SearchResult *> &results)
{
    // Asks matches() directly instead of listPlain(), so renaming an id or a variable never
    // touches notes.
    if (element && matches(element->notes))
        addResult(element, tr("Element Notes: %1").arg(highlight(element->notes)), SearchResult::Notes, results);
}

void FhSkinSearch::searchActionTargets(SkinElementSPtr element, QList<SearchResult *> &results)
{
    if (!element)
        return;
    for (const SkinElementActionSPtr &action : element->actions) {
        // That action's target names the variable it sets.
        if (!action || action->actionType == ActionSetVariableValue)
            continue;
        if (!listPlain(action->actionTarget))
            continue;
        SearchResult *r = addResult(element,
                                    tr("Action (%1 -> %2) - Target: %3")
                                        .arg(sourceName(*action), typeName(*action), highlight(action->actionTarget)),
                                    SearchResult::ActionTarget, results);
        r->actionIndex = actionIndexOf(*element, action.data());
    }
}

// Works through matches() alone and so never changes a field, whatever renameMode says. The class
// checks are separate ifs, not a chain, so a match with one class doesn't keep the element from
// being tested for the next.
void FhSkinSearch::searchValues(SkinElementSPtr element, QList<SearchResult *> &results)
{
    if (!element)
        return;
    // The table binds references to the element's own strings, which stay valid because the
    // element parameter holds a share. QT_TR_NOOP marks the labels for translation where they
    // stand, as the tr() call below sees only a variable.
    const struct {
        const QString &field;
        const char *label;
        int kind;
    } common[] = {
        {element->hotspotProxy, QT_TR_NOOP("Hotspot Proxy ID: %1"), SearchResult::HotspotProxy},
        {element->cssClasses, QT_TR_NOOP("CSS Classes: %1"), SearchResult::CssClasses},
        {element->cssStyles, QT_TR_NOOP("CSS Styles: %1"), SearchResult::CssStyles},
        {element->cssStylesInner, QT_TR_NOOP("CSS Styles Inner Element: %1"), SearchResult::CssStylesInner},
    };
    for (const auto &c : common) {
        if (matches(c.field))
            addResult(element, tr(c.label).arg(highlight(c.field)), c.kind, results);
    }

    if (const auto *text = dynamic_cast<const SkinElementText *>(element.data())) {
        if (matches(text->text))
            addResult(element, tr("Text: %1").arg(highlight(excerpt(text->text))), SearchResult::Text, results);
    }
    if (const auto *cloner = dynamic_cast<const SkinElementCloner *>(element.data())) {
        for (const QString &entry : cloner->clonerTableContent) {
            const QString tag = clonerTagEntryTag(entry);
            const QString title = clonerTagEntryTitle(entry);
            const QString description = clonerTagEntryDescription(entry);
            if (matches(title)) {
                // The tag goes along unformatted, because a replace picks the table row by
                // comparing it for equality; the label's highlighted text couldn't serve for that.
                addResult(element, tr("Table Title - Tag (%1): %2").arg(tag, highlight(title)),
                          SearchResult::ClonerTableTitle, results)
                    ->tag = tag;
            }
            if (matches(description)) {
                addResult(element, tr("Table Description - Tag (%1): %2").arg(tag, highlight(description)),
                          SearchResult::ClonerTableDescription, results)
                    ->tag = tag;
            }
        }
    }
    if (const auto *external = dynamic_cast<const SkinElementExternal *>(element.data())) {
        if (matches(external->url))
            addResult(element, tr("External URL: %1").arg(highlight(external->url)), SearchResult::ExternalUrl,
                      results);
    }
    if (const auto *pdf = dynamic_cast<const SkinElementPdf *>(element.data())) {
        if (matches(pdf->pdfFile))
            addResult(element, tr("PDF File: %1").arg(highlight(pdf->pdfFile)), SearchResult::PdfFile, results);
    }
    if (const auto *video = dynamic_cast<const SkinElementVideo *>(element.data())) {
        // The fileOrUrl field counts only for a video given by URL; the poster file is looked at
        // whatever the video type.
        if (video->videoType == VideoTypeUrl && matches(video->fileOrUrl))
            addResult(element, tr("File: %1").arg(highlight(video->fileOrUrl)), SearchResult::VideoFile, results);
        if (matches(video->posterFile))
            addResult(element, tr("Poster Frame File: %1").arg(highlight(video->posterFile)),
                      SearchResult::VideoPosterFile, results);
    }
    if (const auto *code = dynamic_cast<const SkinElementCode *>(element.data())) {
        if (matches(code->code))
            addResult(element, tr("Code: %1").arg(highlight(code->code)), SearchResult::Code, results);
    }

    for (const SkinElementLogicBlockSPtr &block : element->logicBlocks) {
        if (!block)
            continue;
        const QString word = valueWord(block->logicProperty);
        // An empty word means that the new values of this property aren't listed. The compare
        // values further down are searched in either case.
        if (!word.isEmpty()) {
            for (const SkinElementLogicExpressionSPtr &expression : block->expressions) {
                if (expression && matches(expression->newValue)) {
                    addResult(element,
                              tr("Logic Block (%1) - %2: %3")
                                  .arg(propertyName(block->logicProperty), word,
                                       highlight(excerpt(expression->newValue))),
                              SearchResult::LogicNewValue, results)
                        ->logicBlock = block;
                }
            }
        }
        listBlockCompareValues(element, block, isValueTrigger, results);
    }

    for (const SkinElementActionSPtr &action : element->actions) {
        if (!action)
            continue;
        const int index = actionIndexOf(*element, action.data());
        auto hit = [&](const QString &label, int kind) { addResult(element, label, kind, results)->actionIndex = index; };
        const int type = action->actionType;
        // Which field holds a searchable value depends on the action type: the first value for the
        // two URL types and for Set Value, the second when a variable is set. Other types have
        // only their filter searched, by the call after this chain.
        if (type == ActionGoToUrl || type == ActionOpenNextPanorama) {
            // A value beginning with "{" names a tour node, not a URL.
            if (!action->actionValue.startsWith(QLatin1Char('{')) && matches(action->actionValue))
                hit(tr("Action (%1 -> %2) - URL: %3")
                        .arg(sourceName(*action), typeName(*action), highlight(excerpt(action->actionValue))),
                    SearchResult::ActionValue);
        } else if (type == ActionSetValue) {
            if (matches(action->actionValue))
                hit(tr("Action (%1 -> %2) - Action Value: %3")
                        .arg(sourceName(*action), typeName(*action), highlight(excerpt(action->actionValue))),
                    SearchResult::ActionValue);
        } else if (type == ActionSetVariableValue) {
            if (matches(action->actionValue2))
                hit(tr("Action (%1 -> %2) - Action Value: %3")
                        .arg(sourceName(*action), typeName(*action), highlight(excerpt(action->actionValue2))),
                    SearchResult::ActionValue2);
        }
        listFilterCompareValues(element, *action, index, isValueTrigger, results);
    }
}

void FhSkinSearch::searchTags(SkinElementSPtr element, QList<SearchResult *> &results)
{
    if (!element)
        return;
    // Filter tags and table tags get kinds of their own, since they live in two lists of the
    // cloner and a replace must know which one to rebuild.
    if (const auto *cloner = dynamic_cast<const SkinElementCloner *>(element.data())) {
        for (const QString &tag : cloner->clonerFilterTags) {
            if (matches(tag))
                addResult(element, tr("Filter Tag: %1").arg(highlight(tag)), SearchResult::ClonerFilterTag, results)
                    ->tag = tag;
        }
        for (const QString &entry : cloner->clonerTableContent) {
            const QString tag = clonerTagEntryTag(entry);
            if (matches(tag))
                addResult(element, tr("Table Tag: %1").arg(highlight(tag)), SearchResult::ClonerTableTag, results)
                    ->tag = tag;
        }
    }
    if (const auto *marker = dynamic_cast<const SkinElementMarker *>(element.data())) {
        // A node field beginning with "{" names a tour node, not a tag.
        if (!marker->nodeId.startsWith(QLatin1Char('{')) && matches(marker->nodeId))
            addResult(element, tr("Marker Tag: %1").arg(highlight(marker->nodeId)), SearchResult::MarkerTag, results);
    }
    for (const SkinElementLogicBlockSPtr &block : element->logicBlocks) {
        if (!block)
            continue;
        listBlockCompareValues(element, block, isTagTrigger, results);
    }
    for (const SkinElementActionSPtr &action : element->actions) {
        if (!action)
            continue;
        const int index = actionIndexOf(*element, action.data());
        listFilterCompareValues(element, *action, index, isTagTrigger, results);
    }
}

// Results hold the variable instead of an element, and a replace takes them grouped by variable.
// Nothing is changed here: fields are only matched, never passed to listPlain().
void FhSkinSearch::searchVariable(SkinVariable *var, QList<SearchResult *> &results)
{
    if (!var)
        return;
    if (matches(var->name))
        addResult(var, tr("Variable Name: %1").arg(highlight(var->name)), SearchResult::VariableName, results);
    if (matches(var->description))
        addResult(var, tr("Variable Description: %1").arg(highlight(var->description)),
                  SearchResult::VariableDescription, results);
    // Initial values and new values are searched only in a text variable; name, description,
    // condition names and compare values are searched whatever the variable's type.
    const bool text = var->variableType == VariableTypeText;
    if (text && matches(var->initValue))
        addResult(var, tr("Variable Init Value: %1").arg(highlight(var->initValue)), SearchResult::VariableInitValue,
                  results);
    const SkinElementLogicBlockSPtr block = var->logicBlock;
    if (!block)
        return;
    // One line stands for the block's condition names, because a replace rewrites every matching
    // name in the block from a single hit. Without the flag, three conditions on one variable
    // would give three lines for the same change.
    bool conditionListed = false;
    forEachCondition(block->expressions, [&](const SkinElementLogicCondition &c) {
        if (conditionListed || !matches(c.variableName))
            return;
        conditionListed = true;
        addResult(var, tr("Logic Block - Variable in Condition: %1").arg(highlight(c.variableName)),
                  SearchResult::LogicConditionVariable, results)
            ->logicBlock = block;
    });
    if (text) {
        QString word = valueWord(block->logicProperty);
        if (word.isEmpty())
            word = tr("Variable Value");
        for (const SkinElementLogicExpressionSPtr &expression : block->expressions) {
            if (expression && matches(expression->newValue)) {
                addResult(var, tr("Logic Block - %1: %2").arg(word, highlight(excerpt(expression->newValue))),
                          SearchResult::LogicNewValue, results)
                    ->logicBlock = block;
            }
        }
    }
    forEachCondition(block->expressions, [&](const SkinElementLogicCondition &c) {
        if (!isValueTrigger(c.logicTrigger) || !matches(c.compareValue))
            return;
        // The text has no %1: the trigger name fills %2 and the value %3.
        SearchResult *r = addResult(var,
                                    tr("Logic Block - Trigger (%2) - Compare Value: %3")
                                        .arg(triggerName(c.logicTrigger), highlight(c.compareValue)),
                                    SearchResult::LogicCompareValue, results);
        r->logicBlock = block;
        r->trigger = c.logicTrigger;
    });
}

// Where an element id or a variable is used: listed for the dialog's
// categories "Elements" and "Variables", or rewritten in rename mode.

void FhSkinSearch::findElementIdUsage(SkinElementSPtr element, QList<SearchResult *> &results)
{
    // Holds the document for the whole call, because the seek bar check below walks its tree.
    // Without a document nothing is listed, not even fields that don't need it.
    const QSharedPointer<SkinModel2> document = model.toStrongRef();
    if (!document || !element)
        return;
    // Under "Everywhere" the dialog runs these two itself.
    if (category != Everywhere) {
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
    // Only Set Value actions are taken to carry an element id in their value, and only when their
    // target is a seek bar.
    for (const SkinElementActionSPtr &action : element->actions) {
        if (!action || action->actionType != ActionSetValue)
            continue;
        // A seek bar's "Set Value" names an element by its value.
        const SkinElementSPtr target =
            document->root ? document->root->findById(action->actionTarget, false) : SkinElementSPtr();
        // A target that can't be found, for want of a root or of the id, counts like one of
        // another kind: the value isn't taken for an element id and is left alone.
        if (!target || target->kind() != SkinKind::Seekbar)
            continue;
        if (listPlain(action->actionValue)) {
            addResult(element,
                      tr("Action (%1 -> %2) - Value: %3")
                          .arg(sourceName(*action), typeName(*action), highlight(action->actionValue)),
                      SearchResult::ActionValue, results)
                ->actionIndex = actionIndexOf(*element, action.data());
        }
    }
}

void FhSkinSearch::findVariableUsage(SkinElementSPtr element, QList<SearchResult *> &results)
{
    if (!element)
        return;
    // Two ways of naming a variable are told apart here. A field such as a condition's
    // variableName holds the bare name and goes through listPlain(); a text such as "Now $(*speed)
    // km/h" holds it framed and goes through this counterpart, which likewise rewrites and answers
    // false in rename mode.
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
        const int index = actionIndexOf(*element, action.data());
        auto hit = [&](const QString &label, int kind) { addResult(element, label, kind, results)->actionIndex = index; };
        if (listPlain(action->actionVariableName))
            hit(tr("Action (%1 -> %2) - Variable: %3")
                    .arg(sourceName(*action), typeName(*action), highlight(action->actionVariableName)),
                SearchResult::ActionVariable);
        // When a variable is set, the target is its bare name; for other actions the target isn't
        // searched, but their two values may contain placeholders.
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
        bool filterListed = false;
        forEachCondition(action->filterExpressions, [&](SkinElementLogicCondition &c) {
            // The call of listPlain() has to come first: in rename mode it does the rewriting and
            // must see each condition. The flag only limits the list to one line per filter.
            if (!listPlain(c.variableName) || filterListed)
                return;
            filterListed = true;
            hit(tr("Action (%1 -> %2) - Action Filter - Variable in Condition: %3")
                    .arg(sourceName(*action), typeName(*action), highlight(c.variableName)),
                SearchResult::ActionFilterVariable);
        });
    }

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
    // What follows looks only for placeholders in free text; a bare name there is ordinary wording
    // and doesn't count as a use of the variable.
    if (auto *text = dynamic_cast<SkinElementText *>(element.data())) {
        if (listPlaceholder(text->text))
            addResult(element, tr("Text: %1").arg(highlight(excerpt(text->text))), SearchResult::TextPlaceholder,
                      results);
        for (const SkinElementLogicBlockSPtr &block : element->logicBlocks) {
            if (!block || block->logicProperty != SkinLogicProperty::Text)
                continue;
            for (const SkinElementLogicExpressionSPtr &expression : block->expressions) {
                if (expression && listPlaceholder(expression->newValue)) {
                    // The kind differs from LogicNewValue so that a replace changes only the
                    // framed name and leaves the same word elsewhere in the value.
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
