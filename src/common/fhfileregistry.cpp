#include "fhfileregistry.h"

#include <QMutexLocker>

FhFileRegistry::FhFileRegistry() = default;
FhFileRegistry::~FhFileRegistry() = default;

void FhFileRegistry::addFile(const QString &file, const QString &category)
{
    QMutexLocker lock(&m_mutex);
    m_allFiles.append(file);
    m_byCategory[category].append(file);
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
    m_allFiles.clear();
    m_byCategory.clear();
}

QStringList FhFileRegistry::categories() const
{
    return m_byCategory.keys();
}

QStringList FhFileRegistry::files(const QString &category)
{
    return m_byCategory[category];
}

QStringList FhFileRegistry::allFiles() const
{
    return m_allFiles;
}

int FhFileRegistry::removeDuplicates(const QString &category)
{
    if (category == allCategory)
        return int(m_allFiles.removeDuplicates());
    return int(m_byCategory[category].removeDuplicates());
}

void FhFileRegistry::merge(const FhFileRegistry &other)
{
    if (&other == this)
        return;
    clear();
    for (auto it = other.m_byCategory.constBegin(); it != other.m_byCategory.constEnd(); ++it) {
        for (const QString &file : it.value())
            addFile(file, it.key());
    }
}
