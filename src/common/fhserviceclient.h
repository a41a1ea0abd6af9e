#pragma once
// FhServiceClient: the one road by which a request to a web service (the
// cloud and its sign-in, Street View, its sign-in and the places look-up)
// leaves the program. The rules every request obeys live here once: which
// redirects are followed (same origin only, never with credentials, never
// with another method), the deadline of the whole answer and the stall
// rule, the renewal of an expired credential, the wait a busy service asks
// for, what a TLS failure means, whether the answer is whole (as long as
// it declared) and the one the request asked for, and that the network
// layer never sends a request a second time on its own. A caller describes
// its request as one value and reads one outcome; it never sees the network
// manager. GUI thread only.

#include "fhprogress.h"
#include "fhservicefailure.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QFile;
class QNetworkAccessManager;
class QTimer;

struct FhServiceRequest {
    enum class Method { Get, Post, Put, Delete };
    // What a successful answer must be; anything else fails the request.
    enum class Expect { Any, Nothing, Json, JsonObject, JsonArray, Image };

    Method method = Method::Get;
    QUrl url;
    QByteArray contentType;
    QByteArray body;
    // Sent from this file instead of body, opened again at each sending.
    QString bodyFile;
    // The name a refused size names ("index.html"); the file's own else.
    QString fileName;
    QList<QPair<QByteArray, QByteArray>> headers;
    // The Authorization value, read at each sending (a renewal changes it);
    // empty: no credential goes with the request.
    std::function<QByteArray()> authorization;
    // The body or the address itself holds a password, secret, key, code or token.
    bool carriesSecret = false;
    // A 401 renews the credential once and sends the request again.
    bool renewable = false;
    Expect expect = Expect::Any;
    // Members a JSON object answer must have.
    QStringList fields;
    // The body is read by the caller as it comes (readyRead), not kept.
    bool streamed = false;
    // A download the program asks for: the most bytes it may bring, which
    // the answer's deadline allows for (up to the settings' cap). 0: an
    // ordinary answer, whose deadline no length the server declares stretches.
    qint64 downloadBytes = 0;
    // The subject of its sentences when not the client's ("The sign-in service").
    QString service;
};

// The limits of every request. Tests make them short; the program keeps
// the defaults.
struct FhServiceClientSettings {
    int answerMs = 60000;                      // the whole answer of an ordinary request
    int stallMs = 30000;                       // no byte moved for so long ends a transfer
    qint64 slowestBytesPerSecond = 64 * 1024;  // what a transfer's deadline allows for
    qint64 downloadCapMs = 3600 * 1000;        // the most time a download's size adds to its deadline
    int retryAfterLimitSeconds = 120;          // a longer wait is not waited for
    int retryAfterMsPerSecond = 1000;          // how long one asked second lasts
    int maxWaits = 3;                          // waits asked for by one request
    int maxRedirects = 5;

    static FhServiceClientSettings current();
    static void setCurrent(const FhServiceClientSettings &settings);
};

// The outcome of one request, with every sending, redirect, renewal and
// wait behind it. Finishes once; the caller deletes it (deleteLater) then.
class FhServiceReply : public QObject
{
    Q_OBJECT
public:
    ~FhServiceReply() override;

