#include "xfmremapthread.h"

#include "xfmremapcontext.h"

XfmRemapThread::XfmRemapThread(XfmRemapContext *context, QObject *parent)
    : QThread(parent), m_context(context)
{
    m_context->ref();
}

XfmRemapThread::~XfmRemapThread() = default;

void XfmRemapThread::run()
{
    m_context->processBlocks();
    // The run that started the workers keeps its own reference, so this is
    // the last one only for a context nobody else holds.
    if (m_context->deref())
        delete m_context;
    m_context = nullptr;
    m_running.store(false, std::memory_order_release);
}
