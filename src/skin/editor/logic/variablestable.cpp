/*
 * Lists the variables of a skin model, one per row, and edits them in place. A click lays a shared
 * editor widget over the cell, and m_editedRow tells the editor's slot which variable it belongs
 * to. The slots never write to the model: they build a changed copy and emit it together with the
 * original, and creating, deleting and moving go out as signals too. The model is held weakly and
 * looked up again on each use, so methods must cope with it being gone. After the number of
 * variables changes, slotUpdateEditTable has to run to refresh rowCount.
 */
#include "variablestable.h"

#include "fhasker.h"
#include "fhedittableeditors.h"
#include "fhiconpixmap.h"
#include "logiceditor.h"
#include "skinlogicclipboard.h"
#include "skinlogicresources.h"
#include "skinvocabulary.h"

#include <QApplication>
#include <QDomDocument>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <cmath>

// Copies field by field into a new object that the caller must pass on or delete. The copy refers
// to the same logic block as the original instead of cloning it. Each edit sends such a copy, so a
// field added to SkinVariable must be added here too, or an edit would reset it.
SkinVariable *copySkinVariable(const SkinVariable &variable)
{
    auto *copy = new SkinVariable;
    copy->name = variable.name;
    copy->variableType = variable.variableType;
    copy->initValue = variable.initValue;
    copy->description = variable.description;
    copy->propertyType = variable.propertyType;
    copy->expose = variable.expose;
    copy->logicBlock = variable.logicBlock;
    return copy;
}

namespace {
// The values are column positions and must follow the order of the addColumn calls in the
// constructor.
enum VariableColumn { NameColumn = 0, TypeColumn, InitColumn, ExposeColumn, DescriptionColumn, VariableSourceColumn };
}

// Creates each editor once, hidden, and reuses it for all rows. The Init Value column has three,
// one per variable type, and all three report to slotInitValueEdited.
VariablesTable::VariablesTable(QWeakPointer<SkinModel2> model, QWidget *window, QWidget *parent)
    : FhEditTable(parent)
    , m_model(model)
    , m_window(window)
{
    initSkinLogicResources();
    rowNoun = tr("Variable");
    multiSelection = true;
    addColumn(tr("Name"), 100);
    addColumn(tr("Type"), 70);
    addColumn(tr("Init Value"), 70);
    addColumn(tr("Expose"), 40);
    addColumn(tr("Description"), 150);
    addColumn(tr("Source"), 40);

    m_name = new EditTableLineEdit(this);
    m_name->hide();
    connect(m_name, &QLineEdit::editingFinished, this, &VariablesTable::slotNameEdited);

    m_type = new EditTableComboBox(this);
    // The type code travels as item data because the list order differs from the codes: code 1
    // comes first, then 0, then 2. Look items up with findData, not by index.
    m_type->addItem(SkinVocabulary::displayName(SkinEnum::VariableType, 1), 1);
    m_type->addItem(SkinVocabulary::displayName(SkinEnum::VariableType, 0), 0);
    m_type->addItem(SkinVocabulary::displayName(SkinEnum::VariableType, 2), 2);
    m_type->hide();
    // Connected after the items are added, because the first addItem moves the current index from
    // -1 to 0 and would run the slot.
    connect(m_type, &QComboBox::currentIndexChanged, this, &VariablesTable::slotTypeEdited);

    m_number = new EditTableDoubleSpinBox(this);
    m_number->setDecimals(2);
    m_number->setRange(-99999999.99, 99999999.99);
    m_number->hide();
    connect(m_number, &QDoubleSpinBox::valueChanged, this, &VariablesTable::slotInitValueEdited);

    m_trueFalse = new EditTableComboBox(this);
    // The data holds the untranslated word that is stored in initValue; only the label is
    // translated.
    m_trueFalse->addItem(tr("true"), QStringLiteral("true"));
    m_trueFalse->addItem(tr("false"), QStringLiteral("false"));
    m_trueFalse->hide();
    connect(m_trueFalse, &QComboBox::currentIndexChanged, this, &VariablesTable::slotInitValueEdited);

    m_text = new EditTableLineEdit(this);
    m_text->hide();
    connect(m_text, &QLineEdit::editingFinished, this, &VariablesTable::slotInitValueEdited);

    m_description = new EditTableLineEdit(this);
    m_description->hide();
    connect(m_description, &QLineEdit::editingFinished, this, &VariablesTable::slotDescriptionEdited);

    const QSize icon(19, 19);
    m_userData = iconPixmapFromFile(this, QStringLiteral(":/images/Toolbar_UserData.png"), icon);
    m_hotspot = iconPixmapFromFile(this, QStringLiteral(":/images/element_hotspot.png"), icon);
    m_animation = iconPixmapFromFile(this, QStringLiteral(":/images/Toolbar_Animation.png"), icon);
    m_logic = iconPixmapFromFile(this, QStringLiteral(":/images/logic.png"), icon);
    m_logicActive = iconPixmapFromFile(this, QStringLiteral(":/images/logic_active.png"), icon);
    m_logicAdditive = iconPixmapFromFile(this, QStringLiteral(":/images/logic_active_additive.png"), icon);
    m_warning = iconPixmapFromFile(this, QStringLiteral(":/images/warning.png"), QSize(14, 14));

    slotUpdateEditTable();
}

