/*
 * Builds two linked tables over a shared shortcut registry and turns edits in them into registry
 * calls. Picking a category refills the shortcuts table, whose cells carry the id of their record;
 * each later action starts from that id and looks the record up again. A double click puts an
 * editor into the key cell, and its finished signal leads to a clash check, then to the new
 * binding or a warning, and then to the editor's removal. Restoring and importing change the
 * registry first and then rebuild the rows from it, while an edit or a removal also updates the
 * one cell directly.
 */
#include "shortcutssettingswidget.h"

#include "fhasker.h"
#include "fhfiledialogs.h"
#include "fhglobalshortcuts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The What's This role is borrowed as storage for the record id. Both cells of a row carry it, so
// a click on either column leads to the record.
constexpr int idRole = Qt::WhatsThisRole;
// Only marked for translation here, in the class's context; the dialogs pass it through tr() when
// they open, which looks it up in that same context.
constexpr char iniFilter[] = QT_TRANSLATE_NOOP("ShortcutsSettingsWidget", "INI File (*.ini)");
// The one INI key that holds the whole override map. Export and import must use the same name,
// since the import refuses a file without it.
constexpr char fileKey[] = "shortcuts";

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// A single-key action keeps a key code, shown as the character with that code: 0x41 gives "A", and
// 0 means no key and gives an empty cell. Other actions show their sequence in the platform's own
// notation.
QString keyTextOf(const FhShortcut *record)
{
    if (record->kind == FhShortcut::KeyAction)
        return record->key ? QString(QChar(char16_t(record->key))) : QString();
    return record->sequence.toString(QKeySequence::NativeText);
}

} // namespace
// A null registry is accepted: the category table then stays empty, and the slots that use the
// registry test it first.
ShortcutsSettingsWidget::ShortcutsSettingsWidget(FhGlobalShortcuts *shortcuts, QWidget *parent)
    : QWidget(parent)
    , m_shortcuts(shortcuts)
{
    auto *pageLayout = new QVBoxLayout(this);
    m_group = new QGroupBox(tr("Keyboard Shortcuts"));
    pageLayout->addWidget(m_group);
    auto *groupLayout = new QVBoxLayout(m_group);

    m_categoryTable = new QTableWidget;
    m_categoryTable->setObjectName(QStringLiteral("shortcutCategories"));
    m_categoryTable->setColumnCount(1);
    m_categoryTable->setHorizontalHeaderLabels({QStringLiteral("Category")});
    const QStringList categories = m_shortcuts ? m_shortcuts->categories() : QStringList();
    m_categoryTable->setRowCount(int(categories.size()));
    for (int row = 0; row < categories.size(); ++row) {
        auto *item = new QTableWidgetItem(categories.at(row));
        // The text must stay as the registry gave it, because updateShortcutsTable passes it back
        // as the name of the category to list.
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        m_categoryTable->setItem(row, 0, item);
    }
    m_categoryTable->setFixedWidth(180);
    m_categoryTable->setColumnWidth(0, 180);
    m_categoryTable->verticalHeader()->hide();
    m_categoryTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_categoryTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_categoryTable->setSelectionMode(QAbstractItemView::SingleSelection);

    m_shortcutsTable = new QTableWidget;
    m_shortcutsTable->setObjectName(QStringLiteral("shortcutsTable"));
    m_shortcutsTable->setColumnCount(2);
    m_shortcutsTable->setHorizontalHeaderLabels({tr("Description"), tr("Shortcut")});
    m_shortcutsTable->setColumnWidth(0, 150);
    m_shortcutsTable->horizontalHeader()->setStretchLastSection(true);
    m_shortcutsTable->verticalHeader()->hide();
    m_shortcutsTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_shortcutsTable->setContextMenuPolicy(Qt::CustomContextMenu);
    // Editors are placed by editShortcut only.
    m_shortcutsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *tables = new QHBoxLayout;
    tables->addWidget(m_categoryTable);
    tables->addSpacing(10);
    tables->addWidget(m_shortcutsTable);
    groupLayout->addLayout(tables);
    groupLayout->addSpacing(10);

    m_saveButton = new QPushButton(tr("Save Shortcuts"));
    m_loadButton = new QPushButton(tr("Load Shortcuts"));
    m_restoreButton = new QPushButton(tr("Restore Defaults"));
    // Push buttons inside a dialog are auto-default unless told otherwise, so Return could set off
    // a save, a load or a reset.
    for (QPushButton *button : {m_saveButton, m_loadButton, m_restoreButton})
        button->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_loadButton);
    buttons->addStretch();
    buttons->addWidget(m_restoreButton);
    groupLayout->addLayout(buttons);

    connect(m_categoryTable, &QTableWidget::currentCellChanged, this, &ShortcutsSettingsWidget::updateShortcutsTable);
    connect(m_shortcutsTable, &QWidget::customContextMenuRequested, this,
            &ShortcutsSettingsWidget::showShortcutsContextMenu);
    connect(m_shortcutsTable, &QTableWidget::cellDoubleClicked, this, &ShortcutsSettingsWidget::editShortcut);
    connect(m_shortcutsTable, &QTableWidget::currentCellChanged, this,
            &ShortcutsSettingsWidget::currentShortcutCellChanged);
    connect(m_saveButton, &QPushButton::clicked, this, &ShortcutsSettingsWidget::saveShortcuts);
    connect(m_loadButton, &QPushButton::clicked, this, &ShortcutsSettingsWidget::loadShortcuts);
    connect(m_restoreButton, &QPushButton::clicked, this, &ShortcutsSettingsWidget::resetShortcuts);

    // Comes after the connections, so that selecting the first category already reaches
    // updateShortcutsTable.
    if (m_categoryTable->rowCount() > 0)
        m_categoryTable->setCurrentCell(0, 0);
    updateShortcutsTable();
}

