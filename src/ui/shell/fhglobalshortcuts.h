#pragma once
// FhGlobalShortcuts: the registry of the keyboard actions a user may re-bind.
// Each action is registered once under a fixed id with its default key, a
// translated title and category and a scope (the domain in which two actions
// may not share a key). The registry owns its records, keeps the user's
// overrides and stores them under "general/shortcuts". It holds no widgets:
// windows read the current keys when they build their actions.

#include "fhshortcut.h"

#include <QKeySequence>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <map>
#include <memory>
#include <vector>

class QAction;

class FhGlobalShortcuts : public QObject
{
    Q_OBJECT
public:
    explicit FhGlobalShortcuts(QObject *parent = nullptr);
    // Writes the overrides to "general/shortcuts".
    ~FhGlobalShortcuts() override;

    // Replaces the overrides with the stored ones; runs before registration
    // so that registering applies them.
    void loadSettings();
    void saveSettings() const;
    // loadSettings, then every record back at its stored value or default:
    // the state a fresh start would build.
    void reloadFromSettings();

    void addShortcut(const QString &id, const QKeySequence &defaultSequence, const QString &title,
                     const QString &category, const QString &scope);
    void addShortcut(const QString &id, int defaultKey, const QString &title, const QString &category,
                     const QString &scope);

    FhShortcut *entry(const QString &id) const;
    QKeySequence sequenceOf(const QString &id) const;
    int keyOf(const QString &id) const;
    QList<FhShortcut *> entriesOfCategory(const QString &category) const;
    QStringList categories() const { return m_categories; }
    // Every record in registration order.
    QList<FhShortcut *> entries() const;
    QVariantMap overrides() const { return m_overrides; }

    void setSequence(const QString &id, const QKeySequence &sequence);
    void setKey(const QString &id, int key);
    void restoreDefault(const QString &id);
    void restoreAllDefaults();
    // Takes these overrides in place of the current ones and applies them to
    // every record, in memory only (an import that the dialog's OK stores).
    void replaceOverrides(const QVariantMap &overrides);

    // Conflict tests against the other records of the record's scope; on true
    // other names the holder whose id sorts first.
    bool isSequenceTaken(const QKeySequence &sequence, const FhShortcut *record, FhShortcut **other) const;
    bool isKeyTaken(int key, const FhShortcut *record, FhShortcut **other) const;
    FhShortcut *findConflict(const QString &keyText, const FhShortcut *record) const;

private:
    FhShortcut *insert(std::unique_ptr<FhShortcut> record);
    bool isTextTaken(const QString &keyText, const FhShortcut *record, FhShortcut **other) const;
    void applyStored(FhShortcut *record) const;

    QStringList m_categories;
    std::map<QString, std::unique_ptr<FhShortcut>> m_records; // ordered by id
    std::vector<FhShortcut *> m_order;
    QVariantMap m_overrides;
};

// Qt fires neither of two actions of one window that share a key, so a
// window's built-in platform keys (Select All, Deselect, Undo, Redo) yield
// to the keys of the registry: each fixed action keeps only the sequences of
// `wanted` that no other action of `all` holds.
void fhYieldTakenKeys(QAction *fixed, const QList<QKeySequence> &wanted, const QList<QAction *> &all);
// Redo's keys: the platform's, and Ctrl+Shift+Z and Ctrl+Y on every platform.
QList<QKeySequence> fhRedoKeys();
// The sequences two or more of the actions share, for a window's check.
QList<QKeySequence> fhSharedKeys(const QList<QAction *> &actions);
