/*
 * Shows an element's modifiers as rows and turns edits, deletions and moves into request signals,
 * without changing the element itself. Reads go through modifierAt(), which gives null for a row
 * that holds no modifier. An edit runs from editRow() through the modal editor to
 * slotSendCommitModifier(), which picks the request to send. The two name functions serve both the
 * cells and the editor's lists.
 */
#include "modifierstable.h"

#include "modifiereditor.h"

#include <QCoreApplication>

QString modifierTargetName(int id)
{
    // QT_TRANSLATE_NOOP only marks the texts for extraction; the lookup happens at the call below,
    // so the language is that of the moment. Id 0 is "None" and has no entry, which shifts the
    // index by one: id 5 reads names[4], "Move X".
    static const char *const names[] = {QT_TRANSLATE_NOOP("SkinProperties", "Rotate"),
                                        QT_TRANSLATE_NOOP("SkinProperties", "Scale"),
                                        QT_TRANSLATE_NOOP("SkinProperties", "Scale X"),
                                        QT_TRANSLATE_NOOP("SkinProperties", "Scale Y"),
                                        QT_TRANSLATE_NOOP("SkinProperties", "Move X"),
                                        QT_TRANSLATE_NOOP("SkinProperties", "Move Y")};
    if (id == 0)
        return QCoreApplication::translate("SkinProperties", "None");
    if (id < 1 || id > 6)
        return QString();
    return QCoreApplication::translate("SkinProperties", names[id - 1], "modifier");
}

QString modifierSourceName(int id)
{
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("SkinProperties", "Pan"),      QT_TRANSLATE_NOOP("SkinProperties", "Pan North"),
        QT_TRANSLATE_NOOP("SkinProperties", "cos(Pan)"), QT_TRANSLATE_NOOP("SkinProperties", "Tilt"),
        QT_TRANSLATE_NOOP("SkinProperties", "cos(Tilt)"), QT_TRANSLATE_NOOP("SkinProperties", "FoV"),
        QT_TRANSLATE_NOOP("SkinProperties", "tan(FoV)"), QT_TRANSLATE_NOOP("SkinProperties", "Zoom"),
        QT_TRANSLATE_NOOP("SkinProperties", "Mouse X"),  QT_TRANSLATE_NOOP("SkinProperties", "Mouse Y"),
        QT_TRANSLATE_NOOP("SkinProperties", "Loading")};
    if (id == 0)
        return QCoreApplication::translate("SkinProperties", "None");
    // The upper bound must match the 11 entries above; id 11 reads names[10], "Loading".
    if (id < 1 || id > 11)
        return QString();
    return QCoreApplication::translate("SkinProperties", names[id - 1], "modifier");
}

ModifiersTable::ModifiersTable(QWeakPointer<SkinModel2> model, QWidget *editorWindow, QWidget *parent)
    : EditTable(model, editorWindow, parent)
{
    rowNoun = tr("Modifier");
    addColumn(tr("Target"), 100);
    addColumn(tr("Source"), 100);
    addColumn(tr("Factor"), 100);
    addColumn(tr("Offset"), 100);
}

void ModifiersTable::setElement(SkinElementSPtr element)
{
    // The selection holds row numbers, which mean nothing for another element. Setting the same
    // element again keeps it.
    if (element != m_element) {
        m_element = element;
        selection.clear();
    }
    EditTable::slotUpdateEditTable();
    rowCount = m_element ? int(m_element->modifiers.size()) : 0;
    updateHeight();
}

void ModifiersTable::slotUpdateEditTable()
{
    EditTable::slotUpdateEditTable();
    rowCount = m_element ? int(m_element->modifiers.size()) : 0;
    updateHeight();
    update();
}

SkinElementModifierSPtr ModifiersTable::modifierAt(int row) const
{
    // A null result also stands for a row that does not exist yet; the commit slot relies on this
    // to tell a new modifier from a changed one.
    if (!m_element || row < 0 || row >= m_element->modifiers.size())
        return SkinElementModifierSPtr();
    return m_element->modifiers.at(row);
}

QList<SkinElementModifierSPtr> ModifiersTable::getSelectedModifiers() const
{
    QList<SkinElementModifierSPtr> list;
    // Selected rows that no longer hold a modifier are skipped, so the list can be shorter than
    // the selection.
    for (int row : selection)
        if (const SkinElementModifierSPtr m = modifierAt(row))
            list.append(m);
    return list;
}

QString ModifiersTable::cellText(int row, int column)
{
    const SkinElementModifierSPtr m = modifierAt(row);
    if (!m || !model())
        return QString();
    switch (column) {
    case 0:
        return modifierTargetName(m->modifierType);
    case 1:
        return modifierSourceName(m->modifierSource);
    case 2:
        // Two decimals for display only, while the editor shows three for the factor: 1.234 reads
        // 1.23 here.
        return QString::number(double(m->factor), 'f', 2);
    case 3:
        return QString::number(double(m->offset), 'f', 2);
    default:
        return QString();
    }
}

void ModifiersTable::editRow(int row)
{
    if (!m_element || !model())
        return;
    // Must be set before exec(), because the commit arrives while the dialog is still running and
    // looks up the row from this field.
    m_editedRow = row;
    auto *editor = new ModifierEditor(row, this);
    m_editor = editor;
    if (QWidget *window = editorWindow())
        connect(editor, &QDialog::finished, window, &QWidget::raise);
    connect(editor, &ModifierEditor::signalCommitModifier, this, &ModifiersTable::slotSendCommitModifier);
    editor->exec();
    // Cleared before the deletion, so that runningEditor() does not hand out a dangling pointer.
    m_editor = nullptr;
    delete editor;
}

void ModifiersTable::slotSendCommitModifier(SkinElementModifierSPtr modifier)
{
    if (!m_element || !modifier)
        return;
    // Looked up when the commit arrives, not when the dialog opened, so it is the modifier the row
    // holds now.
    const SkinElementModifierSPtr original = modifierAt(m_editedRow);
    // A modifier needs both a target and a source. Setting either to "None" (0) on an existing row
    // asks for its deletion; on a new row nothing is sent.
    if (modifier->modifierType != 0 && modifier->modifierSource != 0) {
        if (original)
            emit signalModifyModifier(m_element, modifier, original);
        else
            emit signalCreateModifier(m_element, modifier);
    } else if (original) {
        emit signalDeleteModifier(m_element, original);
    }
}

void ModifiersTable::deleteRow(int row)
{
    if (const SkinElementModifierSPtr m = modifierAt(row))
        emit signalDeleteModifier(m_element, m);
}

void ModifiersTable::moveRow(int from, int to)
{
    // The target index is passed on as it came, without a range check here.
    if (const SkinElementModifierSPtr m = modifierAt(from))
        emit signalRearrangeModifier(m_element, m, to);
}
