/*
 * Applies the checked hits of a search to the skin. run() walks the element groups, then the
 * variable groups, and passes each checked hit to a handler chosen by its kind. A handler does not
 * write to the skin's own objects; it puts the new text in a copy or a carrier and gives that to a
 * slot of the controller. Two things pass from hit to hit: m_blockCopies, so that several hits on
 * one logic block build on each other, and within a variable group the variable now standing in
 * place.
 */
#include "fhskinreplace.h"

#include "fhskincontroller.h"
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
#include "skinmodel2.h"
#include "skinpropertyids.h"
#include "skinsearchvalues.h"
#include "skinundomacro.h"
#include "skinvariable.h"

using Ids = SkinPropertyIds;
using SkinSearchValues::forEachCondition;

FhSkinReplace::FhSkinReplace(QSharedPointer<FhSkinController> controller, QSharedPointer<SkinModel2> document,
                             QString searchText, QString replacement)
    : m_controller(std::move(controller))
    , m_document(std::move(document))
    , m_search(std::move(searchText))
    , m_replacement(std::move(replacement))
{
}

QString FhSkinReplace::replaced(const QString &text) const
{
    // An empty search text would insert the replacement between all characters.
    if (m_search.isEmpty())
        return text;
    // Works on a copy because QString::replace() edits in place. Matching ignores case, but the
    // replacement goes in exactly as given: with "map" and "plan", "Map and map" becomes "plan and
    // plan".
    return QString(text).replace(m_search, m_replacement, Qt::CaseInsensitive);
}

QString FhSkinReplace::placeholderReplaced(const QString &text) const
{
    if (m_search.isEmpty())
        return text;
    // Only the framed form is exchanged: for "speed" and "pace", the text "speed $(*speed)"
    // becomes "speed $(*pace)", while replaced() would give "pace $(*pace)".
    return QString(text).replace(FhSkinSearch::placeholder(m_search), FhSkinSearch::placeholder(m_replacement),
                                 Qt::CaseInsensitive);
}

bool FhSkinReplace::contains(const QString &text) const
{
    // QString::contains() is true for an empty search text; the extra test makes the answer agree
    // with replaced(), which changes nothing then.
    return !m_search.isEmpty() && text.contains(m_search, Qt::CaseInsensitive);
}

bool FhSkinReplace::run(const QString &undoText, const QMap<SkinElementSPtr, QList<SearchResult *>> &elementResults,
                        const QMap<SkinVariable *, QList<SearchResult *>> &variableResults)
{
    if (elementResults.isEmpty() && variableResults.isEmpty())
        return false;
    if (!m_controller || !m_document || !m_controller->undoStack())
        return false;
    // The keys are raw block addresses and the copies belong to one run, so entries left from an
    // earlier run must not serve as starting points here.
    m_blockCopies.clear();
    // Lives until run() returns, so it spans the slot calls of both loops. It stands after the
    // tests above, so a refused run leaves the undo stack untouched.
    const SkinUndoMacro macro(m_controller->undoStack(), undoText);
    for (auto group = elementResults.cbegin(); group != elementResults.cend(); ++group) {
        for (const SearchResult *hit : group.value()) {
            if (hit && hit->replaceChecked && hit->element)
                applyElementHit(*hit);
        }
    }
    for (auto group = variableResults.cbegin(); group != variableResults.cend(); ++group) {
        // The key is the variable as it was when the search ran. Once a hit has replaced it by a
        // copy, the key no longer stands in the list, so each further hit must get the variable
        // returned by the one before.
        SkinVariable *current = group.key();
        for (const SearchResult *hit : group.value()) {
            if (hit && hit->replaceChecked && current)
                current = applyVariableHit(*hit, current);
        }
    }
    return true;
}

namespace {

// A carrier of the element's class holding only the rewritten field.
template<class Kind>
QSharedPointer<Kind> carrierFor(const QSharedPointer<SkinModel2> &document)
{
    return QSharedPointer<Kind>(new Kind(document));
}

} // namespace

