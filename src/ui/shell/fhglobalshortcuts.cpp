#include "fhglobalshortcuts.h"

#include "fhsettings.h"

#include <QAction>

namespace {

std::unique_ptr<FhShortcut> newRecord(int kind, const QString &id, const QString &title, const QString &category,
                                      const QString &scope)
{
    auto record = std::make_unique<FhShortcut>();
    record->kind = kind;
    record->id = id;
    record->title = title;
    record->category = category;
    record->scope = scope;
    return record;
}

} // namespace

FhGlobalShortcuts::FhGlobalShortcuts(QObject *parent)
    : QObject(parent)
{
}

FhGlobalShortcuts::~FhGlobalShortcuts()
{
    m_order.clear();
    m_records.clear();
    saveSettings();
}

void FhGlobalShortcuts::loadSettings()
{
    m_overrides = FhSettings::value(FhSettingKeys::general::shortcuts);
}

void FhGlobalShortcuts::saveSettings() const
{
    FhSettings::setValue(FhSettingKeys::general::shortcuts, m_overrides);
}

void FhGlobalShortcuts::applyStored(FhShortcut *record) const
{
    const auto it = m_overrides.constFind(record->id);
    if (record->kind == FhShortcut::KeyAction) {
        record->key = it == m_overrides.constEnd() ? record->defaultKey : it->toInt();
        return;
    }
    // A stored sequence is taken as it is; other values (a text, say) go
    // through the variant's conversion, which gives an empty sequence when
    // they do not convert.
    record->sequence = it == m_overrides.constEnd() ? record->defaultSequence : it->value<QKeySequence>();
}

void FhGlobalShortcuts::reloadFromSettings()
{
    loadSettings();
    for (FhShortcut *record : m_order)
        applyStored(record);
}

void FhGlobalShortcuts::replaceOverrides(const QVariantMap &overrides)
{
    m_overrides = overrides;
    for (FhShortcut *record : m_order)
        applyStored(record);
}

FhShortcut *FhGlobalShortcuts::insert(std::unique_ptr<FhShortcut> record)
{
    FhShortcut *raw = record.get();
    applyStored(raw);
    auto &slot = m_records[raw->id];
    if (slot) // a second registration of an id replaces the first record
        m_order.erase(std::find(m_order.begin(), m_order.end(), slot.get()));
    slot = std::move(record);
    m_order.push_back(raw);
    if (!m_categories.contains(raw->category))
        m_categories.append(raw->category);
    return raw;
}

void FhGlobalShortcuts::addShortcut(const QString &id, const QKeySequence &defaultSequence, const QString &title,
                                    const QString &category, const QString &scope)
{
    auto record = newRecord(FhShortcut::SequenceAction, id, title, category, scope);
    record->defaultSequence = defaultSequence;
    insert(std::move(record));
}

void FhGlobalShortcuts::addShortcut(const QString &id, int defaultKey, const QString &title, const QString &category,
                                    const QString &scope)
{
    auto record = newRecord(FhShortcut::KeyAction, id, title, category, scope);
    record->defaultKey = defaultKey;
    insert(std::move(record));
}

FhShortcut *FhGlobalShortcuts::entry(const QString &id) const
{
    const auto it = m_records.find(id);
    return it == m_records.end() ? nullptr : it->second.get();
}

QKeySequence FhGlobalShortcuts::sequenceOf(const QString &id) const
{
    const FhShortcut *record = entry(id);
    return record ? record->sequence : QKeySequence();
}

int FhGlobalShortcuts::keyOf(const QString &id) const
{
    const FhShortcut *record = entry(id);
    return record ? record->key : 0;
}

QList<FhShortcut *> FhGlobalShortcuts::entriesOfCategory(const QString &category) const
{
    QList<FhShortcut *> found;
    for (FhShortcut *record : m_order)
        if (record->category == category)
            found.append(record);
    return found;
}

QList<FhShortcut *> FhGlobalShortcuts::entries() const
{
    return QList<FhShortcut *>(m_order.begin(), m_order.end());
}

void FhGlobalShortcuts::setSequence(const QString &id, const QKeySequence &sequence)
{
    if (FhShortcut *record = entry(id)) {
        record->sequence = sequence;
        m_overrides.insert(id, QVariant::fromValue(sequence));
    }
}

void FhGlobalShortcuts::setKey(const QString &id, int key)
{
    if (FhShortcut *record = entry(id)) {
        record->key = key;
        m_overrides.insert(id, key);
    }
}

void FhGlobalShortcuts::restoreDefault(const QString &id)
{
    FhShortcut *record = entry(id);
    if (!record)
        return;
    if (record->kind == FhShortcut::KeyAction)
        record->key = record->defaultKey;
    else
        record->sequence = record->defaultSequence;
    m_overrides.remove(id);
}

void FhGlobalShortcuts::restoreAllDefaults()
{
    for (FhShortcut *record : m_order)
        restoreDefault(record->id);
}

FhShortcut *FhGlobalShortcuts::findConflict(const QString &keyText, const FhShortcut *record) const
{
    for (const auto &[id, other] : m_records) {
        if (other.get() == record || !record || other->scope != record->scope)
            continue;
        if (other->keyText() == keyText)
            return other.get();
    }
    return nullptr;
}

bool FhGlobalShortcuts::isSequenceTaken(const QKeySequence &sequence, const FhShortcut *record,
                                        FhShortcut **other) const
{
    if (sequence.isEmpty())
        return false;
    return isTextTaken(sequence.toString(QKeySequence::PortableText), record, other);
}

bool FhGlobalShortcuts::isKeyTaken(int key, const FhShortcut *record, FhShortcut **other) const
{
    return isTextTaken(QString(QChar(char16_t(key))), record, other);
}

bool FhGlobalShortcuts::isTextTaken(const QString &keyText, const FhShortcut *record, FhShortcut **other) const
{
    FhShortcut *found = findConflict(keyText, record);
    if (other)
        *other = found;
    return found != nullptr;
}

void fhYieldTakenKeys(QAction *fixed, const QList<QKeySequence> &wanted, const QList<QAction *> &all)
{
    if (!fixed)
        return;
    QList<QKeySequence> free;
    for (const QKeySequence &key : wanted) {
        if (key.isEmpty() || free.contains(key))
            continue;
        const bool taken = std::any_of(all.cbegin(), all.cend(), [&](const QAction *other) {
            return other && other != fixed && other->shortcuts().contains(key);
        });
        if (!taken)
            free.append(key);
    }
    fixed->setShortcuts(free);
}

QList<QKeySequence> fhRedoKeys()
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence &key : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!keys.contains(key))
            keys.append(key);
    return keys;
}

QList<QKeySequence> fhSharedKeys(const QList<QAction *> &actions)
{
    QList<QKeySequence> seen;
    QList<QKeySequence> shared;
    for (const QAction *action : actions) {
        if (!action)
            continue;
        QList<QKeySequence> own = action->shortcuts();
        own.removeAll(QKeySequence());
        for (const QKeySequence &key : std::as_const(own)) {
            if (seen.contains(key)) {
                if (!shared.contains(key))
                    shared.append(key);
            } else {
                seen.append(key);
            }
        }
    }
    return shared;
}
