/*
 * Shows the conditions of one logic expression as a table and edits them in place through one
 * shared editor per kind of value. A click in a cell sets m_editedRow, fills and places the editor
 * for that column, and the editor's signal leads to a slot that writes into the condition and
 * emits signalEdited. The trigger decides the rest: which comparisons are offered, which value
 * editor opens and how the value is shown. Compare values are kept as text, whatever their kind.
 * Rows are indexes into m_expression->conditions, so rowCount must be refreshed after each
 * insertion or removal.
 */
#include "logicedittable.h"

#include "expressionblock.h"
#include "fhedittableeditors.h"
#include "fhenumtables.h"
#include "fhxmlwriting.h"
#include "fhiconpixmap.h"
#include "fhlanguagename.h"
#include "fhpanoramaprojectfilter.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigskinelementlogiccondition.h"
#include "hlvconfigskinelementlogicexpression.h"
#include "hlvpanoramaproject.h"
#include "placeholdersmenu.h"
#include "skinlogicclipboard.h"
#include "skinlogichost.h"
#include "skinlogicresources.h"
#include "skinvocabulary.h"

#include <QApplication>
#include <QClipboard>
#include <QDomDocument>
#include <QMenu>
#include <QMouseEvent>

namespace {

// Groups of comparisons that triggers share. SetNone means that the comparison cell opens no
// editor.
enum CompSet { SetNone, SetNumber, SetEquality, SetPattern, SetText, SetLanguage, SetHost, SetTags };

// The ids are those of SkinEnum::LogicComparison, and their order here is the order in the
// drop-down list, which is why they are not sorted. The condition stores the id, so reordering a
// list does not affect stored conditions.
QList<int> comparisonsOf(CompSet set)
{
    switch (set) {
    case SetNumber:
        return {0, 1, 4, 5, 2, 3};
    case SetEquality:
        return {0, 1};
    case SetPattern:
        return {0, 1, 10};
    case SetText:
        return {0, 1, 6, 7, 9, 8, 10};
    case SetLanguage:
        return {0, 1, 6, 7, 9, 8};
    case SetHost:
        return {0, 1, 6, 7, 8};
    case SetTags:
        return {6, 7};
    case SetNone:
        break;
    }
    return {};
}

// Triggers that are either true or false. They offer no comparisons and start with "true";
// fixedSet and valueWhenChosen ask this first, before their own switch.
bool isYesNoTrigger(int trigger)
{
    static const QList<int> yesNo = {2, 19, 37, 25, 26, 35, 36, 3, 4, 5, 6, 20, 24, 41, 42, 43, 46, 11, 12, 10, 13};
    return yesNo.contains(trigger);
}

// How the number editor is set up for a trigger. The defaults describe a whole number from 0 to
// 1000000 without a suffix.
struct NumberSpec {
    int decimals = 0;
    double min = 0;
    double max = 1000000;
    QString suffix;
};

// Triggers with a number editor (fixed ones; variables and placeholders aside).
bool numberSpec(int trigger, NumberSpec &spec)
{
    // For a trigger without a case the result is false and spec keeps what it held. valueKind uses
    // just the result, configureNumber the filled spec.
    switch (trigger) {
    case 0: case 1: case 45: case 50: case 51: case 31: case 34:
        spec = {0, 0, 1000000, {}};
        return true;
    case 22: // aspect ratio: no range of its own; wide enough for any screen
        spec = {2, 0, 100, {}};
        return true;
    case 16:
        spec = {2, 1, 100, {}};
        return true;
    case 7:
        spec = {2, -360, 360, {}};
        return true;
    case 8:
        spec = {2, -90, 90, {}};
        return true;
    case 9:
        spec = {2, 1, 179, {}};
        return true;
    case 38: case 39: case 40:
        spec = {2, 0, 100, QStringLiteral("%")};
        return true;
    default:
        return false;
    }
}

bool isTextTrigger(int trigger)
{
    return trigger == 23 || trigger == 29 || trigger == 33 || trigger == 47;
}

// Triggers whose value is picked from a fixed list. Each one needs its entries in listItems and
// its own case in cellText; without the latter the cell would show the bare id.
bool isListTrigger(int trigger)
{
    return trigger == 15 || trigger == 17 || trigger == 21 || trigger == 27 || trigger == 28 || trigger == 48
        || trigger == 49;
}

// Comparisons for triggers that need no further information. Variables and placeholders depend on
// their type or name, so comparisonSet settles them before it comes here.
CompSet fixedSet(int trigger)
{
    if (isYesNoTrigger(trigger))
        return SetNone;
    switch (trigger) {
    case 0: case 1: case 22: case 16: case 7: case 8: case 9: case 45: case 50: case 51: case 31: case 34:
    case 38: case 39: case 40:
        return SetNumber;
    // Picked from a list like 21 or 27, yet without a choice of comparison, so only the value cell
    // can be edited.
    case 15: case 17:
        return SetNone;
    case 49: case 21: case 27: case 28: case 48:
        return SetEquality;
    case 44:
        return SetLanguage;
    case 14:
        return SetTags;
    case 29: case 32: case 33: case 47:
        return SetPattern;
    case 23:
        return SetHost;
    default:
        return SetNone;
    }
}

// The compare value a trigger starts with; null: the value stays.
QString valueWhenChosen(int trigger)
{
    if (isYesNoTrigger(trigger))
        return QStringLiteral("true");
    switch (trigger) {
    case 0: case 1: case 7: case 8: case 9: case 45: case 50: case 51: case 31: case 34: case 38: case 39:
    case 40: case 17: case 48:
        return QStringLiteral("0");
    case 22: case 27: case 28:
        return QStringLiteral("1");
    case 49:
        return QStringLiteral("-1");
    case 21:
        return QStringLiteral("4");
    case 44: case 14: case 29: case 32: case 33: case 47: case 23:
        return QStringLiteral("");
    default:
        return QString(); // 15, 16: unchanged
    }
}

// One entry of a value list: the text shown and the id that goes into the compare value as a
// decimal number.
struct ListItem {
    QString text;
    int id;
};

// The order is the one shown to the user, not the numeric one: -1 or 0 comes last in several
// lists. cellClicked finds the current entry by its id, so the position carries no meaning.
QList<ListItem> listItems(int trigger)
{
    QList<ListItem> items;
    switch (trigger) {
    case 15:
        items = {{LogicEditTable::tr("Continuous Mode"), 0}, {LogicEditTable::tr("Drag Mode"), 1}};
        break;
    case 17:
        for (int id : {0, 1, 2, 3, -1})
            items.append({enumName(FhEnumTable::PolygonViewMode, id), id});
        break;
    case 21:
        for (int id : {4, 9, 12})
            items.append({enumName(FhEnumTable::Projection, id), id});
        break;
    case 27:
        for (int id : {1, 2, 3, 4, 5, 6, 0})
            items.append({SkinVocabulary::displayName(SkinEnum::OperatingSystem, id), id});
        break;
    case 28:
        for (int id : {1, 2, 3, 4, 5, 0})
            items.append({SkinVocabulary::displayName(SkinEnum::Browser, id), id});
        break;
    case 48:
        for (int id : {0, 1})
            items.append({SkinVocabulary::displayName(SkinEnum::BrowserTheme, id), id});
        break;
    case 49:
        items = {{LogicEditTable::tr("Unknown"), -1}, {LogicEditTable::tr("Not Permitted"), 0},
                 {LogicEditTable::tr("Permitted"), 1}};
        break;
    default:
        break;
    }
    return items;
}

// Limits for the number editor when the trigger is a numeric placeholder. The three angle
// placeholders go from -360 to 360, $(alt) also allows negative values, and the rest start at 0.
void placeholderRange(const QString &placeholder, double &min, double &max)
{
    if (placeholder == QLatin1String("$(alt)")) {
        min = -10000;
        max = 10000;
    } else if (placeholder == QLatin1String("$(hdg)") || placeholder == QLatin1String("$(hat)")
               || placeholder == QLatin1String("$(hap)")) {
        min = -360;
        max = 360;
    } else {
        min = 0;
        max = 999999;
    }
}

bool parsesAsNumber(const QString &text)
{
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

// Matches menuTriggers entry by entry. buildTriggerMenu also picks out the submenus at positions
// 1, 5 and 6, so inserting or moving a title means changing the trigger lists and those indexes
// too.
const char *const kMenuTitles[] = {QT_TRANSLATE_NOOP("LogicEditTable", "Player"),
                                   QT_TRANSLATE_NOOP("LogicEditTable", "Mouse"),
                                   QT_TRANSLATE_NOOP("LogicEditTable", "View"),
                                   QT_TRANSLATE_NOOP("LogicEditTable", "Project"),
                                   QT_TRANSLATE_NOOP("LogicEditTable", "State"),
                                   QT_TRANSLATE_NOOP("LogicEditTable", "Cloner"),
                                   QT_TRANSLATE_NOOP("LogicEditTable", "Hotspot"),
                                   QT_TRANSLATE_NOOP("LogicEditTable", "Advanced")};

// Trigger ids for each submenu, in display order. Ids 18 and 30 are absent because variables and
// placeholders get submenus of their own with one entry per name.
const QList<QList<int>> &menuTriggers()
{
    static const QList<QList<int>> lists = {
        {0, 1, 22, 2, 15, 16, 17, 19, 37, 25, 26, 35, 36, 49, 44},
        {3, 4, 5, 6},
        {7, 8, 9, 21, 20},
        {24, 45, 14, 29, 41, 42, 43, 46, 50, 51},
        {11, 12, 10, 13},
        {31, 34, 32, 33, 47},
        {38, 39, 40},
        {23, 27, 28, 48},
    };
    return lists;
}

} // namespace

// The comparison ids offered for a condition; empty means there is nothing to choose. variableType
// counts only for trigger 18 and placeholder only for trigger 30. A variable of type 0 gets the
// text set, type 1 the number set, other types none.
QList<int> LogicEditTable::comparisonSet(int trigger, int variableType, const QString &placeholder)
{
    if (trigger == 18) {
        switch (variableType) {
        case 0:
            return comparisonsOf(SetText);
        case 1:
            return comparisonsOf(SetNumber);
        default:
            return {};
        }
    }
    if (trigger == 30)
        return comparisonsOf(isNumericPlaceholder(placeholder) ? SetNumber : SetText);
    return comparisonsOf(fixedSet(trigger));
}

// Creates the editors once as hidden children of the table; cellClicked fills, places and shows
// them as needed. The trigger menu is built here as well, so it lists the variables the model has
// at this moment.
LogicEditTable::LogicEditTable(QSharedPointer<SkinModel2> model, ExpressionBlock *host)
    : FhEditTable(host)
    , m_model(model)
    , m_host(host)
{
    initSkinLogicResources();
    rowNoun = tr("Condition");
    multiSelection = true;
    addColumn(tr("Trigger"), 100);
    addColumn(tr("Comparison"), 50);
    addColumn(tr("Value"), 50);
    addColumn(tr("Operation"), 50);

    buildTriggerMenu();

    m_comparison = new EditTableComboBox(this);
    m_comparison->hide();
    connect(m_comparison, &QComboBox::currentIndexChanged, this, &LogicEditTable::slotComparisonEdited);

    m_operation = new EditTableComboBox(this);
    m_operation->addItem(SkinVocabulary::displayName(SkinEnum::LogicOperator, 0), 0);
    m_operation->addItem(SkinVocabulary::displayName(SkinEnum::LogicOperator, 1), 1);
    m_operation->hide();
    connect(m_operation, &QComboBox::currentIndexChanged, this, &LogicEditTable::slotOperationEdited);

    m_valueList = new EditTableComboBox(this);
    m_valueList->hide();
    // A pick from the list is applied at once through the index signal. editingFinished is needed
    // in addition for text typed into the list while it is editable.
    connect(m_valueList, &QComboBox::currentIndexChanged, this, &LogicEditTable::slotValueEdited);
    connect(m_valueList, &EditTableComboBox::editingFinished, this, &LogicEditTable::slotValueEdited);

    m_number = new EditTableDoubleSpinBox(this);
    m_number->hide();
    // Replaces the standard context menu with the placeholder menu, so that a placeholder can take
    // the place of a number.
    m_number->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_number, &EditTableDoubleSpinBox::signalShowing, this, [this] { m_numberShown = true; });
    connect(m_number, &EditTableDoubleSpinBox::editingFinished, this, &LogicEditTable::slotValueEdited);
    connect(m_number, &QWidget::customContextMenuRequested, this, &LogicEditTable::showContextMenuPlaceholders);

