#pragma once
// FhHttpHandlerList: the request handlers of a server, in the order they are
// asked. A restarted server takes the list over from its predecessor, so the
// servers that share it hold it together.

#include <QList>
#include <QReadWriteLock>

class FhHttpServerHandler;

struct FhHttpHandlerList
{
    ~FhHttpHandlerList();
    mutable QReadWriteLock lock;
    QList<FhHttpServerHandler *> list;
};
