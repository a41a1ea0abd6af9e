#include "fhconnectionbudget.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <vector>

#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/resource.h>

namespace FhConnectionBudget {

class Account
{
public:
    int held = 0;                 // under g_lock
    QHash<QByteArray, int> peers; // connections by peer, under g_lock
    ~Account();
};

namespace {
std::atomic<int> g_inUse{0};
QMutex g_lock;
std::vector<Account *> g_accounts; // open ones, under g_lock
QHash<QByteArray, int> g_peers;      // connections by peer, under g_lock
// Connections taken without an account count by peer here.
Account g_noAccount;

Account &countOf(const AccountPtr &account)
{
    return account ? *account : g_noAccount;
}

void dropPeer(QHash<QByteArray, int> &peers, const QByteArray &peer)
{
    auto held = peers.find(peer);
    if (held != peers.end() && --held.value() <= 0)
        peers.erase(held);
}

int shareFor(int cap, size_t accounts)
{
    return qMax(1, cap / (2 * int(qMax<size_t>(1, accounts))));
}
} // namespace

Account::~Account()
{
    const QMutexLocker lock(&g_lock);
    g_accounts.erase(std::remove(g_accounts.begin(), g_accounts.end(), this), g_accounts.end());
}

AccountPtr openAccount()
{
    auto account = std::make_shared<Account>();
    const QMutexLocker lock(&g_lock);
    g_accounts.push_back(account.get());
    return account;
}

int reservedShare()
{
    const int limit = cap();
    const QMutexLocker lock(&g_lock);
    return shareFor(limit, g_accounts.size());
}

int heldBy(const AccountPtr &account)
{
    const QMutexLocker lock(&g_lock);
    return account ? account->held : 0;
}

qint64 softOpenFileLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return -1;
    return qint64(limit.rlim_cur);
}

int capFor(qint64 openFileLimit)
{
    if (openFileLimit < 0)
        openFileLimit = maxOpenFileLimit;
    const qint64 reserve = qMax<qint64>(reservedDescriptors, openFileLimit / 4);
    return int(qBound(qint64(1), (openFileLimit - reserve) / descriptorsPerConnection, qint64(1) << 20));
}

int cap()
{
    return capFor(softOpenFileLimit());
}

int inUse()
{
    return g_inUse.load();
}

QByteArray peerOf(qintptr descriptor)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(int(descriptor), reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return QByteArray();
    // The address alone, not the port: one machine is one peer.
    if (address.ss_family == AF_INET) {
        const auto *in = reinterpret_cast<const sockaddr_in *>(&address);
        return QByteArray(reinterpret_cast<const char *>(&in->sin_addr), sizeof in->sin_addr);
    }
    if (address.ss_family == AF_INET6) {
        const auto *in6 = reinterpret_cast<const sockaddr_in6 *>(&address);
        return QByteArray(reinterpret_cast<const char *>(&in6->sin6_addr), sizeof in6->sin6_addr);
    }
    return QByteArray();
}

int heldByPeer(const QByteArray &peer)
{
    const QMutexLocker lock(&g_lock);
    return g_peers.value(peer);
}

bool take(const AccountPtr &account, const QByteArray &peer)
{
    const int limit = cap();
    const QMutexLocker lock(&g_lock);
    const int share = shareFor(limit, g_accounts.size());
    // What the other accounts have not used of their shares is theirs.
    int keptForOthers = 0;
    for (const Account *other : g_accounts)
        if (other != account.get())
            keptForOthers += qMax(0, share - other->held);
    const int inUseNow = g_inUse.load();
    const bool withinOwnShare = account && account->held < share;
    if (inUseNow >= limit || (!withinOwnShare && inUseNow + keptForOthers >= limit))
        return false;
    Account &own = countOf(account);
    if (!peer.isEmpty() && own.peers.value(peer) >= maxPerPeer)
        return false;
    ++g_inUse;
    if (account)
        ++account->held;
    if (!peer.isEmpty()) {
        ++g_peers[peer];
        ++own.peers[peer];
    }
    return true;
}

void release(const AccountPtr &account, const QByteArray &peer)
{
    const QMutexLocker lock(&g_lock);
    --g_inUse;
    if (account)
        --account->held;
    if (!peer.isEmpty()) {
        dropPeer(g_peers, peer);
        dropPeer(countOf(account).peers, peer);
    }
}

bool crowded()
{
    const int limit = cap();
    return inUse() >= limit - qMax(1, limit / 10);
}

qint64 freeDescriptors()
{
    const qint64 limit = softOpenFileLimit();
    if (limit < 0)
        return -1;
    // The kernel gives the count of open descriptors as the folder's size
    // (Linux 6.2 on): asked for each accepted connection, it must not cost a
    // listing of every socket the process holds. A size of 0 is an older
    // kernel's (a process with no descriptor open is not asking).
    if (const qint64 held = QFileInfo(QStringLiteral("/proc/self/fd")).size(); held > 0)
        return limit - held;
    // Every entry counts, sockets too (their links lead nowhere on disk);
    // the listing's own descriptor is one of them.
    DIR *open = ::opendir("/proc/self/fd");
    if (!open) {
        // Not even the count could open a descriptor: none is free. Taken
        // for unknown, a stopped listener would go on while there is none.
        return errno == EMFILE || errno == ENFILE ? 0 : -1;
    }
    qint64 count = 0;
    while (const dirent *entry = ::readdir(open)) {
        if (entry->d_name[0] != '.')
            ++count;
    }
    ::closedir(open);
    return limit - (count - 1);
}

} // namespace FhConnectionBudget