VariablesTable::~VariablesTable() = default;

// Returns null for an expired model and for any row outside the list, including the add row at
// index rowCount. Callers rely on this as their only bounds check.
SkinVariable *VariablesTable::variableAt(int row) const
{
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    if (!model || row < 0 || row >= model->variables.size())
        return nullptr;
    return model->variables.at(row);
}

void VariablesTable::slotUpdateEditTable()
{
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    rowCount = model ? int(model->variables.size()) : 0;
    updateHeight();
}

QList<SkinVariable *> VariablesTable::getSelectedVariables() const
{
    QList<SkinVariable *> list;
    // Rows that no longer exist are skipped, so the result can be shorter than the selection.
    for (int row : selection)
        if (SkinVariable *v = variableAt(row))
            list.append(v);
    return list;
}

// A variable that is not in the model, or a missing model, leaves the selection empty.
// selectionChanged is emitted in either case.
void VariablesTable::selectVariable(SkinVariable *variable)
{
    selection.clear();
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    const int row = model ? int(model->variables.indexOf(variable)) : -1;
    if (row >= 0) {
        selection = {row};
        update();
    }
    emit selectionChanged();
}

// Takes the lowest free number: with var1 and var3 present the result is var2. Without a model it
// is var1.
QString VariablesTable::newVariableName() const
{
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("var%1").arg(n);
        if (!model || !model->findVariable(name))
            return name;
    }
}

QString VariablesTable::cellText(int row, int column)
{
    const SkinVariable *v = variableAt(row);
    if (!v)
        return QString();
    switch (column) {
    case NameColumn:
        return v->name;
    case TypeColumn:
        return SkinVocabulary::displayName(SkinEnum::VariableType, v->variableType);
    case InitColumn:
        // Only the two known words are translated for display; any other stored text is shown as
        // it is.
        if (v->variableType == 2)
            return v->initValue == QLatin1String("true") ? tr("true") : v->initValue == QLatin1String("false") ? tr("false") : v->initValue;
        if (v->variableType == 1) {
            const double number = v->initValue.toDouble();
            const int whole = int(number);
            // Whole numbers are shown without decimals, so 3.00 appears as 3 while 2.5 appears as
            // 2.50. Text that is no number converts to 0 and appears as 0.
            if (std::abs(number - whole) < 1e-12)
                return QString::number(whole);
            return QString::number(number, 'f', 2);
        }
        return v->initValue;
    case DescriptionColumn:
        return v->description;
    // The Expose and Source columns have no text; cellCheckState and cellPixmap supply their
    // content.
    default:
        return QString();
    }
}