    m_text = new EditTableLineEdit(this);
    m_text->hide();
    m_text->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_text, &QLineEdit::editingFinished, this, &LogicEditTable::slotValueEdited);
    connect(m_text, &QWidget::customContextMenuRequested, this, &LogicEditTable::showContextMenuPlaceholders);

    m_warning = iconPixmapFromFile(this, QStringLiteral(":/images/warning.png"), QSize(14, 14));
}

LogicEditTable::~LogicEditTable()
{
    // The menu is created without a parent, so no other object deletes it.
    delete m_triggerMenu;
}

// Fills the menu with the fixed triggers, then the variables, then the placeholders. Each action
// carries its trigger id as data; for variables and placeholders, slotTriggerEdited takes the name
// from the action's text, so the text formats used here are part of the contract.
void LogicEditTable::buildTriggerMenu()
{
    m_triggerMenu = new QMenu;
    const QList<QList<int>> &lists = menuTriggers();
    for (int m = 0; m < lists.size(); ++m) {
        QMenu *sub = m_triggerMenu->addMenu(tr(kMenuTitles[m]));
        // Remembers the submenus and entries that setExpression enables or disables according to
        // what the block belongs to.
        if (m == 1)
            m_mouseMenu = sub;
        else if (m == 5)
            m_clonerMenu = sub;
        else if (m == 6)
            m_hotspotMenu = sub;
        for (int id : lists.at(m)) {
            QAction *a = sub->addAction(SkinVocabulary::displayName(SkinEnum::LogicTrigger, id));
            a->setData(id);
            connect(a, &QAction::triggered, this, &LogicEditTable::slotTriggerEdited);
            if (id == 10)
                m_activeEntry = a;
            else if (id == 13)
                m_visitedEntry = a;
        }
    }
    QMenu *variables = m_triggerMenu->addMenu(tr("Variables"));
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    if (model && !model->variables.isEmpty()) {
        for (SkinVariable *v : std::as_const(model->variables)) {
            // slotTriggerEdited cuts off the first character to get the name back, so exactly one
            // character may precede it: "*speed" gives "speed".
            QAction *a = variables->addAction(QStringLiteral("*%1").arg(v->name));
            a->setData(18);
            a->setIcon(variablePropertyTypeIcon(v->propertyType));
            a->setIconVisibleInMenu(true);
            connect(a, &QAction::triggered, this, &LogicEditTable::slotTriggerEdited);
        }
    } else {
        // A disabled entry keeps the submenu from being empty and cannot be triggered.
        QAction *none = variables->addAction(QStringLiteral("<%1>").arg(tr("none defined")));
        none->setEnabled(false);
    }
    QMenu *placeholders = m_triggerMenu->addMenu(tr("Placeholders"));
    const struct {
        const char *title;
        PlaceholderGroup group;
    } groups[] = {{QT_TR_NOOP("Hotspots"), PlaceholderGroup::Hotspots},
                  {QT_TR_NOOP("User Data"), PlaceholderGroup::UserData},
                  {QT_TR_NOOP("Project User Data"), PlaceholderGroup::ProjectUserData},
                  {QT_TR_NOOP("Node"), PlaceholderGroup::Node}};
    for (const auto &g : groups) {
        QMenu *sub = placeholders->addMenu(tr(g.title));
        for (const QString &name : placeholderGroup(g.group)) {
            // The placeholder must stay at the end of the text, because slotTriggerEdited takes
            // everything from the last dollar sign on.
            QAction *a = sub->addAction(QStringLiteral("%1: $(%2)").arg(placeholderDescription(name), name));
            a->setData(30);
            connect(a, &QAction::triggered, this, &LogicEditTable::slotTriggerEdited);
        }
    }
}

