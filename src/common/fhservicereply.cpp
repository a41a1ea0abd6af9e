// One request of the service client from its first sending to its one
// outcome: the redirects, renewals, waits and deadlines behind it.

#include "fhserviceclient.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>

#include <limits>

namespace {

int defaultPort(const QUrl &url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    // Scheme, host and port must all agree; a step from http to https on the same host is already
    // another origin.
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
           && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && defaultPort(a) == defaultPort(b);
}

// Seconds of a Retry-After value: a number, or an HTTP date; -1 without one.
qint64 retryAfterSeconds(const QByteArray &value)
{
    const QByteArray text = value.trimmed();
    if (text.isEmpty())
        return -1;
    bool ok = false;
    const qint64 seconds = text.toLongLong(&ok);
    // A negative number counts as no header at all. Zero is kept and lets the request go again at
    // once.
    if (ok)
        return seconds < 0 ? -1 : seconds;
    const QDateTime when = QDateTime::fromString(QString::fromLatin1(text), Qt::RFC2822Date);
    if (!when.isValid())
        return -1;
    // A date already past gives 0, not a negative number, which callers would take for a missing
    // header.
    return std::max<qint64>(0, QDateTime::currentDateTimeUtc().secsTo(when));
}

QByteArray verb(FhServiceRequest::Method method)
{
    switch (method) {
    case FhServiceRequest::Method::Get:
        return "GET";
    case FhServiceRequest::Method::Post:
        return "POST";
    case FhServiceRequest::Method::Put:
        return "PUT";
    case FhServiceRequest::Method::Delete:
        return "DELETE";
    }
    return "GET";
}

// A body the network layer reads once and cannot rewind. Seeing a
// connection close before it has read the answer, that layer sends the
// request again on a new connection, though the service may have acted on
// it (a project added twice) and its answer may be there: it then takes a
// cut answer for a whole one. With a body it cannot read again, the request
// fails instead, and whether it is sent again stays the client's rule.
class OnceBody : public QIODevice
{
public:
    // The source is borrowed and must outlive this device: it is either the reply's file or a
    // buffer made a child of this object.
    OnceBody(QIODevice *source, QObject *parent)
        : QIODevice(parent)
        , m_source(source)
    {
        open(QIODevice::ReadOnly);
    }
    // Sequential and without reset(): together these tell the network layer that there is no way
    // back to the first byte.
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    // Adds what QIODevice itself has already buffered to what the source still holds.
    qint64 bytesAvailable() const override { return m_source->bytesAvailable() + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 read = m_source->read(data, maxSize);
        // For a sequential device 0 means "nothing yet" and -1 means the end. Passing on the
        // source's 0 at its end would leave the upload waiting for more.
        return read == 0 && m_source->atEnd() ? -1 : read;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice *m_source;
};

} // namespace

// The settings are copied here, so limits installed later do not change a request already made.
// Three single-shot timers drive it: two end a transfer, the third sends again after a wait.
FhServiceReply::FhServiceReply(FhServiceClient *client, const FhServiceRequest &request)
    : QObject(client)
    , m_client(client)
    , m_request(request)
    , m_settings(FhServiceClientSettings::current())
{
    m_deadline = new QTimer(this);
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, &FhServiceReply::deadlineMissed);
    m_stall = new QTimer(this);
    m_stall->setSingleShot(true);
    connect(m_stall, &QTimer::timeout, this, &FhServiceReply::deadlineMissed);
    m_wait = new QTimer(this);
    m_wait->setSingleShot(true);
    connect(m_wait, &QTimer::timeout, this, &FhServiceReply::send);
}

FhServiceReply::~FhServiceReply()
{
    // Disconnected first, because abort() emits finished() and would call into an object being
    // destroyed. The reply goes before the file, which it may still be reading.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply.data();
    }
    delete m_file;
}

QString FhServiceReply::service() const
{
    if (!m_request.service.isEmpty())
        return m_request.service;
    return m_client ? m_client->service() : QString();
}