QPixmap VariablesTable::cellPixmap(int row, int column, int &placement, QString &toolTip)
{
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    SkinVariable *v = variableAt(row);
    if (!model || !v)
        return QPixmap();
    switch (column) {
    case NameColumn: {
        // One icon stands for all warnings of the variable, and the tool tip lists them one per
        // line.
        const QList<int> codes = model->variableWarnings.value(v);
        if (codes.isEmpty())
            return QPixmap();
        QStringList texts;
        for (int code : codes)
            texts.append(SkinModel2::variableWarningText(code));
        placement = Qt::AlignRight;
        toolTip = texts.join(QLatin1Char('\n'));
        return m_warning;
    }
    case InitColumn:
        placement = Qt::AlignRight;
        toolTip = tr("Edit Logic Block");
        // The icon tells three states apart: no logic block, a block in normal mode and a block in
        // additive mode.
        if (!v->logicBlock)
            return m_logic;
        return v->logicBlock->additiveMode ? m_logicAdditive : m_logicActive;
    case VariableSourceColumn:
        placement = 4;
        switch (v->propertyType) {
        case 0:
            toolTip = tr("User Data");
            return m_userData;
        case 1:
            toolTip = tr("Hotspot");
            return m_hotspot;
        case 2:
            toolTip = tr("Animation");
            return m_animation;
        default:
            return QPixmap();
        }
    default:
        return QPixmap();
    }
}

// Returns -1 where the cell has no check state. Only variables with propertyType 3 have one, and
// cellClicked tests the same condition before it toggles the value.
int VariablesTable::cellCheckState(int row, int column)
{
    const SkinVariable *v = variableAt(row);
    if (!v || column != ExposeColumn || v->propertyType != 3)
        return -1;
    return v->expose ? 1 : 0;
}

void VariablesTable::placeEditor(QWidget *editor, int row, int column)
{
    // The header takes the first line, so row 0 starts one rowHeight down. With a rowHeight of 20,
    // row 2 starts at 60.
    editor->setGeometry(columnX(column), (row + 1) * rowHeight, columnWidth(column), rowHeight);
}

// Loads the matching editor from the variable, then places, shows and focuses it. The Expose and
// Source cells have no editor widget and act at once instead.
void VariablesTable::cellClicked(int row, int column)
{
    SkinVariable *v = variableAt(row);
    if (!v)
        return;
    // Set before an editor is loaded, since the edit slots find their variable through this row.
    m_editedRow = row;
    QWidget *editor = nullptr;
    switch (column) {
    case NameColumn:
        // No blocker is needed for line edits, because setText does not emit editingFinished.
        m_name->setText(v->name);
        editor = m_name;
        break;
    case TypeColumn: {
        const QSignalBlocker block(m_type);
        m_type->setCurrentIndex(m_type->findData(v->variableType));
        editor = m_type;
        break;
    }
    case InitColumn:
        switch (v->variableType) {
        case 0:
            m_text->setText(v->initValue);
            editor = m_text;
            break;
        case 1: {
            // Without the blocker, opening a cell could count as an edit: moving the box from 5 to
            // a stored "0" would report "0.00", which differs from "0" as text.
            const QSignalBlocker block(m_number);
            m_number->setValue(v->initValue.toDouble());
            editor = m_number;
            break;
        }
        case 2: {
            // A stored value other than true or false gives index -1 and an empty box. Unblocked,
            // that change could replace the stored value with an empty string just by opening the
            // cell.
            const QSignalBlocker block(m_trueFalse);
            m_trueFalse->setCurrentIndex(m_trueFalse->findData(v->initValue));
            editor = m_trueFalse;
            break;
        }
        default:
            return;
        }
        break;
    case ExposeColumn:
        if (v->propertyType == 3) {
            SkinVariable *copy = copySkinVariable(*v);
            // The toggle is sent as a modified copy like any other edit, so the original stays
            // untouched here.
            copy->expose = !v->expose;
            requestModify(v, copy);
        }
        return;
    case DescriptionColumn:
        m_description->setText(v->description);
        editor = m_description;
        break;
    case VariableSourceColumn:
        chooseVariableSource(row);
        return;
    default:
        return;
    }
    placeEditor(editor, row, column);
    editor->show();
    editor->setFocus();
}