// Switches the table to another expression and adapts the trigger menu to its owner. A null
// expression empties the table and leaves the menu as it was.
void LogicEditTable::setExpression(SkinElementLogicExpressionSPtr expression)
{
    if (!m_model.toStrongRef())
        return;
    m_expression = expression;
    rowCount = expression ? int(expression->conditions.size()) : 0;
    updateHeight();
    if (!expression)
        return;
    SkinElementSPtr owner;
    SkinVariable *variable = nullptr;
    // The block knows the owner, an element or a variable. An expression without a block points to
    // its element directly and has no variable.
    if (expression->block) {
        owner = expression->block->element.toStrongRef();
        variable = expression->block->variable;
    } else {
        owner = expression->element.toStrongRef();
    }
    // A variable on its own has no element to hover, click or clone, so the triggers that need one
    // are disabled. The hotspot entries depend on the variable's property type.
    if (variable && !owner) {
        m_mouseMenu->setEnabled(false);
        m_clonerMenu->setEnabled(false);
        m_activeEntry->setEnabled(false);
        m_visitedEntry->setEnabled(false);
        m_hotspotMenu->setEnabled(variable->propertyType == 1);
    } else {
        // The same menu serves one expression after another, so the entries a variable switched
        // off must be enabled again. Cloner triggers need an element that is a cloner or lies in
        // one, hotspot triggers one that lies in a hotspot.
        m_mouseMenu->setEnabled(true);
        m_activeEntry->setEnabled(true);
        m_visitedEntry->setEnabled(true);
        m_clonerMenu->setEnabled(owner && (owner->kind() == SkinKind::Cloner || owner->parentCloner()));
        m_hotspotMenu->setEnabled(owner && owner->parentHotspot());
    }
}