// Turns the hit's kind into a field and the property id that goes with it. The two must name the
// same field, because only that field of the carrier is filled and the id tells the controller
// which one counts.
void FhSkinReplace::applyElementHit(const SearchResult &hit)
{
    const SkinElementSPtr &element = hit.element;
    SkinElement *e = element.data();
    auto modify = [&](const SkinElementSPtr &carrier, Ids::PropertiesElements id) {
        m_controller->slotModifyElement(element, carrier, id);
    };
    // The plain element's fields, shared by every kind.
    auto plain = [&](QString SkinElement::*field, Ids::PropertiesElements id) {
        auto carrier = carrierFor<SkinElement>(m_document);
        (*carrier).*field = replaced(e->*field);
        modify(carrier, id);
    };
    // A field of one kind; hits on elements of another kind are skipped.
    auto ofKind = [&]<class Kind>(QString Kind::*field, Ids::PropertiesElements id, bool placeholder) {
        auto *typed = dynamic_cast<Kind *>(e);
        if (!typed)
            return;
        auto carrier = carrierFor<Kind>(m_document);
        (*carrier).*field = placeholder ? placeholderReplaced(typed->*field) : replaced(typed->*field);
        modify(carrier, id);
    };

    switch (hit.kind) {
    case SearchResult::ElementId: plain(&SkinElement::id, Ids::ElementId); break;
    case SearchResult::ActionTarget:
    case SearchResult::ActionValue:
    case SearchResult::ActionValue2:
    case SearchResult::ActionVariable:
    case SearchResult::ActionFilterVariable:
    case SearchResult::ActionFilterCompareValue: applyAction(hit); break;
    case SearchResult::LogicConditionVariable:
    case SearchResult::LogicCompareValue:
    case SearchResult::LogicNewValue:
    case SearchResult::LogicNewValuePlaceholder:
        if (const SkinElementLogicBlockSPtr copy = rewrittenBlock(hit))
            m_controller->slotModifyLogicBlockOfElement(element, copy);
        break;
    case SearchResult::Text: ofKind(&SkinElementText::text, Ids::Text, false); break;
    case SearchResult::TextPlaceholder: ofKind(&SkinElementText::text, Ids::Text, true); break;
    case SearchResult::ClonerTableTag:
    case SearchResult::ClonerTableTitle:
    case SearchResult::ClonerTableDescription: applyClonerTable(hit); break;
    case SearchResult::ClonerFilterTag: applyClonerFilterTags(hit); break;
    case SearchResult::MarkerTag: ofKind(&SkinElementMarker::nodeId, Ids::MarkerNodeId, false); break;
    case SearchResult::ExternalUrl: ofKind(&SkinElementExternal::url, Ids::ExternalUrl, false); break;
    case SearchResult::MarkerNormalClone:
        ofKind(&SkinElementMarker::normalCloneId, Ids::MarkerNormalCloneId, false);
        break;
    case SearchResult::MarkerActiveClone:
        ofKind(&SkinElementMarker::activeCloneId, Ids::MarkerActiveCloneId, false);
        break;
    case SearchResult::MapMarkerClone: ofKind(&SkinElementMap::mapMarkerCloneId, Ids::MapMarkerCloneId, false); break;
    case SearchResult::VideoFile: ofKind(&SkinElementVideo::fileOrUrl, Ids::VideoFileOrUrl, false); break;
    case SearchResult::VideoPosterFile: ofKind(&SkinElementVideo::posterFile, Ids::VideoPosterFile, false); break;
    case SearchResult::PdfFile: ofKind(&SkinElementPdf::pdfFile, Ids::PdfFile, false); break;
    case SearchResult::Notes: plain(&SkinElement::notes, Ids::Notes); break;
    case SearchResult::Code: ofKind(&SkinElementCode::code, Ids::Code, false); break;
    case SearchResult::HotspotProxy: plain(&SkinElement::hotspotProxy, Ids::HotspotProxy); break;
    case SearchResult::CssClasses: plain(&SkinElement::cssClasses, Ids::CssClasses); break;
    case SearchResult::CssStyles: plain(&SkinElement::cssStyles, Ids::CssStyles); break;
    case SearchResult::CssStylesInner: plain(&SkinElement::cssStylesInner, Ids::CssStylesInner); break;
    default:
        // Warning lines, variable kinds and unknown numbers rewrite nothing.
        break;
    }
}

