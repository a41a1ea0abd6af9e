#pragma once
// The progress sinks shown in widgets are written from any thread (the
// remap's and the tiler's workers name the level they save), but a widget
// may only be touched on the thread it lives on: whatever such a sink shows
// goes through here.

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <utility>

namespace FhProgressGui {

// Whether the caller runs on the thread of the sink, which is its widgets'.
inline bool onSinkThread(const QObject *sink)
{
    return QThread::currentThread() == sink->thread();
}

// Runs `show` at once on the sink's thread, else queued to it (dropped when
// the sink is gone by then).
template <typename Show>
void show(QObject *sink, Show &&what)
{
    if (onSinkThread(sink))
        what();
    else
        QMetaObject::invokeMethod(sink, std::forward<Show>(what), Qt::QueuedConnection);
}

} // namespace FhProgressGui