QString FhServiceReply::redact(const QString &text) const
{
    return m_client && m_client->m_redact ? m_client->m_redact(text) : text;
}

QString FhServiceReply::shownUrl(const QUrl &url) const
{
    // Queries may carry keys, user parts passwords.
    return redact(url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo));
}

// Searches the headers saved by replyFinished(), so it finds nothing while the first answer is
// still under way. The first header of that name wins.
QByteArray FhServiceReply::rawHeader(const QByteArray &name) const
{
    for (const auto &pair : m_headers) {
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
            return pair.second;
    }
    return QByteArray();
}

qint64 FhServiceReply::bytesAvailable() const
{
    return m_reply ? m_reply->bytesAvailable() : 0;
}

QByteArray FhServiceReply::read(qint64 maxSize)
{
    const QByteArray data = m_reply ? m_reply->read(maxSize) : QByteArray();
    // Counted because missingBytes() has to compare everything a streamed answer delivered with
    // the length it declared.
    m_streamedBytes += data.size();
    return data;
}

// Starts one sending; redirects, renewed credentials and ended waits all come back through here.
// Everything is built afresh from m_request, so a changed URL or a new authorization takes effect.
void FhServiceReply::send()
{
    if (m_finished)
        return;
    if (!m_client) {
        fail(QNetworkReply::OperationCanceledError, QString(), QString(), false);
        return;
    }
    // deleteLater() and not delete, since this may be running inside that reply's own finished()
    // signal, as it does after a redirect.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    QNetworkRequest request(m_request.url);
    // Redirects are judged here, never followed by the network layer.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Zero switches off Qt's own transfer time-out; m_deadline and m_stall measure the time
    // instead.
    request.setTransferTimeout(0);
    if (!m_client->m_userAgent.isEmpty())
        request.setRawHeader("User-Agent", m_client->m_userAgent);
    if (!m_request.contentType.isEmpty())
        request.setRawHeader("Content-Type", m_request.contentType);
    for (const auto &header : std::as_const(m_request.headers))
        request.setRawHeader(header.first, header.second);
    // Asked anew at each sending, so a token renewed after a 401 is picked up. Set after the other
    // headers, it replaces an Authorization among them.
    if (m_request.authorization) {
        const QByteArray value = m_request.authorization();
        if (!value.isEmpty())
            request.setRawHeader("Authorization", value);
    }

    QIODevice *device = nullptr;
    // The wrapper goes before the file it reads from.
    delete m_once;
    m_once = nullptr;
    if (!m_request.bodyFile.isEmpty()) {
        delete m_file;
        // Opened again for each sending, so that the upload starts at the first byte; the wrapper
        // cannot be rewound.
        m_file = new QFile(m_request.bodyFile);
        if (!m_file->open(QIODevice::ReadOnly)) {
            fail(QNetworkReply::UnknownContentError,
                 tr("%1 could not be read.").arg(QFileInfo(m_request.bodyFile).fileName()), m_file->errorString(),
                 false);
            return;
        }
        // This size becomes the Content-Length, lengthens the deadline and is named in the text
        // for a 413.
        m_bodySize = m_file->size();
        device = m_file;
    } else {
        m_bodySize = m_request.body.size();
    }
    // Every request, also one without a body, goes once: a second sending
    // is the client's to decide.
    QBuffer *buffer = nullptr;
    if (!device) {
        buffer = new QBuffer;
        buffer->setData(m_request.body);
        buffer->open(QIODevice::ReadOnly);
        device = buffer;
    }
    m_once = new OnceBody(device, this);
    if (buffer)
        buffer->setParent(m_once);
    // Read as it goes, never copied into a buffer the layer could rewind.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    // A sequential body has no size the network layer could ask for, so the length must be stated.
    request.setHeader(QNetworkRequest::ContentLengthHeader, m_bodySize);
    m_reply = m_client->m_network->sendCustomRequest(request, verb(m_request.method), m_once);

    // These describe one sending and start over with it. m_renewed, m_redirects and m_waits are
    // left alone: they limit the whole request, and clearing them here would let it go round
    // without end.
    m_timedOut = false;
    m_streamedBytes = 0;
    m_tlsFailed = false;
    m_tlsWords.clear();
    // The whole answer has its deadline, set once here from what the
    // request sends and asks for; a transfer in which nothing moves ends
    // sooner.
    m_deadline->start(int(std::min<qint64>(INT_MAX, deadlineMs())));
    // Restarted by progressMoved() at each sign of progress, while the deadline above runs on
    // untouched.
    m_stall->start(m_settings.stallMs);

    connect(m_reply, &QNetworkReply::finished, this, &FhServiceReply::replyFinished);
    connect(m_reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        progressMoved();
        emit uploadProgress(sent, total);
    });
    // The length an answer declares moves no deadline: a server that
    // declares gigabytes and sends a byte now and then gets no more time.
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        progressMoved();
        emit downloadProgress(received, total);
    });
    // Without streaming nobody is told of partial data; replyFinished() reads the body in one
    // piece.
    if (m_request.streamed)
        connect(m_reply, &QNetworkReply::readyRead, this, &FhServiceReply::readyRead);
    connect(m_reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError> &errors) {
        // Never ignored: the handshake fails and nothing is sent.
        m_tlsFailed = true;
        QStringList words;
        for (const QSslError &error : errors)
            words << error.errorString();
        m_tlsWords = words.join(QLatin1Char('\n'));
    });
}