void VariablesTable::pixmapClicked(int row, int column)
{
    if (!variableAt(row))
        return;
    if (column == InitColumn)
        openLogicEditor(row);
    else
        chooseVariableSource(row);
}

// Passes both pointers to the receiver. The callers in this table use neither afterwards, and new
// callers should do the same and look the variable up again by row.
void VariablesTable::requestModify(SkinVariable *variable, SkinVariable *copy)
{
    emit signalModifyVariable(variable, copy);
    update();
}

void VariablesTable::slotNameEdited()
{
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    if (!model)
        return;
    const int row = m_editedRow >= 0 ? m_editedRow : rowCount - 1;
    SkinVariable *v = variableAt(row);
    if (!v)
        return;
    QString name = m_name->text();
    // Spaces are dropped rather than refused, so "my var" becomes "myvar".
    name.remove(QLatin1Char(' '));
    static const QRegularExpression allowed(QStringLiteral("^[a-zA-Z0-9_]*?$"));
    if (!allowed.match(name).hasMatch()) {
        FhAsker::warning(tr("Warning"), tr("Variable names may only contain letters, digits and _."));
        return;
    }
    // The pattern also matches an empty name, which is dropped here without a message. The
    // comparison with the current name must come before the uniqueness test, which would otherwise
    // find this very variable and warn about it.
    if (name.isEmpty() || name == v->name)
        return;
    if (model->findVariable(name)) {
        FhAsker::warning(tr("Warning"), tr("Variable names must be unique!"));
        return;
    }
    SkinVariable *copy = copySkinVariable(*v);
    copy->name = name;
    requestModify(v, copy);
}

void VariablesTable::slotTypeEdited()
{
    SkinVariable *v = m_model.toStrongRef() ? variableAt(m_editedRow) : nullptr;
    if (!v || m_type->currentIndex() < 0)
        return;
    const int type = m_type->currentData().toInt();
    if (type == v->variableType)
        return;
    SkinVariable *copy = copySkinVariable(*v);
    copy->variableType = type;
    // The old value may make no sense for the new type, so it is replaced: "abc" becomes "0" for
    // type 1, "false" for type 2, and empty for type 0.
    copy->initValue = type == 1 ? QStringLiteral("0") : type == 2 ? QStringLiteral("false") : QString();
    requestModify(v, copy);
}

// Shared by the three Init Value editors; the variable's type decides which one is read, not the
// sender.
void VariablesTable::slotInitValueEdited()
{
    SkinVariable *v = m_model.toStrongRef() ? variableAt(m_editedRow) : nullptr;
    if (!v)
        return;
    QString value;
    switch (v->variableType) {
    case 0:
        value = m_text->text();
        break;
    case 1:
        value = QString::number(m_number->value(), 'f', 2);
        break;
    case 2:
        value = m_trueFalse->currentData().toString();
        break;
    default:
        return;
    }
    // Compares text, not numbers, so confirming a change back to 0 stores "0.00" over "0".
    // cellText shows both as 0.
    if (value == v->initValue)
        return;
    SkinVariable *copy = copySkinVariable(*v);
    copy->initValue = value;
    requestModify(v, copy);
}

void VariablesTable::slotDescriptionEdited()
{
    SkinVariable *v = m_model.toStrongRef() ? variableAt(m_editedRow) : nullptr;
    if (!v || m_description->text() == v->description)
        return;
    SkinVariable *copy = copySkinVariable(*v);
    copy->description = m_description->text();
    requestModify(v, copy);
}

