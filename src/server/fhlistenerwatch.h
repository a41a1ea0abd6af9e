#pragma once
// FhListenerWatch: the accepting of each listener and what it does at the
// edge of the connection budget (fhconnectionbudget.h): refuses a connection
// beyond it (with a 503 where the client can read one), and, when the kernel
// has no descriptor left for an accept or too few are left for a connection
// (the listener then stops), resumes by itself once descriptors are free;
// one log line when it stops or refuses, one when it takes again.

#include "fhconnectionbudget.h"

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <functional>

class QTcpServer;

class FhListenerWatch : public QObject
{
public:
    // take gets each accepted descriptor (the listener's connection rule
    // then calls admit); log gets the lines.
    FhListenerWatch(QTcpServer *listener, std::function<void(qintptr)> take,
                    std::function<void(const QString &)> log, QObject *parent = nullptr);

    // The listener listens now: the watch accepts its connections from here
    // on. The base's own accepting reports a failed accept only while its
    // socket has never failed before (its first error stays for good), so a
    // listener that had taken clients would meet a shortage without a word
    // and retry it without end.
    void listening();
    // The listener is about to close.
    void closing();
    // The owner's own hold (a thread cap of its own), apart from a shortage.
    void hold();
    void release();

    // The one rule of every listener for a connection it accepted: taken
    // into the budget (true), or refused beyond it, or refused when fewer
    // than resumeMargin descriptors are free, which stops the listener
    // (outOfDescriptors) until they are. plain: the client can read a 503.
    // peer: set to the address the budget counts it under, which its
    // release must give back.
    bool admit(qintptr descriptor, bool plain, QByteArray *peer);
    // Closes a connection beyond the budget (or, overBudget false, one
    // there are no descriptors for); a plain one is told 503 first.
    void refuse(qintptr descriptor, bool plain, bool overBudget = true);
    // A connection was taken into the budget: ends a refusal spell.
    void accepted();
    bool isPaused() const { return m_paused; }
    // This listener's account of the budget, which its connections give
    // back to (they may outlive the listener: they hold it too).
    const FhConnectionBudget::AccountPtr &account() const { return m_account; }
    // No descriptor is free for what a connection needs: the listener
    // stops (said once) and looks again every retryMs.
    void outOfDescriptors();

    // Connections the kernel queues for the listener until it accepts them.
    // A browser opens a burst at once, and a server busy for a turn (threads
    // at their cap, a flood's handshakes) meets many: one that finds the
    // queue full is dropped and tries again only after a second.
    static constexpr int listenBacklog = 1024;
    // How often a stopped listener looks for free descriptors.
    static constexpr int retryMs = 200;
    // Free descriptors it wants before it accepts again.
    static constexpr int resumeMargin = 32;

private:
    void acceptReady();
    void retry();
    void updateReadiness();

    QTcpServer *m_listener;
    FhConnectionBudget::AccountPtr m_account = FhConnectionBudget::openAccount();
    std::function<void(qintptr)> m_take;
    std::function<void(const QString &)> m_log;
    QPointer<QSocketNotifier> m_ready;
    QTimer m_retry;
    bool m_held = false;
    bool m_paused = false;
    bool m_refusing = false;
};
