#pragma once
// Every thread a run starts is started here. The system may refuse one (a
// limit on tasks or processes, an address space too small for its stack):
// the refusal is noted, and where the process's refusals stop its work (a
// console run) the run stops as a stopped run does and then says why. Each
// caller goes on without the thread it did not get, never ending the process
// (a std::thread's exception unwinding threads that run) or waiting for a
// thread that never ran (QThread::start tells its caller nothing).

#include <QString>
#include <QThread>

#include <system_error>
#include <thread>
#include <utility>

namespace FhThreadStart {

// "a thread could not be started (Resource temporarily unavailable): ..."
QString refusedText(int error);
// Notes a thread the system refused, with its reason (an errno value).
void refused(int error);
// Whether a refusal was noted in this process.
bool anyRefused();

// Starts thread; false when the system refused it (noted).
bool start(QThread &thread, QThread::Priority priority = QThread::InheritPriority);

// A thread running f, or an empty one (not joinable) when the system
// refused it (noted).
template <class F>
std::thread make(F &&f)
{
    try {
        return std::thread(std::forward<F>(f));
    } catch (const std::system_error &e) {
        refused(e.code().value());
    }
    return std::thread();
}

} // namespace FhThreadStart
