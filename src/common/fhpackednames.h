#pragma once
// FhPackedNames: a set of names (file paths) kept as UTF-8 in one buffer,
// each added once and known by its number. An export of many nodes names
// hundreds of thousands of files; a QString of its own per name, and a hash
// node per name, cost several times the name itself.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

class FhPackedNames
{
public:
    // The number of name; a new number when it was not there.
    qint32 add(const QString &name);
    // The number of name, else -1.
    qint32 find(const QString &name) const;
    QString name(qint32 number) const;
    qint32 size() const { return qint32(m_names.size()); }
    void clear();
    // The bytes the names and their index take (beside the spare room
    // of growing buffers).
    qsizetype heldBytes() const;

private:
    struct Name
    {
        quint32 start = 0;
        quint32 size = 0;
    };
    QByteArrayView bytes(const Name &name) const
    {
        return QByteArrayView(m_bytes.constData() + name.start, name.size);
    }
    qint32 find(QByteArrayView utf8, size_t hash) const;

    QByteArray m_bytes;
    std::vector<Name> m_names;
    // Open addressing over m_names (number + 1; 0 is free), a power of two
    // at least twice their number.
    std::vector<quint32> m_slots;
};