// Rebuilds all rows of the current category from the registry. The old items are deleted, so a
// caller may keep an id across this call but not an item pointer.
void ShortcutsSettingsWidget::updateShortcutsTable()
{
    const QTableWidgetItem *current = m_categoryTable->currentItem();
    if (!current || !m_shortcuts)
        return;
    const QList<FhShortcut *> records = m_shortcuts->entriesOfCategory(current->text());
    m_shortcutsTable->clearContents();
    m_shortcutsTable->setRowCount(int(records.size()));
    for (int row = 0; row < records.size(); ++row) {
        const FhShortcut *record = records.at(row);
        auto *title = new QTableWidgetItem(record->title);
        // Enabled but not selectable: only the shortcut cell of a row can be selected.
        title->setFlags(Qt::ItemIsEnabled);
        title->setData(idRole, record->id);
        auto *key = new QTableWidgetItem(keyTextOf(record));
        key->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        key->setData(idRole, record->id);
        m_shortcutsTable->setItem(row, 0, title);
        m_shortcutsTable->setItem(row, 1, key);
    }
}

void ShortcutsSettingsWidget::warn(const QString &text)
{
    FhAsker::warning(tr("Warning"), text);
}

// The source text arrives untranslated, marked with QT_TR_NOOP by the caller, and is translated
// here. Both names are filled in by one arg() call, so a "%2" inside a category name is not taken
// for the title's place.
QString ShortcutsSettingsWidget::conflictText(const char *source, const QString &category, const QString &title) const
{
    return tr(source).arg(category, title);
}

// Opens the editor that fits the record's kind, in the shortcut column only. The editors are
// created without a parent; setCellWidget hands them to the table.
void ShortcutsSettingsWidget::editShortcut(int row, int column)
{
    if (column != 1 || !m_shortcuts)
        return;
    const QTableWidgetItem *item = m_shortcutsTable->item(row, 1);
    const FhShortcut *record = item ? m_shortcuts->entry(item->data(idRole).toString()) : nullptr;
    if (!record)
        return;
    QWidget *editor = nullptr;
    if (record->kind == FhShortcut::KeyAction) {
        auto *edit = new ShortcutSingleKeyEdit;
        if (record->key != 0) {
            edit->setText(QString(QChar(char16_t(record->key))));
            // The field holds one character at most, so a new one is accepted only if it replaces
            // the selected old one.
            edit->selectAll();
        }
        // A guarded pointer: it turns null once the table has deleted the editor, which
        // shortcutEdited tests before reading it.
        m_singleKeyEdit = edit;
        connect(edit, &QLineEdit::editingFinished, this, &ShortcutsSettingsWidget::shortcutEdited);
        editor = edit;
    } else {
        auto *edit = new QKeySequenceEdit(record->sequence);
        m_sequenceEdit = edit;
        connect(edit, &QKeySequenceEdit::editingFinished, this, &ShortcutsSettingsWidget::shortcutEdited);
        editor = edit;
    }
    // shortcutEdited finds its record through the current item, so the edited cell has to be the
    // current one. The change also makes currentShortcutCellChanged remove an editor left in the
    // previous cell.
    m_shortcutsTable->setCurrentCell(row, 1);
    m_shortcutsTable->setCellWidget(row, 1, editor);
    editor->setFocus();
}

