#pragma once
// The program's parallel loops, in place of QtConcurrent and Qt's global
// thread pool: the caller works on its own loop beside the pool's threads,
// and waits only for threads that took part, so a loop ends with its work
// done however many threads the system gave (Qt's pool hands work to a
// thread it could not start and then waits for it for ever). The pool's
// threads are started as they are first needed, through FhThreadStart.

#include <QFuture>
#include <QList>
#include <QPromise>

#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

namespace FhParallel {

// Runs body(0) … body(count - 1), each once, on up to threads threads (the
// caller's among them; 0: as many as the machine's usable cores), and
// returns once every call has returned. What the first call to throw threw
// is thrown again here, once all have ended; the calls not yet begun then
// are not made.
void forEach(qsizetype count, const std::function<void(qsizetype)> &body, int threads = 0);

// As forEach, with the calling thread calling poll() before each call it
// makes itself and every 10 ms while it waits for the others (progress,
// a cancel, the caller's events).
void forEachPolled(qsizetype count, const std::function<void(qsizetype)> &body, const std::function<void()> &poll,
                   int threads = 0);

// body(item) for every item of a container with operator[] (QList,
// std::vector), in place.
template <class Container, class Body>
void map(Container &items, Body body, int threads = 0)
{
    forEach(
        qsizetype(std::size(items)), [&](qsizetype i) { body(items[i]); }, threads);
}

// The results of body(item) for every item, in order.
template <class Result, class Container, class Body>
QList<Result> mapped(const Container &items, Body body, int threads = 0)
{
    QList<Result> results(qsizetype(std::size(items)));
    forEach(
        qsizetype(std::size(items)), [&](qsizetype i) { results[i] = body(items[i]); }, threads);
    return results;
}

// Runs work later on one of the pool's threads; here and now when the pool
// has none to give.
void runLater(std::function<void()> work);

// Runs work later as runLater does; the future has its result, or what it
// threw.
template <class Work>
auto run(Work work) -> QFuture<std::invoke_result_t<Work>>
{
    using Result = std::invoke_result_t<Work>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    runLater([promise, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<Result>)
                work();
            else
                promise->addResult(work());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

// The pool's threads started so far; for tests.
int startedThreads();

} // namespace FhParallel