// Asks for the source in a dialog and sends the change as a modified copy. Cancelling or keeping
// the current source sends nothing.
void VariablesTable::chooseVariableSource(int row)
{
    SkinVariable *v = m_model.toStrongRef() ? variableAt(row) : nullptr;
    if (!v)
        return;
    const QStringList items = {tr("Skin"), tr("User Data"), tr("Hotspots"), tr("Animation")};
    // Item index per property type (user data, hotspot, animation, none) and back.
    const int current = v->propertyType == 0 ? 1 : v->propertyType == 1 ? 2 : v->propertyType == 2 ? 3 : 0;
    QString chosen;
    const bool ok = FhAsker::askText({tr("Variable Source"), tr("Source"), QString(), items, current}, chosen);
    // The dialog returns the item's text, so the translated items must differ from one another for
    // the index to be right.
    const int index = int(items.indexOf(chosen));
    if (!ok || index < 0 || index == current)
        return;
    // Looked up again because events were handled while the dialog was open, and the earlier
    // pointer may no longer be valid.
    v = variableAt(row);
    if (!v)
        return;
    SkinVariable *copy = copySkinVariable(*v);
    // The first item maps to 3 and the others shift down by one, so "Hotspots" at index 2 gives
    // property type 1.
    copy->propertyType = index == 0 ? 3 : index - 1;
    requestModify(v, copy);
}

// Runs the editor as a modal dialog and relays its block signals as variable signals. The local
// strong reference keeps the model alive until the dialog has closed.
void VariablesTable::openLogicEditor(int row)
{
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    SkinVariable *v = variableAt(row);
    if (!model || !v)
        return;
    LogicEditor editor(model, SkinElementSPtr(), v, SkinLogicProperty::Variable, v->logicBlock.isNull(), m_window);
    if (m_window)
        connect(&editor, &QDialog::finished, m_window, &QWidget::raise);
    connect(&editor, &LogicEditor::signalCreateLogicBlock, this, &VariablesTable::emitCreateLogicBlock);
    connect(&editor, &LogicEditor::signalModifyLogicBlock, this, &VariablesTable::emitModifyLogicBlock);
    connect(&editor, &LogicEditor::signalRemoveLogicBlock, this, &VariablesTable::emitRemoveLogicBlock);
    // The editor lives on the stack, so this pointer is valid only while exec runs and must be
    // cleared right after.
    m_logicEditor = &editor;
    editor.exec();
    m_logicEditor = nullptr;
    update();
}

void VariablesTable::emitCreateLogicBlock(SkinElementLogicBlockSPtr lb)
{
    // The variable comes from the block itself, so the relay does not depend on the edited or
    // selected row.
    emit signalCreateVariableLogicBlock(lb->variable, lb);
}

void VariablesTable::emitModifyLogicBlock(SkinElementLogicBlockSPtr lb)
{
    emit signalModifyVariableLogicBlock(lb->variable, lb);
}

void VariablesTable::emitRemoveLogicBlock(SkinElementLogicBlockSPtr lb)
{
    emit signalRemoveVariableLogicBlock(lb->variable);
}

void VariablesTable::activateRow(int row)
{
    const QSharedPointer<SkinModel2> model = m_model.toStrongRef();
    // A double click on an existing row whose cell opens no editor reaches
    // here as well; only the add row creates a variable.
    if (!model || row != rowCount)
        return;
    auto *v = new SkinVariable;
    v->name = newVariableName();
    v->variableType = 1;
    v->initValue = QStringLiteral("0");
    // The receiver must add the variable to the model before this emit returns, because the lines
    // below search for it there. If it does not, the selection is left empty and no editor opens.
    emit signalCreateVariable(v);
    slotUpdateEditTable();
    const int newRow = int(model->variables.indexOf(v));
    selection.clear();
    if (newRow >= 0)
        selection = {newRow};
    emit selectionChanged();
    if (newRow < 0)
        return;
    // From here on it works as a click on the name cell would, with the generated name selected so
    // that typing replaces it.
    m_editedRow = newRow;
    m_name->setText(v->name);
    placeEditor(m_name, newRow, NameColumn);
    m_name->show();
    m_name->setFocus();
    m_name->selectAll();
}

void VariablesTable::deleteRow(int row)
{
    if (SkinVariable *v = variableAt(row))
        emit signalDeleteVariable(v);
}

void VariablesTable::moveRow(int from, int to)
{
    if (!variableAt(from))
        return;
    // The target is counted as a gap in the list before the row is taken out, so moving down loses
    // one place: from 1 to 4 gives 3, while from 3 to 1 stays 1. With four rows, a target of 5,
    // past the add row, gives 4 and is then cut to the last row, 3.
    int index = from < to ? to - 1 : to;
    if (index >= rowCount)
        --index;
    emit signalRearrangeVariable(from, index);
}