// The sum of a fixed time for answering, the time the upload needs at the slowest accepted rate,
// and a capped time for the download. With 10000 bytes per second, a body of 500000 bytes adds
// 50000 ms; an expected download of 2000000 bytes adds 200000 ms, or the cap if that is lower.
qint64 FhServiceReply::deadlineMs() const
{
    // At least 1, so a rate of zero cannot divide by zero.
    const qint64 rate = std::max<qint64>(1, m_settings.slowestBytesPerSecond);
    // The upper bound keeps the multiplication by 1000 below from overflowing; a negative size
    // counts as 0.
    const qint64 asked = std::clamp<qint64>(m_request.downloadBytes, 0, std::numeric_limits<qint64>::max() / 1000);
    const qint64 download = std::min(asked * 1000 / rate, std::max<qint64>(0, m_settings.downloadCapMs));
    return m_settings.answerMs + m_bodySize * 1000 / rate + download;
}

void FhServiceReply::progressMoved()
{
    // The deadline is active only during a transfer. A progress signal arriving after
    // replyFinished() stopped it must not start the stall timer again.
    if (m_deadline->isActive())
        m_stall->start(m_settings.stallMs);
}

// Serves both the deadline and the stall timer. It reports nothing itself: aborting the reply
// leads to replyFinished(), which gives the outcome.
void FhServiceReply::deadlineMissed()
{
    if (!m_reply || m_reply->isFinished())
        return;
    // Set before abort(), which emits finished() at once; replyFinished() would otherwise see a
    // plain cancel.
    m_timedOut = true;
    m_reply->abort();
}

void FhServiceReply::abort()
{
    if (m_finished)
        return;
    // Set first for the same reason: replyFinished() can run inside the abort() call below.
    m_aborted = true;
    m_wait->stop();
    if (m_reply && m_reply->isRunning()) {
        m_reply->abort();
        return;
    }
    // No transfer is running, as during a wait or a renewal, so no reply will report the end and
    // it is given here.
    finishWith(QNetworkReply::OperationCanceledError);
}

