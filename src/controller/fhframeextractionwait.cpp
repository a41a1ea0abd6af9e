/*
 * Blocks a caller in exec() until accept() or reject() settles a frame extraction request, through
 * a process-wide handler or, with none set, a local event loop that the closed signal ends. The
 * first finish() decides and later ones are ignored, so closed is emitted at most once. A request
 * settled before exec() returns its result at once.
 */
#include "fhframeextractionwait.h"

#include <QEventLoop>

namespace {
FhFrameExtractionWait::Handler &handler()
{
    static FhFrameExtractionWait::Handler h;
    return h;
}
} // namespace

FhFrameExtractionWait::FhFrameExtractionWait(const Request &request, QObject *parent)
    : QObject(parent)
    , m_request(request)
{
}

bool FhFrameExtractionWait::exec()
{
    if (!m_finished) {
        if (handler()) {
            handler()(m_request, *this);
        } else {
            QEventLoop loop;
            connect(this, &FhFrameExtractionWait::closed, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    // A handler that returns early counts as cancelled.
    if (!m_finished)
        finish(false);
    return m_accepted;
}

void FhFrameExtractionWait::accept()
{
    finish(true);
}

void FhFrameExtractionWait::reject()
{
    finish(false);
}

void FhFrameExtractionWait::finish(bool accepted)
{
    if (m_finished)
        return;
    m_finished = true;
    m_accepted = accepted;
    emit closed(accepted ? 1 : 0);
}

void FhFrameExtractionWait::setHandler(Handler h)
{
    handler() = std::move(h);
}

bool FhFrameExtractionWait::hasHandler()
{
    return bool(handler());
}