// Returns null without an expression and for any row outside the list. The add row has the index
// conditions.size(), so it gives null too, and callers use that to ignore it.
SkinElementLogicConditionSPtr LogicEditTable::conditionAt(int row) const
{
    if (!m_expression || row < 0 || row >= m_expression->conditions.size())
        return {};
    return m_expression->conditions.at(row);
}

// Decides which editor the value cell opens. For trigger 18 it also hands back the variable, or
// null if the name is no longer in the model; for other triggers the out parameter is left
// untouched.
LogicEditTable::ValueKind LogicEditTable::valueKind(const SkinElementLogicCondition &c, SkinVariable **variable) const
{
    const int t = c.logicTrigger;
    if (t == 18) {
        const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
        SkinVariable *v = model ? model->findVariable(c.variableName) : nullptr;
        if (variable)
            *variable = v;
        // Without the variable its type is unknown, so the value cell cannot be opened until
        // another trigger is chosen.
        if (!v)
            return NoValue;
        switch (v->variableType) {
        case 0:
            return TextValue;
        case 1:
            return NumberValue;
        case 2:
            return YesNoValue;
        default:
            return NoValue;
        }
    }
    if (t == 30)
        return isNumericPlaceholder(c.placeholderName) ? NumberValue : TextValue;
    if (isYesNoTrigger(t))
        return YesNoValue;
    // Filled and thrown away; only the question whether the trigger has a number editor counts
    // here.
    NumberSpec spec;
    if (numberSpec(t, spec))
        return NumberValue;
    if (isTextTrigger(t))
        return TextValue;
    if (isListTrigger(t))
        return ListValue;
    if (t == 14 || t == 32)
        return TagsValue;
    if (t == 44)
        return LanguageValue;
    return NoValue;
}

// Sets up the shared spin box for this condition. Decimals, suffix and range are all set each
// time, because the box still has those of the cell opened before.
void LogicEditTable::configureNumber(const SkinElementLogicCondition &c)
{
    NumberSpec spec;
    if (c.logicTrigger == 18) {
        spec = {2, -1000000, 1000000, {}};
    } else if (c.logicTrigger == 30) {
        spec.decimals = 2;
        placeholderRange(c.placeholderName, spec.min, spec.max);
    } else {
        numberSpec(c.logicTrigger, spec);
    }
    m_number->setDecimals(spec.decimals);
    m_number->setSuffix(spec.suffix);
    m_number->setRange(spec.min, spec.max);
}

void LogicEditTable::placeEditor(QWidget *editor, int row, int column)
{
    // The header takes up the first row height, so row 0 starts at rowHeight, one row further down
    // than its index suggests.
    editor->setGeometry(columnX(column), (row + 1) * rowHeight, columnWidth(column), rowHeight);
}

