#pragma once
// FhConnectionBudget: the one count of the connections that every listening
// socket of the process holds (HTTP, HTTPS, WebSocket and any later one),
// against one cap that leaves descriptors for the program's own files,
// threads and event loops. FhListenerWatch (fhlistenerwatch.h) holds each
// listener to it.

#include <QByteArray>
#include <QtGlobal>

#include <memory>

namespace FhConnectionBudget {

// One listener's part of the count. Each open account keeps a reserved
// share of the cap that the others cannot take, so a flood on one listener
// (WebSocket clients, slow heads) leaves the others their share.
class Account;
using AccountPtr = std::shared_ptr<Account>;
// A listener opens its account once; it closes when the last holder (the
// listener, a connection that outlives it) lets it go.
AccountPtr openAccount();
// The share each open account keeps for itself: a half of the cap split
// among the accounts, at least one connection.
int reservedShare();
// Connections the account holds now.
int heldBy(const AccountPtr &account);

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
// One peer address holds at most this many connections of one listener,
// whatever is left of the cap. Counted by listener: with the local-only
// server every client is this machine, so the user's own browser is one
// peer, and its live-reload sockets must not take the places its pages
// need on the web listeners.
inline constexpr int maxPerPeer = 1024;
// The peer address of a connected socket as the budget counts it; empty
// when the system does not tell (such a connection is counted by no peer).
QByteArray peerOf(qintptr descriptor);
// Takes one connection for the account and the peer: within the account's
// reserved share, or of what the others' unused shares leave, and within
// the peer's most; false (and nothing taken) else.
bool take(const AccountPtr &account, const QByteArray &peer);
// Gives one back.
void release(const AccountPtr &account, const QByteArray &peer);
// Connections the peer holds now, of every listener together.
int heldByPeer(const QByteArray &peer);
// Within a tenth of the cap: a peer that has not finished its head or
// handshake by then gives its place up sooner (crowdedHeadMs).
bool crowded();
inline constexpr int crowdedHeadMs = 2000;
// Descriptors the process may still open: 0 when not one is, -1 when that
// is not known.
qint64 freeDescriptors();

} // namespace FhConnectionBudget
