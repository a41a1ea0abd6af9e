#pragma once
// The transfer time-out of the map tiles and the address search: a request
// in which no byte moves for so long is given up, so a server that never
// answers or a half-open connection cannot hold a window. The web services
// (cloud, Street View and their sign-ins) keep their limits in the service
// client (fhserviceclient.h).

#include <QNetworkRequest>

#include <atomic>

namespace FhNetworkTimeout {

inline constexpr int defaultMs = 60000;

inline std::atomic<int> &currentMs()
{
    static std::atomic<int> ms{defaultMs};
    return ms;
}

inline int transferTimeoutMs()
{
    return currentMs().load(std::memory_order_relaxed);
}

// Tests shorten the wait; the program keeps the default.
inline void setTransferTimeoutMs(int ms)
{
    currentMs().store(ms, std::memory_order_relaxed);
}

inline QNetworkRequest &apply(QNetworkRequest &request)
{
    request.setTransferTimeout(transferTimeoutMs());
    return request;
}

inline QNetworkRequest request(const QUrl &url)
{
    QNetworkRequest request(url);
    return apply(request);
}

} // namespace FhNetworkTimeout