void LogicEditTable::cellClicked(int row, int column)
{
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    const SkinElementLogicConditionSPtr c = conditionAt(row);
    if (!model || !c)
        return;
    // The slots have no other way to know which condition an editor belongs to, so this is set
    // before any editor opens.
    m_editedRow = row;
    switch (column) {
    case 0: {
        // The menu is a window of its own, so it needs screen coordinates. It covers the clicked
        // cell and takes the column's width.
        m_triggerMenu->move(mapToGlobal(QPoint(columnX(0), (row + 1) * rowHeight)));
        m_triggerMenu->setFixedWidth(columnWidth(0));
        m_triggerMenu->popup(mapToGlobal(QPoint(columnX(0), (row + 1) * rowHeight)));
        break;
    }
    case 1: {
        SkinVariable *v = nullptr;
        int variableType = 1;
        if (c->logicTrigger == 18) {
            v = model->findVariable(c->variableName);
            // A variable that is missing from the model or has type 3 has no comparison to choose.
            if (!v || v->variableType == 3)
                return;
            variableType = v->variableType;
        }
        const QList<int> set = comparisonSet(c->logicTrigger, variableType, c->placeholderName);
        {
            // Clearing and filling a combo box changes its current index. Without the blocker,
            // slotComparisonEdited would write the first entry into the condition before the
            // stored one is selected.
            const QSignalBlocker block(m_comparison);
            m_comparison->clear();
            for (int id : set)
                m_comparison->addItem(SkinVocabulary::displayName(SkinEnum::LogicComparison, id), id);
            // If the stored comparison is not in the set, findData gives -1 and the box opens
            // without a selection. The stored id stays until the user picks another.
            m_comparison->setCurrentIndex(m_comparison->findData(c->logicComparison));
        }
        if (set.isEmpty())
            return;
        placeEditor(m_comparison, row, 1);
        m_comparison->show();
        m_comparison->setFocus();
        break;
    }
    case 2: {
        SkinVariable *v = nullptr;
        const ValueKind kind = valueKind(*c, &v);
        // Holds until the case is left, so neither filling the list nor selecting the stored value
        // counts as an edit.
        const QSignalBlocker blockList(m_valueList);
        m_valueList->clear();
        // Undoes the editable state that a tag or language cell may have left behind; those two
        // kinds switch it on again below.
        m_valueList->setEditable(false);
        m_valueIsNumber = false;
        QWidget *editor = nullptr;
        switch (kind) {
        case NoValue:
            return;
        case NumberValue:
            // A numeric condition may hold a placeholder instead of a number. The spin box could
            // not show "$(hdg)", so such a value opens in the text field.
            if (parsesAsNumber(c->compareValue)) {
                // The range must be set before the value: with a range of 0 to 100 left from
                // another cell, -45 would be clamped to 0.
                configureNumber(*c);
                const QSignalBlocker block(m_number);
                m_number->setValue(c->compareValue.toDouble());
                m_valueIsNumber = true;
                editor = m_number;
            } else {
                m_text->setText(c->compareValue);
                editor = m_text;
            }
            break;
        case TextValue:
            m_text->setText(c->compareValue);
            editor = m_text;
            break;
        case TagsValue: {
            m_valueList->setEditable(true);
            const QSharedPointer<HlvPanoramaProject> project = panoramaProjectFromWeak(model->owner);
            // Without a project there are no suggestions, but the list is editable, so any text
            // can still be typed.
            if (project) {
                QStringList tags = skinTagSuggestions(project.data());
                tags.sort(Qt::CaseSensitive);
                m_valueList->addItems(tags);
            }
            m_valueList->setCurrentText(c->compareValue);
            editor = m_valueList;
            break;
        }
        case LanguageValue: {
            m_valueList->setEditable(true);
            QStringList codes;
            QStringList names;
            listAllLanguages(codes, names);
            const QSharedPointer<HlvPanoramaProject> project = panoramaProjectFromWeak(model->owner);
            // Shortens the list to the languages the project has translations for. If there are
            // none, the full list stays, so the user does not face an empty one.
            if (project && skinEditorOffersProjectLanguages(m_host ? m_host->editorWindow() : nullptr)) {
                const QVariantMap translations = project->projectSettings()->translationsAvailable();
                if (!translations.isEmpty()) {
                    codes.clear();
                    for (const QVariant &value : translations)
                        codes.append(value.toString());
                }
            }
            m_valueList->addItems(codes);
            m_valueList->setCurrentText(c->compareValue);
            editor = m_valueList;
            break;
        }
        case ListValue: {
            for (const ListItem &item : listItems(c->logicTrigger))
                m_valueList->addItem(item.text, item.id);
            bool ok = false;
            const int id = c->compareValue.toInt(&ok);
            // A value that is not a number, or an id the list does not have, shows no selection
            // instead of a wrong one.
            m_valueList->setCurrentIndex(ok ? m_valueList->findData(id) : -1);
            editor = m_valueList;
            break;
        }
        case YesNoValue:
            m_valueList->addItem(tr("true"));
            m_valueList->addItem(tr("false"));
            // Any value other than "true" is shown as false.
            m_valueList->setCurrentIndex(c->compareValue == QLatin1String("true") ? 0 : 1);
            editor = m_valueList;
            break;
        }
        // Switching the list to not editable deletes its line edit, so each editable opening gets
        // a new one that needs the policy and the connection again. The unique connection prevents
        // a second menu if the line edit is the same after all.
        if (m_valueList->isEditable() && m_valueList->lineEdit()) {
            m_valueList->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(m_valueList->lineEdit(), &QWidget::customContextMenuRequested, this,
                    &LogicEditTable::showContextMenuPlaceholders, Qt::UniqueConnection);
        }
        // Tells slotValueEdited which editor to read. The widget counts more than the kind: a
        // numeric condition opened in the text field is recorded as text.
        m_openValue = editor == m_number ? NumberValue : editor == m_text ? TextValue : kind;
        placeEditor(editor, row, 2);
        editor->show();
        editor->setFocus();
        break;
    }
    case 3: {
        // The operator joins a condition to the next one, so the last condition has none to edit.
        if (row >= rowCount - 1)
            return;
        {
            const QSignalBlocker block(m_operation);
            m_operation->setCurrentIndex(m_operation->findData(c->logicOperator));
        }
        placeEditor(m_operation, row, 3);
        m_operation->show();
        m_operation->setFocus();
        break;
    }
    default:
        break;
    }
}