    bool ok() const { return m_code == QNetworkReply::NoError; }
    // The network layer's code, or the client's own for what it refused:
    // TimeoutError, InsecureRedirectError, SslHandshakeFailedError,
    // ProtocolFailure (an answer that is not the one asked for),
    // OperationCanceledError (the caller's abort).
    QNetworkReply::NetworkError error() const { return m_code; }
    int httpStatus() const { return m_status; }
    QByteArray body() const { return m_body; }
    QUrl url() const { return m_request.url; }
    QByteArray rawHeader(const QByteArray &name) const;
    QList<QPair<QByteArray, QByteArray>> rawHeaderPairs() const { return m_headers; }
    // Why it failed, safe to show: the text and what goes under details.
    FhServiceFailure failure() const { return m_failure; }
    // The network layer's words (or the client's reason for what it
    // refused), safe to show; for details only.
    QString networkWords() const { return m_words; }
    // Whether sending it again may help (not after 413, a refused redirect,
    // a TLS failure or an answer of the wrong kind).
    bool mayRetry() const { return m_mayRetry; }
    bool isFinished() const { return m_finished; }
    // Streamed requests: what has come and not been read yet.
    qint64 bytesAvailable() const;
    QByteArray read(qint64 maxSize);

public slots:
    // Ends it as canceled: at once, also while it waits or renews.
    void abort();

signals:
    void finished();
    void readyRead();
    void uploadProgress(qint64 sent, qint64 total);
    void downloadProgress(qint64 received, qint64 total);
    // The service asked for a wait before the next try: what to show.
    void waiting(const QString &text);

private:
    friend class FhServiceClient;
    FhServiceReply(class FhServiceClient *client, const FhServiceRequest &request);

    void send();
    // Of the whole answer, from its sending: the ordinary time, the time
    // the body sent and the download asked for need at the slowest rate.
    qint64 deadlineMs() const;
    void replyFinished();
    void progressMoved();
    void deadlineMissed();
    void followRedirect(int status);
    bool checkAnswer();
    // What a success's declared length promised and never came.
    qint64 missingBytes() const;
    void fail(QNetworkReply::NetworkError code, const QString &text, const QString &details, bool mayRetry);
    void finishWith(QNetworkReply::NetworkError code);
    QString service() const;
    QString shownUrl(const QUrl &url) const;
    QString redact(const QString &text) const;

    QPointer<FhServiceClient> m_client;
    FhServiceRequest m_request;
    FhServiceClientSettings m_settings;
    QPointer<QNetworkReply> m_reply; // the network manager may go first
    QFile *m_file = nullptr;
    QIODevice *m_once = nullptr; // the body as the network layer reads it
    qint64 m_streamedBytes = 0; // of a streamed body, read by the caller
    QTimer *m_deadline = nullptr;
    QTimer *m_stall = nullptr;
    QTimer *m_wait = nullptr;
    FhAsyncProgressSPtr m_renewal;
    qint64 m_bodySize = 0;
    int m_redirects = 0;
    int m_waits = 0;
    bool m_renewed = false;
    bool m_timedOut = false;
    bool m_aborted = false;
    bool m_tlsFailed = false;
    QString m_tlsWords;
    bool m_finished = false;
    QNetworkReply::NetworkError m_code = QNetworkReply::NoError;
    int m_status = 0;
    QByteArray m_body;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    FhServiceFailure m_failure;
    QString m_words;
    bool m_mayRetry = true;
};

class FhServiceClient : public QObject
{
    Q_OBJECT
public:
    // service: the subject of its sentences, "The cloud service", "Street View".
    explicit FhServiceClient(const QString &service, QObject *parent = nullptr);
    ~FhServiceClient() override;

    QString service() const { return m_service; }
    // Makes every text safe to show (hides tokens, URL queries).
    void setRedact(FhServiceFailure::Redact redact) { m_redact = std::move(redact); }
    // A fresh credential for requests answered 401 (renewable ones); a null
    // handle: none can be had.
    void setRenewal(std::function<FhAsyncProgressSPtr()> renewal) { m_renewal = std::move(renewal); }
    void setUserAgent(const QByteArray &agent) { m_userAgent = agent; }

    // The caller owns the reply: it deletes it once finished.
    FhServiceReply *send(const FhServiceRequest &request);

    // "The cloud service" in the middle of a sentence: "the cloud service".
    static QString inSentence(const QString &service);
    // "12 KB" as the program writes sizes.
    static QString sizeText(qint64 bytes);

private:
    friend class FhServiceReply;
    QString m_service;
    FhServiceFailure::Redact m_redact;
    std::function<FhAsyncProgressSPtr()> m_renewal;
    QByteArray m_userAgent;
    QNetworkAccessManager *m_network = nullptr;
};
