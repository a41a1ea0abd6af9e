#include "fhhttphandlerlist.h"

#include "fhhttpserverhandler.h"

// The last server holding the chain is gone: a handler released while in it
// has nobody else left to free it.
FhHttpHandlerList::~FhHttpHandlerList()
{
    for (FhHttpServerHandler *handler : std::as_const(list))
        handler->leaveChain();
}