// Reads the open value editor and stores its content as text. It can be called more than once for
// one edit, for example on Enter and again when the focus leaves; m_openValue tells whether an
// edit is still open, and a repeated call with an equal value changes nothing.
void LogicEditTable::slotValueEdited()
{
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    const SkinElementLogicConditionSPtr c = conditionAt(m_editedRow);
    if (!model || !c || m_openValue == NoValue) {
        m_numberShown = m_valueIsNumber = false;
        return;
    }
    QString text;
    const ValueKind open = m_openValue;
    switch (open) {
    case NumberValue:
        // Up to six significant digits without trailing zeros, so 12.50 is stored as "12.5". With
        // m_valueIsNumber false the text field is read, which is how slotInsertPlaceholder puts a
        // placeholder in place of the number.
        text = m_valueIsNumber ? QString::number(m_number->value(), 'g', 6) : m_text->text();
        break;
    case TextValue:
        text = m_text->text();
        break;
    case TagsValue:
    case LanguageValue:
        text = m_valueList->currentText();
        break;
    case ListValue:
        // No entry is selected, so there is nothing to store and the edit stays open.
        if (m_valueList->currentIndex() < 0)
            return;
        text = QString::number(m_valueList->currentData().toInt());
        break;
    case YesNoValue:
        // The list shows translated words, but the condition stores the fixed words "true" and
        // "false", so it does not depend on the language of the program.
        text = m_valueList->currentText() == tr("true") ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case NoValue:
        break;
    }
    // Line and number editors end their edit here; the lists stay open
    // until they lose the focus.
    if (open == NumberValue || open == TextValue)
        m_openValue = NoValue;
    m_numberShown = m_valueIsNumber = false;
    // signalEdited is sent only for a real change; opening and leaving a cell does not count as
    // one.
    if (text != c->compareValue) {
        c->compareValue = text;
        emit signalEdited();
        update();
    }
}

void LogicEditTable::slotComparisonEdited()
{
    const SkinElementLogicConditionSPtr c = conditionAt(m_editedRow);
    // An index of -1 means that the stored comparison was not in the list and none has been
    // picked; it must not overwrite the id.
    if (!m_model.toStrongRef() || !c || m_comparison->currentIndex() < 0)
        return;
    const int id = m_comparison->currentData().toInt();
    if (id != c->logicComparison) {
        c->logicComparison = id;
        emit signalEdited();
        update();
    }
}

void LogicEditTable::slotOperationEdited()
{
    const SkinElementLogicConditionSPtr c = conditionAt(m_editedRow);
    if (!m_model.toStrongRef() || !c || m_operation->currentIndex() < 0)
        return;
    const int id = m_operation->currentData().toInt();
    if (id != c->logicOperator) {
        c->logicOperator = id;
        emit signalEdited();
        update();
    }
}

// Handles every entry of the trigger menu. It needs the triggering action as sender, for both the
// id and the name, so calling it directly does nothing.
void LogicEditTable::slotTriggerEdited()
{
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    const SkinElementLogicConditionSPtr c = conditionAt(m_editedRow);
    auto *entry = qobject_cast<QAction *>(sender());
    if (!model || !c || !entry)
        return;
    const int trigger = entry->data().toInt();
    // Both names are cut from the text, though only the one that fits the trigger is used:
    // "*speed" gives "speed", and a text ending in "$(hdg)" gives "$(hdg)".
    const QString variableName = entry->text().mid(1);
    const QString placeholder = entry->text().mid(entry->text().lastIndexOf(QLatin1Char('$')));
    // For most triggers the id says it all. All variables share 18 and all placeholders share 30,
    // so there another name is a change as well.
    bool changed = trigger != c->logicTrigger;
    if (!changed && trigger == 18)
        changed = variableName != c->variableName;
    if (!changed && trigger == 30)
        changed = placeholder != c->placeholderName;
    if (!changed)
        return;
    c->logicTrigger = trigger;
    if (trigger == 18) {
        if (SkinVariable *v = model->findVariable(variableName)) {
            c->variableName = v->name;
            // The old value may not fit the new variable, so it is reset to one that suits the
            // type. Types without a case keep the old value.
            switch (v->variableType) {
            case 0:
                c->compareValue = QString();
                break;
            case 1:
                c->compareValue = QStringLiteral("0");
                break;
            case 2:
                c->compareValue = QStringLiteral("true");
                break;
            default:
                break;
            }
        }
    } else if (trigger == 30) {
        c->placeholderName = placeholder;
        // Starts with something that parses as a number, so the value cell opens the spin box and
        // not the text field.
        c->compareValue = isNumericPlaceholder(placeholder) ? QStringLiteral("0.0") : QString();
    } else {
        const QString value = valueWhenChosen(trigger);
        // Tests for null and not for empty, because valueWhenChosen uses the difference: an empty
        // value clears the old one, a null one keeps it.
        if (!value.isNull())
            c->compareValue = value;
    }
    emit signalEdited();
    update();
}