// Runs when either editor reports that it is finished. A refused key or sequence touches neither
// the item nor the registry, so the old text shows again once the editor is gone.
void ShortcutsSettingsWidget::shortcutEdited()
{
    QTableWidgetItem *item = m_shortcutsTable->currentItem();
    if (!item)
        return;
    const int row = item->row();
    const int column = item->column();
    const QString id = item->data(idRole).toString();
    const FhShortcut *record = m_shortcuts ? m_shortcuts->entry(id) : nullptr;
    if (record && record->kind == FhShortcut::KeyAction) {
        // Without a recorded key press the editor was only opened and left, and the binding stays
        // as it is.
        if (m_singleKeyEdit && m_singleKeyEdit->keyPressed()) {
            const int key = m_singleKeyEdit->key();
            FhShortcut *other = nullptr;
            // Backspace or Delete counts as a key press but leaves the field empty; a single-key
            // action is not unbound this way.
            if (m_singleKeyEdit->text().isEmpty()) {
                warn(tr("This shortcut cannot be empty."));
            } else if (m_shortcuts->isKeyTaken(key, record, &other)) {
                warn(conflictText(QT_TR_NOOP("This shortcut is already taken by another action (%1/%2)."),
                                  other->category, other->title));
            } else {
                item->setText(QString(QChar(char16_t(key))));
                m_shortcuts->setKey(id, key);
            }
        }
    } else if (record) {
        if (m_sequenceEdit) {
            const QKeySequence sequence = m_sequenceEdit->keySequence();
            FhShortcut *other = nullptr;
            // Neither key is ever bound: recording one of them removes the shortcut.
            if (sequence == QKeySequence(Qt::Key_Backspace) || sequence == QKeySequence(Qt::Key_Delete)) {
                // Only the bare key gets here: Ctrl+Delete is a different sequence and goes on to
                // the clash check.
                removeKeySequence(item, id);
            } else if (m_shortcuts->isSequenceTaken(sequence, record, &other)) {
                warn(conflictText(QT_TR_NOOP("This shortcut is already taken by another action (%1/%2)."),
                                  other->category, other->title));
            } else {
                // The same notation as keyTextOf, so the cell reads the same after the next
                // rebuild.
                item->setText(sequence.toString(QKeySequence::NativeText));
                m_shortcuts->setSequence(id, sequence);
            }
        }
    }
    // Removing the editor deletes it; let its own signal handling finish first.
    if (QWidget *editor = m_shortcutsTable->cellWidget(row, column)) {
        m_shortcutsTable->removeCellWidget(row, column);
        Q_UNUSED(editor);
    }
}

// An editor does not outlive its cell being the current one. The previous indexes are -1 when no
// cell was current before.
void ShortcutsSettingsWidget::currentShortcutCellChanged(int, int, int prevRow, int prevCol)
{
    if (prevRow >= 0 && prevCol >= 0 && m_shortcutsTable->cellWidget(prevRow, prevCol))
        m_shortcutsTable->removeCellWidget(prevRow, prevCol);
}

// An empty sequence stands for no shortcut. Both callers come here for sequence actions only, and
// the cell is blanked directly, without a rebuild.
void ShortcutsSettingsWidget::removeKeySequence(QTableWidgetItem *tableItem, const QString &id)
{
    if (tableItem)
        tableItem->setText(QString());
    if (m_shortcuts)
        m_shortcuts->setSequence(id, QKeySequence());
}

// The default may be in use elsewhere by now. If one action moved from Ctrl+S to Ctrl+T and
// another then took Ctrl+S, restoring the first is refused with a warning that names the second,
// and nothing changes.
void ShortcutsSettingsWidget::resetShortcut(const QString &id)
{
    const FhShortcut *record = m_shortcuts ? m_shortcuts->entry(id) : nullptr;
    if (!record)
        return;
    FhShortcut *other = nullptr;
    const bool taken = record->kind == FhShortcut::KeyAction
                           ? m_shortcuts->isKeyTaken(record->defaultKey, record, &other)
                           : m_shortcuts->isSequenceTaken(record->defaultSequence, record, &other);
    if (taken && other) {
        warn(conflictText(QT_TR_NOOP("The default shortcut is already taken by another action (%1/%2)."),
                          other->category, other->title));
        return;
    }
    m_shortcuts->restoreDefault(id);
    updateShortcutsTable();
}

