#pragma once
// FhConnectionBudget: the one count of the connections that every listening
// socket of the process holds (HTTP, HTTPS, WebSocket and any later one),
// against one cap that leaves descriptors for the program's own files,
// threads and event loops. FhListenerWatch: what each listener does at the
// edge of that budget: refuses a connection beyond it (with a 503 where the
// client can read one), and, when the kernel has no descriptor left for an
// accept (the listener then stops), resumes by itself once descriptors are
// free; one log line when it stops or refuses, one when it takes again.

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QTcpServer;

namespace FhConnectionBudget {

// Descriptors a connection may hold (socket, served file, wake-up pipe).
inline constexpr int descriptorsPerConnection = 3;
// Left for the program itself at least, a quarter of the limit when more.
inline constexpr int reservedDescriptors = 256;
// The limit assumed when the process has none.
inline constexpr qint64 maxOpenFileLimit = 65536;

// The process's soft open-file limit; -1 when it has none.
qint64 softOpenFileLimit();
// The connections the process may hold under this open-file limit (-1: none).
int capFor(qint64 openFileLimit);
// The cap under the process's soft limit now.
int cap();
// Connections held now.
int inUse();
// Takes one connection of the budget: false (and nothing taken) at the cap.
bool take();
// Gives one back.
void release();
// Descriptors the process may still open; -1 when that is not known.
qint64 freeDescriptors();

} // namespace FhConnectionBudget

class FhListenerWatch : public QObject
{
public:
    // log gets the lines; mayResume (when given) says whether the listener
    // may accept again by its owner's rules (a thread cap of its own).
    FhListenerWatch(QTcpServer *listener, std::function<void(const QString &)> log,
                    std::function<bool()> mayResume = {}, QObject *parent = nullptr);

    // Closes a connection beyond the budget (or, overBudget false, one
    // there are no descriptors for); a plain one is told 503 first.
    void refuse(qintptr descriptor, bool plain, bool overBudget = true);
    // A connection was taken into the budget: ends a refusal spell.
    void accepted();
    bool isPaused() const { return m_paused; }
    // No descriptor is free for what a connection needs: the listener
    // stops (said once) and looks again every retryMs.
    void outOfDescriptors();

    // How often a stopped listener looks for free descriptors.
    static constexpr int retryMs = 200;
    // Free descriptors it wants before it accepts again.
    static constexpr int resumeMargin = 32;

private:
    void retry();

    QTcpServer *m_listener;
    std::function<void(const QString &)> m_log;
    std::function<bool()> m_mayResume;
    QTimer m_retry;
    bool m_paused = false;
    bool m_refusing = false;
};