// Turns the stored ids and words into the text shown. The result is for display only; the editors
// read the condition itself.
QString LogicEditTable::cellText(int row, int column)
{
    const SkinElementLogicConditionSPtr c = conditionAt(row);
    if (!c || !m_model.toStrongRef())
        return QString();
    switch (column) {
    case 0:
        if (c->logicTrigger == 18)
            return QStringLiteral("*%1").arg(c->variableName);
        if (c->logicTrigger == 30) {
            // Cuts out the name between the parentheses to look up its description: in "$(hdg)"
            // they are at 1 and 5, so three characters from index 2 give "hdg".
            const int open = c->placeholderName.indexOf(QLatin1Char('('));
            const int close = c->placeholderName.indexOf(QLatin1Char(')'), open + 1);
            const QString name = open >= 0 && close > open ? c->placeholderName.mid(open + 1, close - open - 1)
                                                            : QString();
            return QStringLiteral("%1: %2").arg(placeholderDescription(name), c->placeholderName);
        }
        return SkinVocabulary::displayName(SkinEnum::LogicTrigger, c->logicTrigger);
    case 1:
        return SkinVocabulary::displayName(SkinEnum::LogicComparison, c->logicComparison);
    case 2: {
        const QString &v = c->compareValue;
        switch (c->logicTrigger) {
        case 15:
            // Just "0" reads as continuous; any other value is shown as drag mode.
            return v == QLatin1String("0") ? tr("Continuous Mode") : tr("Drag Mode");
        case 21:
            return enumName(FhEnumTable::Projection, v.toInt());
        case 17:
            return enumName(FhEnumTable::PolygonViewMode, v.toInt());
        case 27:
            return SkinVocabulary::displayName(SkinEnum::OperatingSystem, v.toInt());
        case 28:
            return SkinVocabulary::displayName(SkinEnum::Browser, v.toInt());
        case 48:
            return SkinVocabulary::displayName(SkinEnum::BrowserTheme, v.toInt());
        case 49:
            return v == QLatin1String("-1") ? tr("Unknown") : v == QLatin1String("0") ? tr("Not Permitted")
                                                                                       : tr("Permitted");
        default:
            break;
        }
        // Stored words are translated for display here, matching the entries cellClicked offers.
        // This applies to any trigger not handled above, so a text value of "true" is translated
        // too.
        if (v == QLatin1String("true"))
            return tr("true");
        if (v == QLatin1String("false"))
            return tr("false");
        return v;
    }
    case 3:
        if (row >= rowCount - 1)
            return QString();
        return SkinVocabulary::displayName(SkinEnum::LogicOperator, c->logicOperator);
    default:
        return QString();
    }
}

QPixmap LogicEditTable::cellPixmap(int row, int column, int &placement, QString &toolTip)
{
    placement = Qt::AlignRight;
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    const SkinElementLogicConditionSPtr c = conditionAt(row);
    // The only picture in the table is the warning for a condition whose variable is no longer in
    // the model, by deletion or under another name. The other cells return an empty pixmap and
    // leave the tooltip alone.
    if (!model || !c || column != 0 || c->logicTrigger != 18 || model->findVariable(c->variableName))
        return QPixmap();
    toolTip = tr("This variable is invalid.");
    return m_warning;
}

void LogicEditTable::activateRow(int row)
{
    // A double click on an existing row whose cell opens no editor reaches
    // here as well; only the add row makes a new condition.
    if (!m_expression || row != rowCount)
        return;
    // The condition is in the list before the rows are counted, and the signal goes out last, so
    // its receiver finds the table at its new height.
    m_expression->appendCondition(SkinElementLogicConditionSPtr::create(m_expression));
    refreshRows();
    emit signalEdited();
}

// Ignores the add row, whose index equals the size of the list.
void LogicEditTable::deleteRow(int row)
{
    if (!m_expression || row < 0 || row >= m_expression->conditions.size())
        return;
    m_expression->conditions.removeAt(row);
    refreshRows();
    emit signalEdited();
}

// Moves one condition to a position counted before the move. The number of rows stays the same, so
// a repaint is enough and the height is not recalculated.
void LogicEditTable::moveRow(int from, int to)
{
    if (!m_expression || from < 0 || from >= m_expression->conditions.size())
        return;
    const int oldCount = int(m_expression->conditions.size());
    const SkinElementLogicConditionSPtr c = m_expression->conditions.takeAt(from);
    // Taking the condition out shifts all later ones up by one. With four rows, moving 0 to 3
    // gives index 2, just before the condition that was in row 3; moving upwards needs no
    // correction.
    int index = from < to ? to - 1 : to;
    if (index >= oldCount)
        index = oldCount - 1;
    // The clamp keeps a target before the first or beyond the last row inside the list.
    m_expression->conditions.insert(std::clamp(index, 0, int(m_expression->conditions.size())), c);
    update();
    emit signalEdited();
}

// Must follow every change in the number of conditions, since rowCount also gives the index of the
// add row and the height depends on it.
void LogicEditTable::refreshRows()
{
    rowCount = m_expression ? int(m_expression->conditions.size()) : 0;
    updateHeight();
}

void LogicEditTable::showContextMenu(const QPoint &pos)
{
    if (!m_model.toStrongRef() || !m_expression)
        return;
    // The minus one accounts for the header: at a row height of 20, y = 45 gives 2 - 1 = 1, the
    // second condition. A click on the header gives -1 and opens no menu.
    const int row = pos.y() / rowHeight - 1;
    if (row < 0 || row > rowCount)
        return;
    // Copy and Cut work on the selection, so a click on a row outside it selects that row first. A
    // click inside a multiple selection keeps all of it.
    if (row < rowCount && !selection.contains(row)) {
        selection = {row};
        update();
    }
    QMenu menu(this);
    QAction *copy = nullptr;
    QAction *cut = nullptr;
    QAction *paste = nullptr;
    // On the add row copy and cut stay null, and only Paste can be offered.
    if (row < rowCount) {
        copy = menu.addAction(QIcon(QStringLiteral(":/images/copy.png")), tr("Copy"));
        cut = menu.addAction(QIcon(QStringLiteral(":/images/cut.png")), tr("Cut"));
    }
    if (!SkinLogicClipboard::offeredRoot({QStringLiteral("conditions")}).isEmpty()) {
        if (copy)
            menu.addSeparator();
        paste = menu.addAction(QIcon(QStringLiteral(":/images/paste.png")), tr("Paste"));
    }
    if (menu.actions().isEmpty())
        return;
    // The flag is up just while exec runs its own event loop, so code called in the meantime can
    // tell that the menu is open.
    contextMenuOpen = true;
    QAction *chosen = menu.exec(mapToGlobal(pos));
    contextMenuOpen = false;
    setFocus();
    // Needed before the comparisons below: a cancelled menu returns null and would match an action
    // that was never created.
    if (!chosen)
        return;
    if (chosen == copy)
        copyConditions(false);
    else if (chosen == cut)
        copyConditions(true);
    else if (chosen == paste)
        pasteConditions();
}

