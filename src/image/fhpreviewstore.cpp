#include "fhpreviewstore.h"

#include <QDir>
#include <QTemporaryFile>
#include <algorithm>
#include <vector>

FhPreviewStore &FhPreviewStore::instance()
{
    // Never destroyed: images freed at exit still remove their entries.
    static FhPreviewStore *store = new FhPreviewStore;
    return *store;
}

FhPreviewStore::~FhPreviewStore() = default;

void FhPreviewStore::setBudget(qint64 bytes)
{
    QMutexLocker locker(&m_mutex);
    m_budget = std::max<qint64>(bytes, 0);
    spill();
}

qint64 FhPreviewStore::budget() const
{
    QMutexLocker locker(&m_mutex);
    return m_budget;
}

quint64 FhPreviewStore::put(const QByteArray &bytes)
{
    QMutexLocker locker(&m_mutex);
    const quint64 key = m_next++;
    Entry &entry = m_entries[key];
    entry.bytes = bytes;
    entry.size = bytes.size();
    entry.used = ++m_clock;
    m_held += entry.size;
    spill();
    return key;
}

QByteArray FhPreviewStore::get(quint64 key)
{
    QMutexLocker locker(&m_mutex);
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return QByteArray();
    it->used = ++m_clock;
    if (!it->bytes.isEmpty() || it->size == 0)
        return it->bytes;
    // Read back, not kept: what is shown now is drawn from it and held there.
    QByteArray bytes;
    if (m_file && m_file->seek(it->offset))
        bytes = m_file->read(it->size);
    return bytes.size() == it->size ? bytes : QByteArray();
}

void FhPreviewStore::remove(quint64 key)
{
    QMutexLocker locker(&m_mutex);
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return;
    if (it->bytes.isEmpty() && it->size > 0)
        --m_spilled;
    m_held -= it->bytes.size();
    m_entries.erase(it);
}

qint64 FhPreviewStore::heldBytes() const
{
    QMutexLocker locker(&m_mutex);
    return m_held;
}

int FhPreviewStore::spilledCount() const
{
    QMutexLocker locker(&m_mutex);
    return m_spilled;
}

void FhPreviewStore::spill()
{
    if (m_held <= m_budget)
        return;
    if (!m_file) {
        m_file = std::make_unique<QTemporaryFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("halvora-previews-XXXXXX")));
        if (!m_file->open()) {
            // Without a file they stay in memory.
            m_file.reset();
            return;
        }
        // Unlinked while open: nothing of it stays behind the process.
        m_file->setAutoRemove(false);
        QFile::remove(m_file->fileName());
    }
    // Down to three quarters of the budget at once, the ones used longest ago.
    std::vector<std::pair<quint64, quint64>> held; // used, key
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        if (!it->bytes.isEmpty())
            held.emplace_back(it->used, it.key());
    std::sort(held.begin(), held.end());
    const qint64 target = m_budget - m_budget / 4;
    for (const auto &[used, key] : held) {
        if (m_held <= target)
            break;
        Entry &entry = m_entries[key];
        if (!m_file->seek(m_fileEnd) || m_file->write(entry.bytes) != entry.size)
            return;
        entry.offset = m_fileEnd;
        m_fileEnd += entry.size;
        m_held -= entry.size;
        entry.bytes = QByteArray();
        ++m_spilled;
    }
}
