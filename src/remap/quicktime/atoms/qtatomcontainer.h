#pragma once
// QTAtomContainer: a classic container atom; owns its children, which follow
// its 8-byte header. The root of a movie's tree is one of type 0 over the
// whole file.

#include "qtatomdata.h"

#include <QList>

class QTAtomContainer : public QTAtomData
{
public:
    explicit QTAtomContainer(quint32 type = 0, int freshSize = 0);
    ~QTAtomContainer() override;

    void parse(int offset) override;
    QByteArray toByteArray() override;

    // This container when its type matches, else the first match of a
    // pre-order walk over the children (into classic containers when
    // recursive); null when none.
    QTAtomData *find(quint32 type, bool recursive);
    // Appends an atom this container then owns.
    void appendChild(QTAtomData *child);
    // Detaches a child; the caller owns it then.
    void removeChild(QTAtomData *child);

    QList<QTAtomData *> children;

    // True when the damage lies in the sizes of this container's own
    // children rather than further down.
    bool damageInOwnWalk() const { return m_damageInOwnWalk; }
    // The type of the child whose size was refused.
    quint32 damagedType() const { return m_damagedType; }

private:
    enum class Expansion { Failed, PassedOver, Expanded };
    Expansion expandCompressedHeader(const QByteArray &bytes, bool cut, bool &expanded);

    bool m_damageInOwnWalk = false;
    quint32 m_damagedType = 0;
};