// Writes the selected conditions as XML text to the clipboard and, for a cut, removes them
// afterwards. m_expression must be set; showContextMenu has checked that before it offers the
// actions.
void LogicEditTable::copyConditions(bool cut)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("conditions"));
    doc.appendChild(root);
    {
        HlvConfigSkinElementLogicExpression view(root);
        for (int row : std::as_const(selection)) {
            if (const SkinElementLogicConditionSPtr c = conditionAt(row))
                c->save(view.addCondition());
        }
    }
    QApplication::clipboard()->setText(FhXmlWriting::toString(doc, 2));
    if (cut) {
        QList<int> rows = selection;
        // Removes from the bottom up so that the remaining indexes stay right. For rows 1 and 3,
        // removing 1 first would move the other one to 2.
        std::sort(rows.begin(), rows.end(), std::greater<int>());
        for (int row : std::as_const(rows))
            if (row >= 0 && row < m_expression->conditions.size())
                m_expression->conditions.removeAt(row);
        emit signalEdited();
    }
    // Cleared after a plain copy as well; after a cut the old indexes would point to other
    // conditions.
    selection.clear();
    refreshRows();
}

void LogicEditTable::pasteConditions()
{
    QDomDocument doc;
    if (!SkinLogicClipboard::readDocument(doc, {QStringLiteral("conditions")}))
        return;
    const QDomElement root = doc.documentElement();
    // Each child element becomes a condition at the end of the list, in document order, wherever
    // the menu was opened. The new conditions belong to this expression, not to the one they were
    // copied from.
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        HlvConfigSkinElementLogicCondition view(e);
        auto c = SkinElementLogicConditionSPtr::create(m_expression);
        c->load(&view);
        m_expression->appendCondition(c);
    }
    refreshRows();
    emit signalEdited();
}

void LogicEditTable::showContextMenuPlaceholders(const QPoint &pos)
{
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    if (!model)
        return;
    // The menu lives only for this call. The strong reference taken above keeps the model alive
    // while exec waits for a choice.
    PlaceholdersMenu menu(model, this);
    connect(&menu, &PlaceholdersMenu::insertPlaceholder, this, &LogicEditTable::slotInsertPlaceholder);
    menu.addPlaceholderGroups(model);
    // All value editors share the cell's place, so the text editor's
    // coordinates serve for each of them.
    menu.exec(m_text->mapToGlobal(pos));
}

// Replaces the whole value with the placeholder. The text and list editors simply show it, and it
// is stored when their edit ends; a spin box cannot hold it, so that case is completed here.
void LogicEditTable::slotInsertPlaceholder(const QString &placeholder)
{
    m_text->setText(placeholder);
    m_valueList->setCurrentText(placeholder);
    if (m_number->isVisible()) {
        // The order matters. With the flag cleared first, an edit that ends because the box is
        // hidden already reads the text field. Such an edit also closes m_openValue, so it is set
        // again, or slotValueEdited would return early.
        m_valueIsNumber = false;
        m_number->hide();
        m_openValue = NumberValue;
        slotValueEdited();
    }
}

bool LogicEditTable::anyEditorVisible() const
{
    return m_comparison->isVisible() || m_operation->isVisible() || m_valueList->isVisible()
        || m_number->isVisible() || m_text->isVisible() || m_triggerMenu->isVisible();
}

// Puts the editors back over their cell after the columns have changed. Hidden ones are moved
// along, as cellClicked places them anew anyway. A negative row means there is no cell to follow.
void LogicEditTable::placeEditors()
{
    if (m_editedRow < 0)
        return;
    placeEditor(m_comparison, m_editedRow, 1);
    placeEditor(m_valueList, m_editedRow, 2);
    placeEditor(m_number, m_editedRow, 2);
    placeEditor(m_text, m_editedRow, 2);
    placeEditor(m_operation, m_editedRow, 3);
    // The menu does not move with the table as a child would, so its screen position is worked out
    // again.
    if (m_triggerMenu->isVisible()) {
        m_triggerMenu->move(mapToGlobal(QPoint(columnX(0), (m_editedRow + 1) * rowHeight)));
        m_triggerMenu->setFixedWidth(columnWidth(0));
    }
}

void LogicEditTable::mouseMoveEvent(QMouseEvent *event)
{
    FhEditTable::mouseMoveEvent(event);
    // Comes after the base class, so that the arrow replaces any cursor set there while an editor
    // or the trigger menu is open.
    if (anyEditorVisible())
        setCursor(Qt::ArrowCursor);
}

void LogicEditTable::resizeEvent(QResizeEvent *event)
{
    // The base class goes first, so that the editors are placed by the column positions that hold
    // after the resize.
    FhEditTable::resizeEvent(event);
    placeEditors();
}