// Judges one finished transfer, and the order decides: cancel, time-out, identity, redirect,
// renewal, wait, then the failures and at last the shape of a success. Each branch either ends the
// request or arranges another sending, and returns.
void FhServiceReply::replyFinished()
{
    m_deadline->stop();
    m_stall->stop();
    QNetworkReply *reply = m_reply.data();
    if (m_file)
        m_file->close();
    m_status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_headers = reply->rawHeaderPairs();
    // Read before missingBytes(), which takes the size of m_body for an answer that is not
    // streamed.
    m_body = m_request.streamed ? QByteArray() : reply->readAll();
    QNetworkReply::NetworkError code = reply->error();
    QString words = code == QNetworkReply::NoError ? QString() : redact(reply->errorString());
    // The network layer may take the connection's end for the answer's,
    // whatever length the answer declared: the length is judged here.
    const qint64 missing = code == QNetworkReply::NoError ? missingBytes() : 0;
    if (missing > 0) {
        // From here on a short answer is treated like a connection the server closed, although Qt
        // reported no error.
        code = QNetworkReply::RemoteHostClosedError;
        words = tr("The connection closed %1 before the end the answer declared.")
                    .arg(FhServiceClient::sizeText(missing));
    }
    // A success cut short is no answer: what came of it (tokens, half an
    // image) is neither read nor shown.
    if (code != QNetworkReply::NoError && m_status >= 200 && m_status <= 299)
        m_body.clear();
    m_words = words;
    const QString service = this->service();

    // Both the user's cancel and a missed deadline come from abort() and may carry the same code,
    // so the flags tell them apart. The cancel is tested first and wins if both are set.
    if (m_aborted) {
        m_failure = FhServiceFailure::of(m_status, QNetworkReply::OperationCanceledError, QByteArray(), QByteArray(),
                                         service, words, m_client ? m_client->m_redact : FhServiceFailure::Redact());
        finishWith(QNetworkReply::OperationCanceledError);
        return;
    }
    if (m_timedOut) {
        fail(QNetworkReply::TimeoutError, tr("%1 did not answer in time.").arg(service), words, true);
        return;
    }
    if (m_tlsFailed || code == QNetworkReply::SslHandshakeFailedError) {
        QStringList details{m_tlsWords, words};
        details.removeAll(QString());
        fail(QNetworkReply::SslHandshakeFailedError,
             tr("The identity of %1 could not be verified; nothing was sent.").arg(FhServiceClient::inSentence(service)),
             details.join(QLatin1String("\n\n")), false);
        return;
    }
    // 304 is no redirect, and a 3xx without a target has nowhere to lead; both go on to the tests
    // below.
    if (m_status >= 300 && m_status <= 399 && m_status != 304
        && reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid()) {
        followRedirect(m_status);
        return;
    }
    // One renewal for each request: a second 401 after fresh credentials is reported as a failure.
    if (m_status == 401 && m_request.renewable && !m_renewed && m_client && m_client->m_renewal) {
        m_renewal = m_client->m_renewal();
        // The client may return no renewal; the 401 then falls through to the ordinary failure.
        if (m_renewal) {
            m_renewed = true;
            // Put together now, while this answer is at hand, and shown only if the renewal fails:
            // the user then reads why the service refused.
            const FhServiceFailure refused =
                FhServiceFailure::of(m_status, code, reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(),
                                     m_body, service, words, m_client->m_redact);
            const auto renewed = [this, code, refused](bool success) {
                m_renewal.reset();
                // abort() during the renewal has already ended the request.
                if (m_finished)
                    return;
                if (success && !m_aborted) {
                    send();
                    return;
                }
                if (m_aborted) {
                    finishWith(QNetworkReply::OperationCanceledError);
                    return;
                }
                m_failure = refused;
                m_mayRetry = false;
                finishWith(code);
            };
            // A renewal that is already over will not signal again, so its result is delivered
            // from the event loop, after this method has returned.
            if (m_renewal->isFinished())
                QTimer::singleShot(0, this, [renewed, ok = m_renewal->succeeded()] { renewed(ok); });
            else
                connect(m_renewal.data(), &FhAsyncProgress::finished, this, renewed);
            return;
        }
    }
    // With maxWaits at 2, a service that keeps answering 503 with "Retry-After: 5" is waited for
    // twice; its third such answer goes on to the failure below. A missing or too long wait goes
    // there at once.
    if ((m_status == 429 || m_status == 503) && m_waits < m_settings.maxWaits) {
        const qint64 seconds = retryAfterSeconds(reply->rawHeader("Retry-After"));
        if (seconds >= 0 && seconds <= m_settings.retryAfterLimitSeconds) {
            ++m_waits;
            emit waiting(tr("%1 is busy; trying again in %2 s.").arg(service).arg(seconds));
            m_wait->start(int(std::min<qint64>(INT_MAX, seconds * m_settings.retryAfterMsPerSecond)));
            return;
        }
    }
    if (m_status == 413) {
        const QString name =
            !m_request.fileName.isEmpty() ? m_request.fileName : QFileInfo(m_request.bodyFile).fileName();
        const QString text = name.isEmpty()
                                 ? tr("%1 refused the request as too large.").arg(service)
                                 : tr("%1 refused %2 (%3) as too large.")
                                       .arg(service, name, FhServiceClient::sizeText(m_bodySize));
        fail(code, text, redact(QString::fromUtf8(m_body)) + QLatin1String("\n\n") + words, false);
        return;
    }
    if (code != QNetworkReply::NoError) {
        m_failure = FhServiceFailure::of(m_status, code, reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(),
                                         m_body, service, words, m_client ? m_client->m_redact : FhServiceFailure::Redact());
        if (m_status == 429) {
            const qint64 seconds = retryAfterSeconds(reply->rawHeader("Retry-After"));
            // The service's own reason is kept if it gave one; the number of seconds only replaces
            // the general words.
            if (seconds > 0 && FhServiceFailure::serviceReason(m_body).isEmpty())
                m_failure.text = tr("%1 is busy; try again in %2 s.").arg(service).arg(seconds);
            // The wait it asked for was waited, or is too long to wait.
            m_mayRetry = false;
        }
        // Not through fail(), which would overwrite the m_failure just built.
        finishWith(code);
        return;
    }
    // checkAnswer() has already ended the request through fail() when it returns false.
    if (!checkAnswer())
        return;
    finishWith(QNetworkReply::NoError);
}

