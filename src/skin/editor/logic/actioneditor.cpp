/*
 * Edits one action of an element in a dialog whose parameter rows change with the chosen action
 * type. buildWidgets() creates the shared fields once; each layout hides them and lets the current
 * group's ActionGroupEditor show the ones it needs. A stored action passes through load() into an
 * ActionFields value and from there into the widgets. On OK, write() turns the fields back into
 * two strings held by the expert line edits, and commitAction() emits a newly created action.
 * Filter expressions are edited in a local copy, so they reach an action only through
 * commitAction().
 */
#include "actioneditor.h"

#include "actionalphaeditor.h"
#include "actionangleeditor.h"
#include "actionautorotateeditor.h"
#include "actionfiltereditor.h"
#include "actionmapeditor.h"
#include "actionmediaeditor.h"
#include "actionmovementeditor.h"
#include "actionnextpanoramaeditor.h"
#include "actionnodescombobox.h"
#include "actionplayersettingseditor.h"
#include "actionpositioneditor.h"
#include "actionscaleeditor.h"
#include "actionsetvalueeditor.h"
#include "actionstable.h"
#include "actiontargeteditor.h"
#include "actionurleditor.h"
#include "actionvaluedialog.h"
#include "actionvariableeditor.h"
#include "actionvieweditor.h"
#include "actionvolumeeditor.h"
#include "expertmodelineedit.h"
#include "fhasker.h"
#include "fhcolorbutton.h"
#include "fhiconlabels.h"
#include "fhlanguageselector.h"
#include "hlvpanoramaproject.h"
#include "skinvocabulary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace ActionValues;