void VariablesTable::showContextMenu(const QPoint &pos)
{
    if (!m_model.toStrongRef())
        return;
    // The inverse of placeEditor: with a rowHeight of 20, a y of 65 gives row 2, and the header
    // gives -1.
    const int row = pos.y() / rowHeight - 1;
    // The add row, at rowCount, is let through. It has no variable, so Paste is the only entry it
    // can offer.
    if (row < 0 || row > rowCount)
        return;
    SkinVariable *v = variableAt(row);
    QMenu menu(this);
    QAction *copy = nullptr;
    QAction *cut = nullptr;
    QAction *paste = nullptr;
    QAction *deleteAll = nullptr;
    QAction *find = nullptr;
    QAction *rename = nullptr;
    if (v) {
        copy = menu.addAction(QIcon(QStringLiteral(":/images/copy.png")), tr("Copy"));
        cut = menu.addAction(QIcon(QStringLiteral(":/images/cut.png")), tr("Cut"));
    }
    if (!SkinLogicClipboard::offeredRoot({QStringLiteral("variables")}).isEmpty())
        paste = menu.addAction(QIcon(QStringLiteral(":/images/paste.png")), tr("Paste"));
    if (v) {
        menu.addSeparator();
        deleteAll = menu.addAction(QIcon(QStringLiteral(":/images/actions/remove.png")), tr("Delete All Variables"));
        menu.addSeparator();
        find = menu.addAction(QIcon(QStringLiteral(":/images/actions/search.png")), tr("Find Usage"));
        rename = menu.addAction(QIcon(QStringLiteral(":/images/actions/edit.png")), tr("Rename"));
    }
    // Happens on the add row when the clipboard holds no variables.
    if (menu.actions().isEmpty())
        return;
    contextMenuOpen = true;
    QAction *chosen = menu.exec(mapToGlobal(pos));
    contextMenuOpen = false;
    setFocus();
    // Must come before the comparisons: entries that were not offered are null, and a dismissed
    // menu would match the first of them.
    if (!chosen)
        return;
    // The usage and rename entries look the variable up again by row, since events were handled
    // while the menu was open.
    if (chosen == copy)
        emit signalCutCopy(false);
    else if (chosen == cut)
        emit signalCutCopy(true);
    else if (chosen == paste)
        emit signalPaste();
    else if (chosen == deleteAll)
        emit signalDeleteAllVariables();
    else if (chosen == find)
        emit signalFindVariable(variableAt(row), false);
    else if (chosen == rename)
        emit signalFindVariable(variableAt(row), true);
}

// Moves every editor to the edited row, hidden ones included, so none has to be singled out. The
// three Init Value editors share one cell.
void VariablesTable::placeEditors()
{
    if (m_editedRow < 0)
        return;
    placeEditor(m_name, m_editedRow, NameColumn);
    placeEditor(m_type, m_editedRow, TypeColumn);
    placeEditor(m_number, m_editedRow, InitColumn);
    placeEditor(m_trueFalse, m_editedRow, InitColumn);
    placeEditor(m_text, m_editedRow, InitColumn);
    placeEditor(m_description, m_editedRow, DescriptionColumn);
}

void VariablesTable::mouseMoveEvent(QMouseEvent *event)
{
    FhEditTable::mouseMoveEvent(event);
    // Runs after the base handler, so the arrow set here wins over any cursor chosen there while
    // an editor is open.
    if (m_name->isVisible() || m_type->isVisible() || m_number->isVisible() || m_trueFalse->isVisible()
        || m_text->isVisible() || m_description->isVisible())
        setCursor(Qt::ArrowCursor);
}

void VariablesTable::resizeEvent(QResizeEvent *event)
{
    // The base class goes first, so the editors are placed by the column widths that hold after
    // the resize.
    FhEditTable::resizeEvent(event);
    placeEditors();
}
