#pragma once
// The Keyboard Shortcuts page of the preferences dialog: every registered
// action by category, re-bound in place (a key-sequence editor, or a one-key
// editor for single-key actions), removed or restored, and the overrides
// exported to or imported from an INI file. Everything here changes the
// registry in memory only: the dialog's OK stores it, its Cancel re-reads the
// stored overrides, so an export or import followed by Cancel leaves the
// settings as they were.

#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include "shortcutsinglekeyedit.h"

class FhGlobalShortcuts;
class QGroupBox;
class QKeySequenceEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class ShortcutsSettingsWidget : public QWidget
{
    Q_OBJECT
public:
    ShortcutsSettingsWidget(FhGlobalShortcuts *shortcuts, QWidget *parent = nullptr);

    QTableWidget *categoryTable() const { return m_categoryTable; }
    QTableWidget *shortcutsTable() const { return m_shortcutsTable; }

private slots:
    void updateShortcutsTable();
    void resetShortcuts();
    void saveShortcuts();
    void loadShortcuts();
    void resetShortcut(const QString &id);
    void showShortcutsContextMenu(const QPoint &pos);
    void removeKeySequence(QTableWidgetItem *tableItem, const QString &id);
    void editShortcut(int row, int column);
    void shortcutEdited();
    void currentShortcutCellChanged(int row, int column, int prevRow, int prevCol);

private:
    void warn(const QString &text);
    QString conflictText(const char *source, const QString &category, const QString &title) const;

    FhGlobalShortcuts *m_shortcuts;
    QGroupBox *m_group = nullptr;
    QTableWidget *m_categoryTable = nullptr;
    QTableWidget *m_shortcutsTable = nullptr;
    QPushButton *m_restoreButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_loadButton = nullptr;
    QPointer<ShortcutSingleKeyEdit> m_singleKeyEdit;
    QPointer<QKeySequenceEdit> m_sequenceEdit;
};