qint64 FhServiceReply::missingBytes() const
{
    // Only successes are measured, and 204 has no body by definition.
    if (m_status < 200 || m_status > 299 || m_status == 204)
        return 0;
    // A compressed answer declares the length of what was sent, not of
    // what it unpacks to.
    const QByteArray encoding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        return 0;
    bool declared = false;
    const qint64 length = m_reply->rawHeader("Content-Length").trimmed().toLongLong(&declared);
    if (!declared || length < 0)
        return 0;
    // Streamed bytes are those already taken by read() plus those still waiting: a declared 1000
    // with 600 read and 150 waiting leaves 250 missing. More than was declared counts as 0.
    const qint64 received = m_request.streamed ? m_streamedBytes + m_reply->bytesAvailable() : m_body.size();
    return std::max<qint64>(0, length - received);
}

void FhServiceReply::followRedirect(int status)
{
    const QUrl target = m_request.url.resolved(m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
    QString why;
    // The first reason that applies is the one shown. A followed redirect sends the same method,
    // headers and body again, which is why origin and credentials are looked at before anything
    // goes out.
    if (!sameOrigin(target, m_request.url))
        why = tr("It leads to another origin.");
    else if (m_request.carriesSecret || (m_request.authorization && !m_request.authorization().isEmpty()))
        why = tr("The request carries credentials.");
    else if (status == 303 && m_request.method != FhServiceRequest::Method::Get)
        why = tr("Following it would change the method.");
    else if (m_redirects >= m_settings.maxRedirects)
        why = tr("There were too many redirects.");
    if (!why.isEmpty()) {
        fail(QNetworkReply::InsecureRedirectError,
             tr("%1 answered the request to %2 with a redirect to %3, which is not followed.")
                 .arg(service(), shownUrl(m_request.url), shownUrl(target)),
             why + QLatin1String("\n\n") + tr("HTTP status %1").arg(status), false);
        return;
    }
    ++m_redirects;
    // Kept in the request, so that a later wait, renewal or relative redirect starts from the new
    // address.
    m_request.url = target;
    send();
}

bool FhServiceReply::checkAnswer()
{
    using Expect = FhServiceRequest::Expect;
    const Expect expect = m_request.expect;
    // A streamed body was never collected in m_body, so there is nothing here to look at.
    if (expect == Expect::Any || expect == Expect::Nothing || m_request.streamed)
        return true;
    const QString service = this->service();
    const QByteArray type = rawHeader("Content-Type").toLower();
    // Cut to 2000 bytes, enough to recognise a page without filling the details with it.
    const QString details = redact(QString::fromUtf8(m_body.left(2000))) + QLatin1String("\n\n")
                            + tr("Content type: %1").arg(QString::fromLatin1(type));
    if (expect == Expect::Image) {
        // Said to be a picture, or one by its bytes; never a page or JSON.
        if (type.startsWith("image/"))
            return true;
        QBuffer buffer(&m_body);
        buffer.open(QIODevice::ReadOnly);
        if (QImageReader(&buffer).canRead())
            return true;
        fail(QNetworkReply::ProtocolFailure, tr("%1 sent an answer that is not an image.").arg(service), details, false);
        return false;
    }
    // Tested before the general parse below because a cut answer may be tried again, while a wrong
    // kind of answer may not.
    if (FhServiceFailure::isCutJson(m_body)) {
        fail(QNetworkReply::ProtocolFailure, FhServiceFailure::incompleteAnswer(service), details, true);
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(m_body, &error);
    // Broken text beginning with "{" or "[" was dealt with above; what fails to parse here is an
    // empty body or something like an HTML page. Sound JSON under another content type is refused
    // as well.
    if (!type.contains("json") || error.error != QJsonParseError::NoError) {
        fail(QNetworkReply::ProtocolFailure, tr("%1 sent an answer that is not JSON.").arg(service), details, false);
        return false;
    }
    // Json accepts an object or an array; the other two insist on their own shape.
    const bool shapeOk = expect == Expect::Json || (expect == Expect::JsonObject && document.isObject())
                         || (expect == Expect::JsonArray && document.isArray());
    if (!shapeOk) {
        fail(QNetworkReply::ProtocolFailure, tr("%1 sent an answer that is not the one asked for.").arg(service),
             details, false);
        return false;
    }
    for (const QString &field : std::as_const(m_request.fields)) {
        // An array yields an empty object here, so naming fields for one makes the check fail.
        if (!document.object().contains(field)) {
            fail(QNetworkReply::ProtocolFailure,
                 FhServiceFailure::missingMember(service, field),
                 details, false);
            return false;
        }
    }
    return true;
}

// Ends the request with a text of its own in place of one from FhServiceFailure::of(). The status
// is that of the last answer received.
void FhServiceReply::fail(QNetworkReply::NetworkError code, const QString &text, const QString &details, bool mayRetry)
{
    m_failure = FhServiceFailure();
    m_failure.text = text;
    m_failure.details = details;
    m_failure.httpStatus = m_status;
    m_words = details;
    m_mayRetry = mayRetry;
    finishWith(code);
}

void FhServiceReply::finishWith(QNetworkReply::NetworkError code)
{
    // Several roads can reach this point, such as abort() and a late signal; only the first gives
    // the outcome, so finished() is emitted once.
    if (m_finished)
        return;
    m_deadline->stop();
    m_stall->stop();
    m_wait->stop();
    m_code = code;
    // Set before the signal, so that a receiver calling abort() from its slot finds the request
    // over and changes nothing.
    m_finished = true;
    emit finished();
}