void FhSkinReplace::applyAction(const SearchResult &hit)
{
    const SkinElementSPtr &element = hit.element;
    // The position was recorded by the search and may no longer fit the list; -1 is also what
    // actionIndexOf() gives for an action it can't find.
    if (hit.actionIndex < 0 || hit.actionIndex >= element->actions.size() || !element->actions.at(hit.actionIndex))
        return;
    // The copy gets a filter of its own; the action in the skin stays as it
    // is for the undo history.
    const SkinElementActionSPtr copy(new SkinElementAction(*element->actions.at(hit.actionIndex)));
    switch (hit.kind) {
    case SearchResult::ActionTarget: copy->actionTarget = replaced(copy->actionTarget); break;
    case SearchResult::ActionValue: copy->actionValue = replaced(copy->actionValue); break;
    case SearchResult::ActionValue2: copy->actionValue2 = replaced(copy->actionValue2); break;
    case SearchResult::ActionVariable: copy->actionVariableName = replaced(copy->actionVariableName); break;
    // The search lists one such hit per filter, for its first matching condition, so this hit
    // covers the names in the whole filter. Names without the search text pass through replaced()
    // unchanged.
    case SearchResult::ActionFilterVariable:
        forEachCondition(copy->filterExpressions,
                         [&](SkinElementLogicCondition &c) { c.variableName = replaced(c.variableName); });
        break;
    case SearchResult::ActionFilterCompareValue:
        // A hit records the trigger, not the condition itself, so conditions are found again by
        // trigger; values compared under other triggers stay as they are.
        forEachCondition(copy->filterExpressions, [&](SkinElementLogicCondition &c) {
            if (c.logicTrigger == hit.trigger)
                c.compareValue = replaced(c.compareValue);
        });
        break;
    default: return;
    }
    m_controller->slotModifyAction(element, copy, hit.actionIndex);
}

void FhSkinReplace::applyClonerTable(const SearchResult &hit)
{
    const auto *cloner = dynamic_cast<const SkinElementCloner *>(hit.element.data());
    if (!cloner)
        return;
    QStringList table;
    // Rows are gathered one by one because the carrier must hold the whole table. The hit names
    // its row by tag, and rows with the same tag are treated alike.
    for (const QString &entry : cloner->clonerTableContent) {
        QString tag = clonerTagEntryTag(entry);
        QString title = clonerTagEntryTitle(entry);
        QString description = clonerTagEntryDescription(entry);
        bool changed = false;
        if (tag == hit.tag) {
            QString *part = nullptr;
            if (hit.kind == SearchResult::ClonerTableTag)
                part = &tag;
            else if (hit.kind == SearchResult::ClonerTableTitle)
                part = &title;
            else
                part = &description;
            if (contains(*part)) {
                *part = replaced(*part);
                changed = true;
            }
        }
        // With tag "sea", title "Beach", description "Sand", search "beach" and replacement
        // "Coast", a title hit gives "sea|Coast|Sand". Unchanged rows keep their original string,
        // so taking them apart and joining them can't alter them.
        table.append(changed ? tag + QLatin1Char('|') + title + QLatin1Char('|') + description : entry);
    }
    auto carrier = carrierFor<SkinElementCloner>(m_document);
    carrier->clonerTableContent = table;
    m_controller->slotModifyElement(hit.element, carrier, Ids::ClonerTitles);
}

