#include "fhfileregistry.h"

#include <QMutexLocker>
#include <QSet>

#include <algorithm>

FhFileRegistry::FhFileRegistry() = default;
FhFileRegistry::~FhFileRegistry() = default;

void FhFileRegistry::addFile(const QString &file, const QString &category)
{
    QMutexLocker lock(&m_mutex);
    const qint32 number = m_names.add(file);
    m_allFiles.push_back(number);
    m_byCategory[category].push_back(number);
}

qint32 FhFileRegistry::nameNumber(const QString &file)
{
    QMutexLocker lock(&m_mutex);
    return m_names.add(file);
}

void FhFileRegistry::addFiles(const QStringList &files, const QString &category)
{
    // One lock per file, so that a long list does not stall the tiler's threads.
    for (const QString &file : files)
        addFile(file, category);
}

void FhFileRegistry::clear()
{
    QMutexLocker lock(&m_mutex);
    m_names.clear();
    m_allFiles = {};
    m_byCategory.clear();
}

QStringList FhFileRegistry::categories() const
{
    return m_byCategory.keys();
}

QStringList FhFileRegistry::names(const std::vector<qint32> &numbers) const
{
    QStringList list;
    list.reserve(qsizetype(numbers.size()));
    for (const qint32 number : numbers)
        list.append(m_names.name(number));
    return list;
}

QStringList FhFileRegistry::files(const QString &category)
{
    return names(m_byCategory[category]);
}

QStringList FhFileRegistry::allFiles() const
{
    return names(m_allFiles);
}

namespace {

// A name is one number, so a repeated name is a repeated number.
int removeRepeated(std::vector<qint32> &numbers)
{
    QSet<qint32> seen;
    const auto kept = std::remove_if(numbers.begin(), numbers.end(), [&seen](qint32 n) {
        if (seen.contains(n))
            return true;
        seen.insert(n);
        return false;
    });
    const int removed = int(numbers.end() - kept);
    numbers.erase(kept, numbers.end());
    return removed;
}

} // namespace

int FhFileRegistry::removeDuplicates(const QString &category)
{
    if (category == allCategory)
        return removeRepeated(m_allFiles);
    return removeRepeated(m_byCategory[category]);
}

void FhFileRegistry::merge(const FhFileRegistry &other)
{
    if (&other == this)
        return;
    clear();
    for (auto it = other.m_byCategory.constBegin(); it != other.m_byCategory.constEnd(); ++it) {
        for (const qint32 number : it.value())
            addFile(other.m_names.name(number), it.key());
    }
}

qsizetype FhFileRegistry::heldBytes() const
{
    qsizetype bytes = m_names.heldBytes() + qsizetype(m_allFiles.size() * sizeof(qint32));
    for (const std::vector<qint32> &numbers : m_byCategory)
        bytes += qsizetype(numbers.size() * sizeof(qint32));
    return bytes;
}