void ShortcutsSettingsWidget::resetShortcuts()
{
    if (!m_shortcuts)
        return;
    // No clash check as in resetShortcut: the defaults are restored together, not one against the
    // others' present bindings.
    m_shortcuts->restoreAllDefaults();
    updateShortcutsTable();
}

void ShortcutsSettingsWidget::showShortcutsContextMenu(const QPoint &pos)
{
    QTableWidgetItem *item = m_shortcutsTable->itemAt(pos);
    if (!item || !m_shortcuts)
        return;
    const QString id = item->data(idRole).toString();
    const FhShortcut *record = m_shortcuts->entry(id);
    if (!record)
        return;
    // The click may have hit the description, but a removal has to blank the shortcut cell of that
    // row.
    QTableWidgetItem *keyItem = m_shortcutsTable->item(item->row(), 1);
    QMenu menu(this);
    QAction *remove = nullptr;
    if (record->kind == FhShortcut::SequenceAction && !record->sequence.isEmpty())
        remove = menu.addAction(tr("Remove Shortcut"));
    QAction *restore = menu.addAction(tr("Restore Default"));
    QPoint at = m_shortcutsTable->mapToGlobal(pos);
    // The position is relative to the viewport, which begins below the header, while mapToGlobal
    // counts from the table's top edge. With a header 25 pixels high, a click at y 40 lies 65
    // pixels down the table.
    at.ry() += m_shortcutsTable->horizontalHeader()->height();
    QAction *chosen = menu.exec(at);
    // Must come before the comparisons: a dismissed menu gives null, and so does "remove" when
    // that entry was not offered, so the two would match.
    if (!chosen)
        return;
    if (chosen == restore)
        resetShortcut(id);
    else if (chosen == remove)
        removeKeySequence(keyItem, id);
}

void ShortcutsSettingsWidget::saveShortcuts()
{
    if (!m_shortcuts)
        return;
    FhFileDialogRequest request;
    request.kind = FhFileDialogRequest::SaveFile;
    request.parent = this;
    request.caption = tr("Save INI File");
    request.startPath = documentsFolder() + QStringLiteral("/shortcuts.ini");
    request.filter = tr(iniFilter);
    request.nativeDialog = nativeFileDialogs();
    const QString fileName = askFileName(request);
    if (fileName.isEmpty())
        return;
    // The registry's overrides as they are now, not the stored ones: the
    // settings change only when the dialog is closed with OK.
    QSettings file(fileName, QSettings::IniFormat);
    // Drops whatever an existing file held, so that the export contains the shortcuts alone.
    file.clear();
    file.setValue(QLatin1String(fileKey), m_shortcuts->overrides());
    // QSettings may put off writing; forcing it here lets the status below tell whether the file
    // was really written.
    file.sync();
    if (file.status() != QSettings::NoError)
        warn(tr("The shortcuts could not be written to '%1'.").arg(QDir::toNativeSeparators(fileName)));
}

void ShortcutsSettingsWidget::loadShortcuts()
{
    if (!m_shortcuts)
        return;
    FhFileDialogRequest request;
    request.kind = FhFileDialogRequest::OpenFile;
    request.parent = this;
    request.caption = tr("Load INI File");
    request.startPath = documentsFolder();
    request.filter = tr(iniFilter);
    request.nativeDialog = nativeFileDialogs();
    const QString fileName = askFileName(request);
    if (fileName.isEmpty())
        return;
    QSettings file(fileName, QSettings::IniFormat);
    if (file.status() != QSettings::NoError || !file.contains(QLatin1String(fileKey))) {
        // Taking a foreign file as "no overrides" would reset every shortcut.
        warn(tr("The file '%1' holds no shortcuts; nothing was changed.").arg(QDir::toNativeSeparators(fileName)));
        return;
    }
    // The imported map replaces the present overrides as a whole, and the rows are then rebuilt to
    // show the result.
    m_shortcuts->replaceOverrides(file.value(QLatin1String(fileKey)).toMap());
    updateShortcutsTable();
}