namespace {

// Must stay outside the range of real action types, because groupOfType() searches the same lists
// this value sits in.
const int kSeparator = -1000;

// Gives every editor class a creation function with one common signature, so the table below can
// store it as a plain function pointer.
template <class Editor>
std::unique_ptr<ActionGroupEditor> makeEditor(ActionEditor *dialog)
{
    return std::make_unique<Editor>(dialog);
}

// The "Action:" list: an entry is one action type (single) or a group whose
// "Type:" list holds its types (kSeparator is a divider), with the editor
// that shows its parameters. The group's lists are set anew at every layout
// where refill says so, else only when the group is chosen.
struct GroupEntry {
    // The action type itself for a single entry. For a group it equals the first of its types, and
    // currentType() falls back on it when cbType has no selection.
    int data;
    const char *label; // null: the action type's own name
    // Must agree with types: true exactly when the list is empty. fillFromAction() and
    // groupOfType() test this flag, while hasTypeList() tests the list.
    bool single;
    QList<int> types;
    bool refill;
    // Called by groupEditor() the first time the group is needed.
    std::unique_ptr<ActionGroupEditor> (*make)(ActionEditor *);
};

// The order is the order of the rows in cbAction, and fillFromAction() uses a row number of that
// box as an index here, so the box must not be sorted or given extra rows. A type should be listed
// in one group only, since groupOfType() returns the first match.
const GroupEntry groups[] = {
    {0, nullptr, true, {}, false, makeEditor<ActionGroupEditor>},
    {1, QT_TRANSLATE_NOOP("ActionEditor", "Panorama Movement"), false, {1, 2, 3, 4, 5, 6}, true,
     makeEditor<ActionMovementEditor>},
    {60, QT_TRANSLATE_NOOP("ActionEditor", "Player Settings"), false, {60, 61, 67, 66, 73, 74, 83}, true,
     makeEditor<ActionPlayerSettingsEditor>},
    {14, QT_TRANSLATE_NOOP("ActionEditor", "Fullscreen / VR"), false, {14, 15, 13, 76, 77, 78}, false,
     makeEditor<ActionGroupEditor>},
    {25, QT_TRANSLATE_NOOP("ActionEditor", "Auto Rotate"), false, {25, 26, 27, 88, 89, 84, 65, 87}, true,
     makeEditor<ActionAutoRotateEditor>},
    {9, QT_TRANSLATE_NOOP("ActionEditor", "View"), false, {9, 10, 11, 12, 64}, true, makeEditor<ActionViewEditor>},
    {7, nullptr, true, {}, false, makeEditor<ActionUrlEditor>},
    {8, nullptr, true, {}, false, makeEditor<ActionNextPanoramaEditor>},
    {16, QT_TRANSLATE_NOOP("ActionEditor", "Position / Size"), false,
     {16, 17, 18, 19, 20, 85, kSeparator, 21, 75, kSeparator, 81, 82}, true, makeEditor<ActionPositionEditor>},
    {22, QT_TRANSLATE_NOOP("ActionEditor", "Angle"), false, {22, 23, 24}, false, makeEditor<ActionAngleEditor>},
    {35, QT_TRANSLATE_NOOP("ActionEditor", "Visibility"), false, {35, 34, 43, 79, 80}, false,
     makeEditor<ActionTargetEditor>},
    {31, QT_TRANSLATE_NOOP("ActionEditor", "Alpha"), false, {31, 32, 33}, false, makeEditor<ActionAlphaEditor>},
    {28, QT_TRANSLATE_NOOP("ActionEditor", "Scale"), false, {28, 29, 30}, false, makeEditor<ActionScaleEditor>},
    {44, nullptr, true, {}, false, makeEditor<ActionTargetEditor>},
    {45, nullptr, true, {}, false, makeEditor<ActionSetValueEditor>},
    {46, QT_TRANSLATE_NOOP("ActionEditor", "Media"), false, {46, 48, 47, 49, 63, 51, 50, 52, 53, 90}, true,
     makeEditor<ActionMediaEditor>},
    {54, QT_TRANSLATE_NOOP("ActionEditor", "Volume"), false, {54, 55, 56, 57, 58}, true,
     makeEditor<ActionVolumeEditor>},
    {36, QT_TRANSLATE_NOOP("ActionEditor", "Video Panoramas"), false, {36, 37, 38, 39, 40}, false,
     makeEditor<ActionGroupEditor>},
    {68, QT_TRANSLATE_NOOP("ActionEditor", "Maps"), false, {68, 69, 70, 71, 86, 72}, false,
     makeEditor<ActionMapEditor>},
    {62, nullptr, true, {}, false, makeEditor<ActionVariableEditor>},
};

const GroupEntry *groupEntry(int group)
{
    for (const GroupEntry &g : groups)
        if (g.data == group)
            return &g;
    // Callers accept null for an unknown group: groupTypes() returns an empty list and
    // groupEditor() creates a plain ActionGroupEditor.
    return nullptr;
}

// The "Type:" list of a group; empty for a single type.
QList<int> groupTypes(int group)
{
    const GroupEntry *g = groupEntry(group);
    return g ? g->types : QList<int>();
}

bool hasTypeList(int group) { return !groupTypes(group).isEmpty(); }

// The group of a stored type that is not an entry of the group list; -1 none.
int groupOfType(int type)
{
    // Single entries are skipped because fillFromAction() finds them directly in cbAction. Type
    // 33, for example, is found in the list of group 31.
    for (const GroupEntry &g : groups)
        if (!g.single && g.types.contains(type))
            return g.data;
    return -1;
}

// Sets only the order in which sources are offered. The id travels as item data, so rows can move
// without changing stored actions. The first one, 0, is preselected for a new action and refused
// by accept().
const int sourceIds[] = {0, 3, 4, 5, 10, 6, 7, 8, 9, 17, 18, 21, 1, 2, 11, 12, 20, 15, 16, 14, 13, 22, 19};

// The comparison is exact and case sensitive; resolve() and slotTargetChanged() both rely on this
// list of spellings.
bool isSelfWord(const QString &t)
{
    return t == QLatin1String("$self") || t == QLatin1String("$(self)") || t == QLatin1String("_self");
}

bool isParentWord(const QString &t)
{
    return t == QLatin1String("$parent") || t == QLatin1String("$(parent)") || t == QLatin1String("_parent");
}

QPushButton *valueEditorButton()
{
    auto *b = new QPushButton(QIcon(QStringLiteral(":/images/actions/edit.png")), QString());
    // Push buttons in a QDialog are auto-default, so without this the Enter key in a field could
    // open the value editor instead of confirming the dialog.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// Reads a box as text plus item data, where invalid data means free text.
ActionValues::Choice choiceOf(const QComboBox *box)
{
    Choice c;
    c.text = box->currentText();
    const int i = box->currentIndex();
    // In an editable box the index can stay on an old row while other text is typed. If the row
    // reads "Default Sequence" and the user types "Intro", the data of that row must not be
    // returned with the new text.
    if (i >= 0 && (!box->isEditable() || box->itemText(i) == c.text))
        c.data = box->itemData(i);
    return c;
}

// Counterpart of choiceOf(): selects by data when there is some, else by text in an editable box.
// A choice without data clears the selection of a box that is not editable.
void setChoice(QComboBox *box, const Choice &c)
{
    int i = -1;
    if (c.data.isValid()) {
        // The values are compared as strings, so a stored "3" matches a row whose data is the
        // number 3. The first match wins.
        for (int k = 0; k < box->count() && i < 0; ++k)
            if (box->itemData(k).isValid() && box->itemData(k).toString() == c.data.toString())
                i = k;
    } else if (box->isEditable() && !c.text.isEmpty()) {
        i = box->findText(c.text);
    }
    // An index of -1 is set on purpose when nothing matches, so that no unrelated row appears to
    // be chosen.
    box->setCurrentIndex(i);
    // Free text or an unlisted value is still shown, which keeps it from being lost when the
    // action is committed again.
    if (i < 0 && box->isEditable())
        box->setEditText(c.text);
}

} // namespace

// The order of the calls matters. The widgets come first, then a layout with default values, then
// the stored action on top of them. The local filter copy is taken from m_stored, so that must be
// set before.
ActionEditor::ActionEditor(int row, ActionsTable *table)
    : QDialog(table)
    , m_table(table)
    , m_model(table->model())
    , m_element(table->element())
{
    // A row outside the list, such as -1, leaves m_stored null, and the dialog then starts a new
    // action.
    if (m_element && row >= 0 && row < m_element->actions.size())
        m_stored = m_element->actions.at(row);
    buildWidgets();
    filterButton->setIcon(QIcon(m_stored && !m_stored->filterExpressions.isEmpty()
                                    ? QStringLiteral(":/images/logic_active.png")
                                    : QStringLiteral(":/images/logic.png")));
    // Called by hand because the signals are connected only after the lists are filled, so the
    // initial selection has not triggered any layout yet.
    cbActionChanged();
    if (m_stored)
        fillFromAction(row);
    cbSourceChanged();
    loadLocalFilter();
}

ActionEditor::~ActionEditor()
{
    // slotTargetChanged() highlights the target element in the model while the dialog is open;
    // that highlight must not outlast the dialog.
    if (const QSharedPointer<SkinModel2> model = m_model.toStrongRef())
        model->setHighlightedElement(SkinElementSPtr());
    // The expressions hold a pointer to m_filter, so they are released while the list still
    // exists.
    m_filter.clear();
}

int ActionEditor::currentGroup() const { return cbAction->currentData().toInt(); }

// Returns the type to store. For a group this is the selection in cbType, for a single entry the
// number of the entry itself.
int ActionEditor::currentType() const
{
    const int group = currentGroup();
    if (hasTypeList(group))
        return cbType->currentIndex() >= 0 ? cbType->currentData().toInt() : group;
    return group;
}

// ---------------------------------------------------------------- building

void ActionEditor::buildWidgets()
{
    setWindowTitle(tr("Action Settings"));
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    // The model is held weakly and may be gone; the node boxes then receive a null project.
    const QSharedPointer<HlvPanoramaProject> project =
        model ? panoramaProjectFromWeak(model->owner) : QSharedPointer<HlvPanoramaProject>();

    auto *outer = new QVBoxLayout(this);
    // Ties the dialog to its size hint, so it grows and shrinks as rows are shown and hidden.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto *group = new QGroupBox(tr("Action"));
    auto *grid = new QGridLayout(group);
    grid->setColumnStretch(1, 2);
    // Row 19 lies below the last row in use, 18, and takes up any spare height.
    grid->setRowStretch(19, 1);
    outer->addWidget(group);

    // Makes a container for the alternative fields of one row. It is added to m_rowBoxes, through
    // which hideParameterArea() hides the fields and applyLayout() collapses the row if none of
    // them is shown.
    const auto rowBox = [&](int row) {
        auto *box = new QWidget;
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        grid->addWidget(box, row, 1);
        m_rowBoxes.append(box);
        return h;
    };

    cbSource = new QComboBox;
    for (int id : sourceIds)
        cbSource->addItem(SkinVocabulary::displayName(SkinEnum::ActionSource, id), id);
    grid->addWidget(new QLabel(tr("Source:")), 0, 0);
    grid->addWidget(cbSource, 0, 1);

    cbVariable = new QComboBox;
    cbVariable->addItems(m_table->variableNames());
    auto *lblVariable = new QLabel(tr("Variable:"));
    // Labels with an object name are looked up again with findChild() by the layout code, which
    // uses the result without a null test, so the names there must match these.
    lblVariable->setObjectName(QStringLiteral("lblVariable"));
    grid->addWidget(lblVariable, 1, 0);
    grid->addWidget(cbVariable, 1, 1);

    cbAction = new QComboBox;
    // Entries without a label of their own take the name of the action type from the vocabulary.
    for (const GroupEntry &g : groups)
        cbAction->addItem(g.label ? tr(g.label) : SkinVocabulary::displayName(SkinEnum::ActionType, g.data), g.data);
    grid->addWidget(new QLabel(tr("Action:")), 2, 0);
    grid->addWidget(cbAction, 2, 1);

    cbType = new QComboBox;
    cbType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto *lblType = new QLabel(tr("Type:"));
    lblType->setObjectName(QStringLiteral("lblType"));
    grid->addWidget(lblType, 3, 0);
    grid->addWidget(cbType, 3, 1);

    cbVariableName = new QComboBox;
    cbVariableName->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto *lblVariableName = new QLabel(tr("Variable Name:"));
    lblVariableName->setObjectName(QStringLiteral("lblVariableName"));
    grid->addWidget(lblVariableName, 4, 0);
    grid->addWidget(cbVariableName, 4, 1);

    // Row 5.
    lblValue1 = new QLabel;
    grid->addWidget(lblValue1, 5, 0);
    QHBoxLayout *r5 = rowBox(5);
    leValue1 = new QLineEdit;
    btnValue1Editor = valueEditorButton();
    nodes1 = new ActionNodesComboBox(project);
    nodes1->addExtraItem(tr("Hotspot URL"), QStringLiteral("$(hu)"));
    nodes1->addExtraItem(tr("Start Node"), QStringLiteral("{$(start)}"));
    nodes1->addExtraItem(tr("Next Node"), QStringLiteral("{$(next)}"));
    nodes1->addExtraItem(tr("Previous Node"), QStringLiteral("{$(prev)}"));
    nodes1->addExtraItem(tr("Last Visited Node"), QStringLiteral("{$(back)}"));
    nodes1->addExtraItem(tr("Go Back One Node"), QStringLiteral("{$(goback)}"));
    nodes2 = new ActionNodesComboBox(project);
    nodes2->setExtraValue(tr("Enter ID"));
    nodes2->addExtraItem(tr("Current Node"), QString());
    lblValue1a = new QLabel;
    sbValue1 = new QSpinBox;
    dsbValue1 = new QDoubleSpinBox;
    lblValue1b = new QLabel;
    sbValue1b = new QSpinBox;
    dsbValue1b = new QDoubleSpinBox;
    cbValue1 = new QComboBox;
    languageSelector = new FhLanguageSelector(nullptr, false);
    // Adding a field also makes it a direct child of the row container, and hideParameterArea()
    // searches for exactly such children. A field placed elsewhere would have to be hidden
    // separately.
    for (QWidget *w : std::initializer_list<QWidget *>{leValue1, btnValue1Editor, nodes1, nodes2, lblValue1a, sbValue1,
                                                       dsbValue1, lblValue1b, sbValue1b, dsbValue1b, cbValue1,
                                                       languageSelector})
        r5->addWidget(w);

    // Row 6.
    lblValue2 = new QLabel;
    grid->addWidget(lblValue2, 6, 0);
    QHBoxLayout *r6 = rowBox(6);
    leValue2 = new QLineEdit;
    lblValue2a = new QLabel;
    dsbValue2 = new QDoubleSpinBox;
    sbValue2 = new QSpinBox;
    colValue2 = new FhColorButton;
    colValue2->setAlphaEnabled(true);
    lblValue2b = new QLabel;
    sbValue2b = new QSpinBox;
    colValue2b = new FhColorButton;
    colValue2b->setAlphaEnabled(true);
    cbValue2 = new QComboBox;
    for (QWidget *w : std::initializer_list<QWidget *>{leValue2, lblValue2a, dsbValue2, sbValue2, colValue2, lblValue2b,
                                                       sbValue2b, colValue2b, cbValue2})
        r6->addWidget(w);

    lblValue3 = new QLabel;
    grid->addWidget(lblValue3, 7, 0);
    QHBoxLayout *r7 = rowBox(7);
    dsbValue3 = new QDoubleSpinBox;
    cbValue3 = new QComboBox;
    r7->addWidget(dsbValue3);
    r7->addWidget(cbValue3);

    lblValue4 = new QLabel;
    grid->addWidget(lblValue4, 8, 0);
    QHBoxLayout *r8 = rowBox(8);
    dsbValue4 = new QDoubleSpinBox;
    chbValue4 = new QCheckBox;
    r8->addWidget(dsbValue4);
    r8->addWidget(chbValue4);

    lblValue5 = new QLabel;
    grid->addWidget(lblValue5, 9, 0);
    QHBoxLayout *r9 = rowBox(9);
    dsbValue5 = new QDoubleSpinBox;
    cbValue5 = new QComboBox;
    r9->addWidget(dsbValue5);
    r9->addWidget(cbValue5);

    lblValue6 = new QLabel;
    grid->addWidget(lblValue6, 10, 0);
    QHBoxLayout *r10 = rowBox(10);
    cbValue6 = new QComboBox;
    r10->addWidget(cbValue6);

    lblExpertValue1 = new QLabel;
    grid->addWidget(lblExpertValue1, 11, 0);
    QHBoxLayout *r11 = rowBox(11);
    leExpertValue1 = new ExpertModeLineEdit;
    btnExpert1Editor = valueEditorButton();
    r11->addWidget(leExpertValue1);
    r11->addWidget(btnExpert1Editor);
    lblExpertValue2 = new QLabel;
    grid->addWidget(lblExpertValue2, 12, 0);
    QHBoxLayout *r12 = rowBox(12);
    leExpertValue2 = new ExpertModeLineEdit;
    btnExpert2Editor = valueEditorButton();
    r12->addWidget(leExpertValue2);
    r12->addWidget(btnExpert2Editor);
    // The edit buttons follow the visibility of their line edits, so layout code needs to show or
    // hide only the line edit.
    connect(leExpertValue1, &ExpertModeLineEdit::wasSetVisible, btnExpert1Editor, &QWidget::show);
    connect(leExpertValue1, &ExpertModeLineEdit::wasSetInvisible, btnExpert1Editor, &QWidget::hide);
    connect(leExpertValue2, &ExpertModeLineEdit::wasSetVisible, btnExpert2Editor, &QWidget::show);
    connect(leExpertValue2, &ExpertModeLineEdit::wasSetInvisible, btnExpert2Editor, &QWidget::hide);

    // Three decimals match the storage in milliseconds: 0.125 seconds is stored as 125.
    const auto seconds = [] {
        auto *s = new QDoubleSpinBox;
        s->setRange(0, 10);
        s->setDecimals(3);
        s->setSingleStep(1);
        s->setSuffix(QLatin1Char(' ') + tr("sec"));
        return s;
    };
    lblDuration = new QLabel(tr("Transition Duration:"));
    dsbDuration = seconds();
    grid->addWidget(lblDuration, 13, 0);
    grid->addWidget(dsbDuration, 13, 1);
    lblEasing = new QLabel(tr("Easing Function:"));
    cbEasing = new QComboBox;
    for (int id = 0; id <= 5; ++id)
        cbEasing->addItem(SkinVocabulary::displayName(SkinEnum::TimingFunction, id), id);
    grid->addWidget(lblEasing, 14, 0);
    grid->addWidget(cbEasing, 14, 1);
    lblDelay = new QLabel(tr("Delay:"));
    dsbDelay = seconds();
    grid->addWidget(lblDelay, 15, 0);
    grid->addWidget(dsbDelay, 15, 1);

    lblTarget = new QLabel;
    grid->addWidget(lblTarget, 16, 0);
    QHBoxLayout *r16 = rowBox(16);
    cbTarget = new QComboBox;
    cbTarget->setEditable(true);
    // Typed targets are kept as text and do not become rows of the list.
    cbTarget->setInsertPolicy(QComboBox::NoInsert);
    targetWarning = new FhWarningIcon(QString(), QString());
    r16->addWidget(cbTarget, 1);
    r16->addWidget(targetWarning);

    lblParameter = new QLabel(tr("Parameter:"));
    cbParameter = new QComboBox;
    grid->addWidget(lblParameter, 17, 0);
    grid->addWidget(cbParameter, 17, 1);

    chbExpert = new QCheckBox(tr("Expert mode"));
    grid->addWidget(chbExpert, 18, 1);

    auto *bottom = new QHBoxLayout;
    filterButton = new QPushButton;
    filterButton->setDefault(false);
    filterButton->setAutoDefault(false);
    filterButton->setToolTip(tr("Action Filter"));
    bottom->addWidget(filterButton);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    bottom->addWidget(buttons);
    outer->addLayout(bottom);

    // Connected last, so that creating and filling the boxes above runs none of the slots. A slot
    // would otherwise ask for a group editor while fields are still missing.
    connect(buttons, &QDialogButtonBox::accepted, this, &ActionEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(cbSource, &QComboBox::currentIndexChanged, this, &ActionEditor::cbSourceChanged);
    connect(cbAction, &QComboBox::currentIndexChanged, this, &ActionEditor::cbActionChanged);
    connect(cbType, &QComboBox::currentIndexChanged, this, &ActionEditor::slotTypeChanged);
    connect(cbVariableName, &QComboBox::currentIndexChanged, this, &ActionEditor::slotVariableNameChanged);
    connect(cbValue1, &QComboBox::currentIndexChanged, this, &ActionEditor::cbValue1ItemSelected);
    connect(cbValue2, &QComboBox::currentIndexChanged, this, &ActionEditor::cbValue2ItemSelected);
    connect(chbValue4, &QCheckBox::stateChanged, this, &ActionEditor::chbValue4StateChanged);
    connect(dsbValue1, &QDoubleSpinBox::valueChanged, this, &ActionEditor::dsbValue1ValueChanged);
    connect(dsbValue1b, &QDoubleSpinBox::valueChanged, this, &ActionEditor::dsbValue1bValueChanged);
    // Both signals are needed: one reports a choice from the list, the other typed text. A single
    // change may therefore run the slot twice, which must stay harmless.
    connect(cbTarget, &QComboBox::currentIndexChanged, this, &ActionEditor::slotTargetChanged);
    connect(cbTarget, &QComboBox::editTextChanged, this, &ActionEditor::slotTargetChanged);
    connect(targetWarning, &FhWarningIcon::fixMe, this, &ActionEditor::slotFixTarget);
    connect(chbExpert, &QCheckBox::toggled, this, &ActionEditor::expertModeToggled);
    connect(btnValue1Editor, &QPushButton::clicked, this, &ActionEditor::openValue1Editor);
    connect(btnExpert1Editor, &QPushButton::clicked, this, &ActionEditor::openExpertModeValue1Editor);
    connect(btnExpert2Editor, &QPushButton::clicked, this, &ActionEditor::openExpertModeValue2Editor);
    connect(filterButton, &QPushButton::clicked, this, &ActionEditor::openFilterEditor);
}

void ActionEditor::fillCombo(QComboBox *box, const QList<QPair<QString, QVariant>> &items)
{
    // With signals blocked, refilling a box does not run its selection slot. A caller that depends
    // on that slot has to do the work itself.
    const QSignalBlocker blocker(box);
    box->clear();
    for (const auto &item : items)
        box->addItem(item.first, item.second);
    box->setCurrentIndex(items.isEmpty() ? -1 : 0);
}

// ---------------------------------------------------------------- loading

void ActionEditor::loadLocalFilter()
{
    m_filter.clear();
    if (!m_stored)
        return;
    // Copies the expressions, so that editing them leaves the stored action unchanged until the
    // dialog is confirmed.
    for (const SkinElementLogicExpressionSPtr &e : std::as_const(m_stored->filterExpressions)) {
        auto copy = SkinElementLogicExpressionSPtr::create(*e);
        // Each copy must refer to the list it now lives in, not to the list of the stored action.
        copy->filterList = &m_filter;
        m_filter.append(copy);
    }
}

void ActionEditor::fillFromAction(int row)
{
    Q_UNUSED(row)
    const SkinElementAction &a = *m_stored;
    // An unknown source or variable leaves the current selection in place.
    const int source = cbSource->findData(a.actionSource);
    if (source >= 0)
        cbSource->setCurrentIndex(source);
    const int variable = cbVariable->findText(a.actionVariableName);
    if (variable >= 0)
        cbVariable->setCurrentIndex(variable);

    const int entry = cbAction->findData(a.actionType);
    // Changing cbAction runs cbActionChanged(), which lays out the rows and resets the fields, so
    // the values can be filled in only after this block.
    if (entry >= 0 && groups[entry].single) {
        cbAction->setCurrentIndex(entry);
    } else {
        // Also reached when the type is the number of a group. Type 31 matches an entry that is
        // not single, so group 31 is selected here and row 0 of cbType; type 33 leads to the same
        // group and row 2.
        const int group = groupOfType(a.actionType);
        if (group >= 0) {
            cbAction->setCurrentIndex(cbAction->findData(group));
            const int t = cbType->findData(a.actionType);
            cbType->setCurrentIndex(t);
        }
    }
    // Read back from the boxes, not taken from the action, because an unknown type leaves the
    // earlier selection in place.
    const int type = currentType();

    // The dialog is not on screen yet, so isVisible() would be false for every field. isHidden()
    // reports whether the layout has hidden the field itself.
    if (!cbTarget->isHidden())
        cbTarget->setEditText(a.actionTarget);
    groupEditor()->storedTargetLoaded(a.actionTarget);

    // Starts from the values the widgets hold now, so a field that load() does not set keeps its
    // default.
    ActionFields f = fields();
    const Load result = load(type, a.actionValue, a.actionValue2, loadContext(), f);
    if (result == Load::Shown) {
        setFields(f);
        groupEditor()->fieldsLoaded(type);
    } else {
        // A value that the fields cannot represent is kept as text in expert mode. The second text
        // is filled in only if load() asks for both.
        leExpertValue1->setText(a.actionValue);
        if (result == Load::ExpertBoth)
            leExpertValue2->setText(a.actionValue2);
        // Must follow the texts: this switches the layout without writing the fields over them.
        enterExpertMode();
    }

    if (!dsbDuration->isHidden() || groupEditor()->hasTransition(type)) {
        // -1 marks a time that was never set, so the group's default is used. For type 23 that is
        // 1 second. A negative default leaves the field as it is.
        if (a.actionTransitionTime == -1) {
            const double seconds = groupEditor()->defaultTransitionSeconds(type);
            if (seconds >= 0)
                dsbDuration->setValue(seconds);
        } else {
            // Stored in milliseconds and shown in seconds: 1500 becomes 1.5.
            dsbDuration->setValue(a.actionTransitionTime / 1000.0);
        }
    }
    // Looked up by id, since the item data is what gets stored. An unknown id clears the
    // selection, for which commitAction() writes 0.
    cbEasing->setCurrentIndex(cbEasing->findData(a.actionTransitionTimingFunction));
    dsbDelay->setValue(a.actionTransitionDelay / 1000.0);
}

// ---------------------------------------------------------------- frame slots

void ActionEditor::cbActionChanged()
{
    {
        // Unchecking the box would otherwise run expertModeToggled() and read the old expert texts
        // into the fields.
        const QSignalBlocker blocker(chbExpert);
        chbExpert->setChecked(false);
    }
    // Set by hand because the blocked signal cannot do it, and before the layout, which asks
    // expertOn().
    m_expert = false;
    // The order matters. The layout sets ranges and lists, the reset removes the previous action's
    // values, and the defaults come last. Auto Rotate's delay, for instance, is reset to 0 and
    // then set to -0.01, which is shown as "default".
    layoutParameters();
    resetFields();
    groupEditor()->applyDefaults();
}

void ActionEditor::resetFields()
{
    // setValue() clamps to the current range, so a field whose range excludes 0 ends at the
    // nearest limit.
    for (QDoubleSpinBox *d : {dsbValue1, dsbValue1b, dsbValue2, dsbValue3, dsbValue4, dsbValue5})
        d->setValue(0);
    for (QSpinBox *s : {sbValue1, sbValue1b, sbValue2, sbValue2b})
        s->setValue(0);
    // The top byte is alpha: 0x40 is 64 of 255, so this is a mostly transparent blue. The second
    // colour is the same blue, opaque.
    colValue2->setColor(QColor::fromRgba(0x400000ff));
    colValue2b->setColor(QColor(0x0000ff));
    for (QLineEdit *e : std::initializer_list<QLineEdit *>{leValue1, leValue2, leExpertValue1, leExpertValue2})
        e->clear();
    dsbDelay->setValue(0);
    // Selects the entry with id 3, whatever row it is in.
    cbEasing->setCurrentIndex(cbEasing->findData(3));
}

void ActionEditor::cbSourceChanged()
{
    // Source 19 is the one that needs a variable. applyLayout() makes the same test, and
    // commitAction() stores an empty name for other sources.
    const bool variable = cbSource->currentData().toInt() == 19;
    findChild<QLabel *>(QStringLiteral("lblVariable"))->setVisible(variable);
    cbVariable->setVisible(variable);
}

void ActionEditor::accept()
{
    // The dialog stays open, because the base class accept() is not reached.
    if (cbSource->currentData().toInt() == 0) {
        FhAsker::warning(tr("Warning"), tr("You have to set a source for the action!"));
        return;
    }
    commitAction();
    QDialog::accept();
}

// Builds the action from the widgets and hands it over by signal; the stored action is not written
// to here.
void ActionEditor::commitAction()
{
    auto action = SkinElementActionSPtr::create(m_element);
    action->actionSource = cbSource->currentData().toInt();
    const int type = currentType();
    action->actionType = type;
    // The expert texts are the source of both stored values, also outside expert mode. They are
    // generated from the fields here unless the user has been editing them directly.
    if (!m_expert || !offersExpertMode(type))
        writeExpertValues();
    action->actionValue = leExpertValue1->text();
    action->actionValue2 = leExpertValue2->text();
    // When the transition rows are hidden, the new action keeps the timing values it was created
    // with.
    if (!dsbDuration->isHidden()) {
        action->actionTransitionTime = milliseconds(dsbDuration->value());
        action->actionTransitionTimingFunction = cbEasing->currentIndex() >= 0 ? cbEasing->currentData().toInt() : 0;
        action->actionTransitionDelay = milliseconds(dsbDelay->value());
    }
    // Without a visible target row, the second value doubles as the target.
    action->actionTarget = !cbTarget->isHidden() ? cbTarget->currentText() : leExpertValue2->text();
    // Runs after the general values are in place, so the group editor can adjust them. The
    // variable name and the filter are written afterwards.
    groupEditor()->completeAction(*action);
    action->actionVariableName = action->actionSource == 19 ? cbVariable->currentText() : QString();
    // Copied once more, so that the action has its own expressions, each pointing to the list in
    // the action and not to the dialog's m_filter.
    for (const SkinElementLogicExpressionSPtr &e : std::as_const(m_filter)) {
        auto copy = SkinElementLogicExpressionSPtr::create(*e);
        copy->filterList = &action->filterExpressions;
        action->filterExpressions.append(copy);
    }
    emit signalCommitAction(action);
}

// Finds the element a target text refers to, for highlighting. Returns null for an empty text, an
// unknown id, or a parent word where there is no parent.
SkinElementSPtr ActionEditor::resolve(const QString &target) const
{
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    if (!model || !model->root)
        return SkinElementSPtr();
    QString id = target;
    // The self and parent words are taken relative to the model's active element, not to
    // m_element.
    const SkinElementSPtr active = model->activeElement();
    if (isSelfWord(target))
        id = active ? active->id : QString();
    else if (isParentWord(target))
        id = active && active->parentElement() ? active->parentElement()->id : QString();
    if (id.isEmpty())
        return SkinElementSPtr();
    return model->root->findById(id, false);
}

void ActionEditor::slotTargetChanged()
{
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    if (!model)
        return;
    const QString text = cbTarget->currentText();
    const SkinElementSPtr resolved = resolve(text);
    // A text that resolves to nothing clears the highlight, so it follows the text while it is
    // being typed.
    model->setHighlightedElement(resolved);
    QString checked;
    // The group editor decides whether a check is wanted and which id is checked, which may differ
    // from the text in the box.
    if (groupEditor()->targetIdToCheck(text, resolved, &checked)) {
        // Self and parent words and texts starting with '#' or '%' are not ids that can be looked
        // up, so they get no warning.
        const bool spelledValid = isSelfWord(checked) || isParentWord(checked) || checked.startsWith(QLatin1Char('#'))
                               || checked.startsWith(QLatin1Char('%'));
        const SkinElementSPtr target = spelledValid || !model->root ? SkinElementSPtr() : model->root->findById(checked, false);
        if (spelledValid || cbTarget->isHidden()) {
            targetWarning->hide();
        } else if (!target) {
            targetWarning->setWarning(tr("The skin does not contain an element with the given ID!"), QString());
            targetWarning->show();
        } else {
            const SkinElementSPtr e = m_element;
            const SkinElementSPtr eCloner = e ? e->parentCloner() : SkinElementSPtr();
            const SkinElementSPtr eHotspot = e ? e->parentHotspot() : SkinElementSPtr();
            const SkinElementSPtr fCloner = target->parentCloner();
            const SkinElementSPtr fHotspot = target->parentHotspot();
            bool scope = false;
            // True if the edited element is in a cloner and the target is in a hotspot or in a
            // different cloner. A target in the same cloner, or outside both, does not count. The
            // next test does the same with the roles of cloner and hotspot exchanged.
            if (eCloner && (fHotspot || (fCloner && fCloner != eCloner)))
                scope = true;
            if (eHotspot && (fCloner || (fHotspot && fHotspot != eHotspot)))
                scope = true;
            // Walks up from the element's parent, so an element does not count as being inside
            // itself.
            const auto inside = [](const SkinElementSPtr &element, const SkinElementSPtr &ancestor) {
                for (SkinElementSPtr p = element ? element->parentElement() : SkinElementSPtr(); p; p = p->parentElement())
                    if (p == ancestor)
                        return true;
                return false;
            };
            // True for a hotspot itself and for elements in a hotspot or cloner that the edited
            // element does not share. The comparison with e covers the hotspot's own actions: when
            // e is the hotspot, its child elements can be targeted without a warning.
            const bool clone = target->kind() == SkinKind::Hotspot || (fHotspot && fHotspot != eHotspot && fHotspot != e)
                            || (fCloner && !inside(e, fCloner));
            const QString hint = tr("Click the warning icon to convert the target ID to a regular expression.");
            // Tested first, since a target may satisfy both conditions and the message about scope
            // is then the one shown.
            if (scope) {
                targetWarning->setWarning(tr("The target element cannot be reached from within the scope of the current "
                                             "element.\nThe only way of targeting elements in other scopes is using "
                                             "regular expressions."),
                                          hint);
                targetWarning->show();
            } else if (clone) {
                targetWarning->setWarning(
                    tr("The target element is dynamically cloned in the browser and must be addressed using regular "
                       "expressions."),
                    hint);
                targetWarning->show();
            } else {
                targetWarning->hide();
            }
        }
    }
    // Runs for every change, whether or not the id was checked.
    groupEditor()->targetChanged();
}

void ActionEditor::slotFixTarget()
{
    // Turns "menu" into "#menu". The change of text runs slotTargetChanged() again, where a
    // checked id with this prefix passes without a lookup.
    cbTarget->setEditText(QLatin1Char('#') + cbTarget->currentText());
}

void ActionEditor::enterExpertMode()
{
    {
        // The toggle slot would call writeExpertValues() and replace the texts that
        // fillFromAction() has just put in.
        const QSignalBlocker blocker(chbExpert);
        chbExpert->setChecked(true);
    }
    m_expert = true;
    layoutParameters();
}

void ActionEditor::expertModeToggled()
{
    m_expert = chbExpert->isChecked();
    if (m_expert) {
        // The fields must be read before the layout, because hideParameterArea() empties
        // cbParameter and resets the editable boxes.
        writeExpertValues();
        layoutParameters();
    } else {
        // Here the layout comes first: it refills the lists and sets the ranges that the parsed
        // values are then put into.
        layoutParameters();
        readExpertValues();
    }
}

void ActionEditor::openFilterEditor()
{
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    if (!model)
        return;
    // The filter editor works directly on m_filter, so the dialog's own copy is what changes while
    // it is open.
    ActionFilterEditor editor(model, &m_filter, m_element, m_table->editorWindow() ? m_table->editorWindow() : this);
    connect(&editor, &QDialog::accepted, this, &ActionEditor::actionFilterAccepted);
    connect(&editor, &QDialog::rejected, this, &ActionEditor::resetLocalActionFilter);
    editor.exec();
}

void ActionEditor::actionFilterAccepted()
{
    filterButton->setIcon(QIcon(m_filter.isEmpty() ? QStringLiteral(":/images/logic.png")
                                                   : QStringLiteral(":/images/logic_active.png")));
}

void ActionEditor::resetLocalActionFilter() { loadLocalFilter(); }

void ActionEditor::slotInsertPlaceholder(QString placeholder)
{
    if (m_valueEditor)
        m_valueEditor->insertPlaceholder(placeholder);
}

// Lets the user edit a text in a separate dialog. value is both input and output and changes only
// if the dialog is accepted; the result is false on cancel or if the model is gone.
bool ActionEditor::valueFromValueEditor(QString label, QString &value, bool htmlEditor)
{
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    if (!model)
        return false;
    auto *dialog = new ActionValueDialog(this, tr("Enter Value"), label, value, !htmlEditor);
    // Remembered so that slotInsertPlaceholder() can reach the open dialog while exec() is
    // running.
    m_valueEditor = dialog;
    dialog->addPlaceholderButton(model);
    const bool ok = dialog->exec() == QDialog::Accepted;
    if (ok)
        value = dialog->text();
    delete dialog;
    return ok;
}

void ActionEditor::openValue1Editor()
{
    QString value = leValue1->text();
    // The group editor decides whether this value may hold markup; the two expert fields below
    // always use the markup variant.
    if (valueFromValueEditor(lblValue1->text(), value, groupEditor()->valueTakesMarkup()))
        leValue1->setText(value);
}

void ActionEditor::openExpertModeValue1Editor()
{
    QString value = leExpertValue1->text();
    if (valueFromValueEditor(lblExpertValue1->text(), value, true))
        leExpertValue1->setText(value);
}

void ActionEditor::openExpertModeValue2Editor()
{
    QString value = leExpertValue2->text();
    if (valueFromValueEditor(lblExpertValue2->text(), value, true))
        leExpertValue2->setText(value);
}

// ---------------------------------------------------------------- fields <-> texts

ActionFields ActionEditor::fields() const
{
    // Reads hidden fields as well, so the result is complete for whichever type is selected.
    ActionFields f;
    f.dsbValue1 = dsbValue1->value();
    f.dsbValue1b = dsbValue1b->value();
    f.dsbValue2 = dsbValue2->value();
    f.dsbValue3 = dsbValue3->value();
    f.dsbValue4 = dsbValue4->value();
    f.dsbValue5 = dsbValue5->value();
    f.sbValue1 = sbValue1->value();
    f.sbValue1b = sbValue1b->value();
    f.sbValue2 = sbValue2->value();
    f.sbValue2b = sbValue2b->value();
    f.chbValue4 = chbValue4->isChecked();
    f.leValue1 = leValue1->text();
    f.leValue2 = leValue2->text();
    f.cbValue1 = choiceOf(cbValue1);
    f.cbValue2 = choiceOf(cbValue2);
    f.cbValue3 = choiceOf(cbValue3);
    f.cbValue5 = choiceOf(cbValue5);
    f.cbValue6 = choiceOf(cbValue6);
    f.parameter = choiceOf(cbParameter);
    f.node1 = nodes1->currentValue();
    f.node2 = nodes2->currentValue();
    f.colValue2 = colValue2->color();
    f.colValue2b = colValue2b->color();
    f.language = languageSelector->languageCode();
    return f;
}

void ActionEditor::setFields(const ActionFields &f)
{
    // Each setter can run a slot that calls the group editor. With the check box first, anything
    // its slot puts into the fields below is overwritten by the loaded values.
    chbValue4->setChecked(f.chbValue4);
    dsbValue1->setValue(f.dsbValue1);
    dsbValue1b->setValue(f.dsbValue1b);
    dsbValue2->setValue(f.dsbValue2);
    dsbValue3->setValue(f.dsbValue3);
    dsbValue4->setValue(f.dsbValue4);
    dsbValue5->setValue(f.dsbValue5);
    sbValue1->setValue(f.sbValue1);
    sbValue1b->setValue(f.sbValue1b);
    sbValue2->setValue(f.sbValue2);
    sbValue2b->setValue(f.sbValue2b);
    leValue1->setText(f.leValue1);
    leValue2->setText(f.leValue2);
    // Choices are applied to the rows present now, so the layout must have filled the lists
    // beforehand.
    setChoice(cbValue1, f.cbValue1);
    setChoice(cbValue2, f.cbValue2);
    setChoice(cbValue3, f.cbValue3);
    setChoice(cbValue5, f.cbValue5);
    setChoice(cbValue6, f.cbValue6);
    setChoice(cbParameter, f.parameter);
    nodes1->setCurrentValue(f.node1);
    nodes2->setCurrentValue(f.node2);
    colValue2->setColor(f.colValue2);
    colValue2b->setColor(f.colValue2b);
    // An empty code keeps the current language, and an unchanged one is not set again.
    if (!f.language.isEmpty() && f.language != languageSelector->languageCode())
        languageSelector->setLanguageCode(f.language);
}

int ActionEditor::variableTypeOfName() const
{
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    const SkinVariable *v = model ? model->findVariable(cbVariableName->currentText()) : nullptr;
    // -1 stands for a name that is not in the model, and for a model that is gone.
    return v ? v->variableType : -1;
}

LoadContext ActionEditor::loadContext() const
{
    LoadContext c;
    c.parameterIds.clear();
    // Collects the ids offered at this moment, so the context is valid only after the layout for
    // the current type.
    for (int i = 0; i < cbParameter->count(); ++i)
        c.parameterIds.append(cbParameter->itemData(i).toInt());
    c.variableType = variableTypeOfName();
    // The lambda holds a plain pointer to the selector, so the context must not be used after the
    // dialog is gone.
    FhLanguageSelector *selector = languageSelector;
    c.isValidLanguage = [selector](const QString &code) { return selector->isValidLanguageCode(code); };
    return c;
}

void ActionEditor::writeExpertValues()
{
    leExpertValue1->clear();
    leExpertValue2->clear();
    // Turns the fields into the two stored strings. commitAction() calls this outside expert mode
    // too, with the hidden line edits serving as buffers.
    const Texts t = write(currentType(), fields(), variableTypeOfName());
    leExpertValue1->setText(t.value);
    leExpertValue2->setText(t.value2);
}

void ActionEditor::readExpertValues()
{
    const int type = currentType();
    // Begins with the present values, so a field that read() does not set is written back
    // unchanged.
    ActionFields f = fields();
    read(type, leExpertValue1->text(), leExpertValue2->text(), loadContext(), f);
    setFields(f);
    groupEditor()->fieldsLoaded(type);
}

// ---------------------------------------------------------------- parameter area

bool ActionEditor::expertOn() const { return m_expert && offersExpertMode(currentType()); }

// Does nothing in expert mode, so group editors can describe their normal fields without asking
// which mode is on. showExpert() is the counterpart that acts only in expert mode.
void ActionEditor::showField(QWidget *w)
{
    if (!expertOn())
        w->show();
}

void ActionEditor::showLabel(QLabel *label, const QString &text)
{
    // The text is set even if the label stays hidden.
    label->setText(text);
    if (!expertOn())
        label->show();
}

void ActionEditor::showExpert(int which, const QString &text)
{
    if (!expertOn())
        return;
    // Any number other than 1 selects the second expert row. Showing the line edit also brings up
    // its edit button, through the connections made in buildWidgets().
    QLabel *label = which == 1 ? lblExpertValue1 : lblExpertValue2;
    label->setText(text);
    label->show();
    (which == 1 ? leExpertValue1 : leExpertValue2)->show();
}

// Returns the shared fields to a neutral state before a layout. Group editors set only what they
// need, so anything left over, such as the degree sign from the Angle group, would show up in the
// next group.
void ActionEditor::hideParameterArea()
{
    findChild<QLabel *>(QStringLiteral("lblType"))->setText(tr("Type:"));
    findChild<QLabel *>(QStringLiteral("lblType"))->hide();
    cbType->hide();
    findChild<QLabel *>(QStringLiteral("lblVariableName"))->hide();
    cbVariableName->hide();
    for (QLabel *l : {lblValue1, lblValue2, lblValue3, lblValue4, lblValue5, lblValue6, lblExpertValue1, lblExpertValue2})
        l->hide();
    lblExpertValue1->clear();
    lblExpertValue2->clear();
    // Hides the fields in each row container; applyLayout() decides later whether the container
    // itself is shown.
    for (QWidget *box : std::as_const(m_rowBoxes))
        for (QWidget *w : box->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            w->hide();
    setTransitionVisible(false);
    lblTarget->clear();
    lblTarget->hide();
    cbTarget->hide();
    targetWarning->hide();
    lblParameter->hide();
    cbParameter->hide();
    {
        const QSignalBlocker blocker(cbParameter);
        cbParameter->clear();
    }
    cbValue1->setEditable(false);
    cbValue2->setEditable(false);
    // Ranges and decimals are not reset here, so a layout has to set them for the spin boxes it
    // shows.
    for (QDoubleSpinBox *d : {dsbValue1, dsbValue1b, dsbValue2, dsbValue3, dsbValue4, dsbValue5}) {
        d->setSingleStep(1);
        d->setSuffix(QString());
        d->setSpecialValueText(QString());
    }
    for (QSpinBox *s : {sbValue1, sbValue1b, sbValue2, sbValue2b}) {
        s->setSingleStep(1);
        s->setSuffix(QString());
        s->setSpecialValueText(QString());
    }
    sbValue2->setEnabled(true);
    sbValue2b->setEnabled(true);
    chbExpert->show();
}

void ActionEditor::setTransitionVisible(bool visible)
{
    // The six widgets change together, which is why other code tests dsbDuration alone to learn
    // whether a transition is offered.
    for (QWidget *w : std::initializer_list<QWidget *>{lblDuration, dsbDuration, lblEasing, cbEasing, lblDelay, dsbDelay})
        w->setVisible(visible);
}

void ActionEditor::layoutParameters()
{
    const int group = currentGroup();
    const bool newGroup = group != m_lastGroup;
    // The type list is rebuilt only for a different group. Switching expert mode also comes
    // through here and must keep the selected type.
    if (hasTypeList(group) && newGroup) {
        // clear() and the first addItem() change the index, which would run slotTypeChanged() on a
        // half-filled list.
        const QSignalBlocker blocker(cbType);
        cbType->clear();
        for (int type : groupTypes(group)) {
            if (type == kSeparator) {
                cbType->insertSeparator(cbType->count());
            } else {
                cbType->addItem(SkinVocabulary::displayName(SkinEnum::ActionType, type), type);
            }
        }
        // The first row is never a divider, so a new group starts with a valid type.
        cbType->setCurrentIndex(0);
    }
    const GroupEntry *entry = groupEntry(group);
    // Keeps slotTypeChanged() from starting a second layout if the current one changes cbType.
    m_inLayout = true;
    // The second argument tells the group editor to refill its lists. Switching expert mode within
    // Alpha passes false, while within Auto Rotate it passes true because that entry has refill
    // set.
    applyLayout(newGroup, newGroup || (entry && entry->refill));
    m_inLayout = false;
    m_lastGroup = group;
}

void ActionEditor::slotTypeChanged(int index)
{
    Q_UNUSED(index)
    if (m_inLayout)
        return;
    // The group is the same but the type is new, so its lists are filled again. The fields are not
    // reset, and values already entered stay.
    applyLayout(false, true);
}

void ActionEditor::refillTargets(const QStringList &items, bool keepOnlyListed)
{
    // Saved first, because clear() also empties the edit line.
    const QString remembered = cbTarget->currentText();
    const QSignalBlocker blocker(cbTarget);
    cbTarget->clear();
    cbTarget->addItems(items);
    const int i = cbTarget->findText(remembered);
    cbTarget->setCurrentIndex(i);
    // With "#btn" remembered but not listed, the text stays if keepOnlyListed is false and is
    // emptied if it is true. It is set after the index, since selecting a row or -1 changes the
    // edit line.
    cbTarget->setEditText(i >= 0 || !keepOnlyListed ? remembered : QString());
}

void ActionEditor::applyLayout(bool newGroup, bool typeRun)
{
    // Must come first: everything after this only shows or configures what it needs.
    hideParameterArea();
    const int group = currentGroup();
    const int type = currentType();
    const bool variableSource = cbSource->currentData().toInt() == 19;
    findChild<QLabel *>(QStringLiteral("lblVariable"))->setVisible(variableSource);
    cbVariable->setVisible(variableSource);
    if (hasTypeList(group)) {
        findChild<QLabel *>(QStringLiteral("lblType"))->show();
        cbType->show();
    }
    chbExpert->setVisible(offersExpertMode(type));

    // Type list and expert check box are already in place here, so the group editor can still
    // override them.
    groupEditor()->layout(type, newGroup, typeRun);

    // A row whose widgets are all hidden takes no room.
    for (QWidget *box : std::as_const(m_rowBoxes)) {
        bool any = false;
        // isHidden() looks at the field's own state. A visibility test would fail here, as the
        // container or the dialog may not be shown.
        for (QWidget *w : box->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            any = any || !w->isHidden();
        box->setVisible(any);
    }
    // refillTargets() blocks the signals of cbTarget, so the highlight and the warning are brought
    // up to date here.
    if (!cbTarget->isHidden())
        slotTargetChanged();
}

// Offers the parameters that an element of the given kind has. The ids count from 0 within each
// kind, so id 1 means something different for an external element than for a PDF.
void ActionEditor::fillParameterList(int kind)
{
    QList<QPair<QString, QVariant>> items;
    switch (kind) {
    case SkinKind::Text: items = {{tr("Text"), 0}}; break;
    case SkinKind::External: items = {{tr("External URL"), 0}, {tr("Alternative Text"), 1}}; break;
    case SkinKind::Cloner:
    case SkinKind::Map: items = {{tr("Filter Tags"), 0}}; break;
    case SkinKind::Timer: items = {{tr("Timeout (seconds)"), 0}}; break;
    case SkinKind::Video: items = {{tr("Video Source"), 0}}; break;
    case SkinKind::Seekbar: items = {{tr("Media Element"), 0}}; break;
    case SkinKind::Pdf: items = {{tr("PDF File"), 0}, {tr("Start Page"), 1}}; break;
    default: items = {{tr("Default"), 0}}; break;
    }
    // Keeps the chosen id if the new list has it: id 1 survives a change from PDF to external, but
    // becomes 0 for text. During a layout the list has already been emptied, so 0 is selected.
    const int keep = cbParameter->currentData().isValid() ? cbParameter->currentData().toInt() : 0;
    fillCombo(cbParameter, items);
    const int i = cbParameter->findData(keep);
    cbParameter->setCurrentIndex(i >= 0 ? i : 0);
}

// Returns the editor of the selected group, creating it on first use and keeping it for later, so
// its state lasts when the user switches away and back. The result is never null, and callers rely
// on that.
ActionGroupEditor *ActionEditor::groupEditor()
{
    const int group = currentGroup();
    // Refers to the slot in the container, so the assignment below also stores the new editor.
    std::unique_ptr<ActionGroupEditor> &editor = m_groupEditors[group];
    if (!editor) {
        const GroupEntry *entry = groupEntry(group);
        editor = entry ? entry->make(this) : std::make_unique<ActionGroupEditor>(this);
    }
    return editor.get();
}

void ActionEditor::slotVariableNameChanged(int index)
{
    // This slot and the ones below pass the change to the editor of the group selected now. While
    // cbActionChanged() resets the fields, that is already the new group.
    groupEditor()->variableNameChanged(index);
}

void ActionEditor::cbValue1ItemSelected(int index)
{
    groupEditor()->value1Selected(index);
}

void ActionEditor::cbValue2ItemSelected(int index)
{
    groupEditor()->value2Selected(index);
}

void ActionEditor::chbValue4StateChanged(int state)
{
    // A partially checked state counts as off.
    groupEditor()->value4Toggled(state == Qt::Checked);
}

void ActionEditor::dsbValue1ValueChanged(double val)
{
    // Also runs when code sets the value, as in resetFields() and setFields(), so a group editor
    // must not take it as input from the user.
    groupEditor()->value1Changed(val);
}

void ActionEditor::dsbValue1bValueChanged(double val)
{
    groupEditor()->value1bChanged(val);
}