void FhSkinReplace::applyClonerFilterTags(const SearchResult &hit)
{
    const auto *cloner = dynamic_cast<const SkinElementCloner *>(hit.element.data());
    if (!cloner)
        return;
    QStringList tags;
    for (const QString &tag : cloner->clonerFilterTags)
        tags.append(tag == hit.tag && contains(tag) ? replaced(tag) : tag);
    auto carrier = carrierFor<SkinElementCloner>(m_document);
    carrier->clonerFilterTags = tags;
    m_controller->slotModifyElement(hit.element, carrier, Ids::ClonerFilterTags);
}

SkinElementLogicBlockSPtr FhSkinReplace::rewrittenBlock(const SearchResult &hit)
{
    if (!hit.logicBlock)
        return {};
    // The hit still points at the block found by the search. If an earlier hit already replaced
    // that block, starting from it again would lose the earlier change: with a condition hit and
    // then a new value hit on one block, the second has to begin with the first one's copy.
    SkinElementLogicBlockSPtr start = m_blockCopies.value(hit.logicBlock.data(), hit.logicBlock);
    // A fresh copy even when the start is already one of this run, because that one has been
    // handed to the controller. The copy must own its expressions, since the edits below reach
    // them through pointers.
    const SkinElementLogicBlockSPtr copy(new SkinElementLogicBlock(*start));
    switch (hit.kind) {
    case SearchResult::LogicConditionVariable:
        forEachCondition(copy->expressions, [&](SkinElementLogicCondition &c) {
            if (contains(c.variableName))
                c.variableName = replaced(c.variableName);
        });
        break;
    case SearchResult::LogicCompareValue:
        forEachCondition(copy->expressions, [&](SkinElementLogicCondition &c) {
            if (c.logicTrigger == hit.trigger)
                c.compareValue = replaced(c.compareValue);
        });
        break;
    case SearchResult::LogicNewValue:
    case SearchResult::LogicNewValuePlaceholder:
        for (const SkinElementLogicExpressionSPtr &expression : copy->expressions) {
            if (expression)
                expression->newValue = hit.kind == SearchResult::LogicNewValue
                                           ? replaced(expression->newValue)
                                           : placeholderReplaced(expression->newValue);
        }
        break;
    default: return {};
    }
    // Keyed by the block in the hit, not by the copy, because later hits know only that one. A
    // second copy overwrites the first here.
    m_blockCopies.insert(hit.logicBlock.data(), copy);
    return copy;
}

SkinVariable *FhSkinReplace::applyVariableHit(const SearchResult &hit, SkinVariable *current)
{
    switch (hit.kind) {
    case SearchResult::LogicConditionVariable:
    case SearchResult::LogicCompareValue:
    case SearchResult::LogicNewValue:
        if (const SkinElementLogicBlockSPtr copy = rewrittenBlock(hit)) {
            // The block points back at its variable, and an earlier hit of the group may have put
            // a new variable in place, so the pointer is set to the one standing now.
            copy->variable = current;
            m_controller->slotModifyVariableLogicBlock(current, copy);
        }
        return current;
    case SearchResult::VariableName:
    case SearchResult::VariableDescription:
    case SearchResult::VariableInitValue: {
        // The command puts the copy in the variable's place (it shares the
        // logic block), so later hits of the group act on the copy.
        auto *copy = new SkinVariable;
        // Fields are copied one by one into a default variable; a field added to SkinVariable has
        // to be added here too, or a replace would reset it.
        copy->name = current->name;
        copy->variableType = current->variableType;
        copy->initValue = current->initValue;
        copy->description = current->description;
        copy->propertyType = current->propertyType;
        copy->expose = current->expose;
        // The block is shared, not copied, so logic changes made by earlier hits of the group
        // carry over to the copy.
        copy->logicBlock = current->logicBlock;
        if (hit.kind == SearchResult::VariableName)
            copy->name = replaced(copy->name);
        else if (hit.kind == SearchResult::VariableDescription)
            copy->description = replaced(copy->description);
        else
            copy->initValue = replaced(copy->initValue);
        m_controller->slotModifyVariable(current, copy);
        return copy;
    }
    default: return current;
    }
}
