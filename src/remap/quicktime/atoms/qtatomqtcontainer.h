#pragma once
// QTAtomQTContainer: a container of the QuickTime atom-container format; owns
// its children, whose number its header announces.

#include "qtatomqt.h"

#include <QList>

class QTAtomQTContainer : public QTAtomQT
{
public:
    explicit QTAtomQTContainer(quint32 type = 0);
    ~QTAtomQTContainer() override;

    int readFrom(QuickTimeFile &file, int offset) override;
    void parse(int offset) override;
    QByteArray toByteArray() override;

    // The first match of a pre-order walk over the children (into QT
    // containers when recursive); the container's own type is not compared.
    QTAtomQT *find(quint32 type, bool recursive);
    // Appends an atom this container then owns.
    void appendChild(QTAtomQT *child);

    QList<QTAtomQT *> children;
};
