/*
 * Cuts the receiver's connections to itself, then those from children at all depths, since
 * findChildren searches recursively.
 */
#include "fhdisconnectchildren.h"

#include <QObject>

void disconnectChildrenFrom(QObject *receiver)
{
    QObject::disconnect(receiver, nullptr, receiver, nullptr);
    const QList<QObject *> children = receiver->findChildren<QObject *>();
    for (QObject *child : children)
        QObject::disconnect(child, nullptr, receiver, nullptr);
}
