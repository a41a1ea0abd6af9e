#include "xfmremapthread.h"

#include "xfmblockcursor.h"
#include "xfmremapcontext.h"

XfmRemapThread::XfmRemapThread(XfmRemapContext *context, QObject *parent)
    : QThread(parent), m_context(context)
{
    m_context->ref();
}

XfmRemapThread::~XfmRemapThread() = default;

void XfmRemapThread::run()
{
    // What a worker throws (no memory for its caches) would end the
    // process here: the others stop, and the run that waits throws it.
    try {
        m_context->processBlocks();
    } catch (...) {
        if (const XfmBlockCursorSPtr cursor = m_context->cursor())
            cursor->cancel();
        m_error = std::current_exception();
    }
    // The run that started the workers keeps its own reference, so this is
    // the last one only for a context nobody else holds.
    if (m_context->deref())
        delete m_context;
    m_context = nullptr;
    m_running.store(false, std::memory_order_release);
}
