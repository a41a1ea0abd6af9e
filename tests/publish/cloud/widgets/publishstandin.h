#pragma once
// The cloud project storage of the publishing tests, answered by the
// stand-in cloud: it keeps every uploaded file's bytes with the time it came
// in, answers the file query from them, counts the uploads open at once and
// plays faults per file (a queue of answers per path, one per attempt).

#include "../cloudstandin.h"
#include "fhasker.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QMessageBox>

namespace CloudTest {

class ProjectStore
{
public:
    struct Stored {
        QByteArray bytes;
        QDateTime received;
    };

    // Routes of project projectId below "/cloud" on the stand-in.
    void attach(Standin &standin, const QString &projectId)
    {
        m_prefix = QStringLiteral("/cloud/api/project/") + projectId;
        standin.dynamic = [this](const Request &r) { return answer(r); };
    }

    QMap<QString, Stored> files;
    QMap<QString, QList<Answer>> faults; // relative path: answers of the next attempts
    QStringList uploads;                 // relative paths in the order their bodies came in
    QStringList queried;                 // file names of the last file query
    int openUploads = 0;
    int maxOpenUploads = 0;
    int heldMs = 0; // every successful upload answer is delayed so long
    int answeredUploads = 0;

    int attemptsOf(const QString &path) const { return int(uploads.count(path)); }

private:
    std::optional<Answer> answer(const Request &r)
    {
        if (r.method == "POST" && r.path == m_prefix + QStringLiteral("/fileinfo")) {
            queried.clear();
            QJsonArray result;
            for (const QJsonValue &v : r.json().value(QLatin1String("files")).toArray()) {
                const QString name = v.toString();
                queried.append(name);
                if (!files.contains(name))
                    continue;
                result.append(QJsonObject{{"file", name},
                                          {"lastModified", files.value(name).received.toString(Qt::ISODateWithMs)},
                                          {"size", qint64(files.value(name).bytes.size())}});
            }
            return Answer::json(200, QJsonDocument(QJsonObject{{"result", result}}).toJson(QJsonDocument::Compact));
        }
        const QString uploadPrefix = m_prefix + QStringLiteral("/upload/");
        if (r.method != "POST" || !r.path.startsWith(uploadPrefix))
            return std::nullopt;
        const QString path = r.path.mid(uploadPrefix.size());
        // Asked once with the head only, then again with the whole body.
        if (r.body.size() < r.header("content-length").toLongLong()) {
            ++openUploads;
            maxOpenUploads = std::max(maxOpenUploads, openUploads);
            return Answer::json(200, "{}");
        }
        uploads.append(path);
        Answer a = Answer::json(200, "{}");
        a.delayMs = heldMs;
        if (!faults.value(path).isEmpty())
            a = faults[path].takeFirst();
        if (a.status == 200 && a.fault == Answer::None)
            files.insert(path, Stored{r.body, QDateTime::currentDateTimeUtc()});
        if (a.delayMs > 0) {
            QTimer::singleShot(a.delayMs, [this] {
                --openUploads;
                ++answeredUploads;
            });
        } else {
            --openUploads;
            ++answeredUploads;
        }
        return a;
    }

    QString m_prefix;
};

// Calls the function every 20 ms while it lives. The run waits for upload
// slots in nested event loops, so what a test does meanwhile (look, click
// Cancel) happens on a timer, not in the test's own waits.
class Poller
{
public:
    explicit Poller(std::function<void()> f)
    {
        QObject::connect(&m_timer, &QTimer::timeout, std::move(f));
        m_timer.start(20);
    }

private:
    QTimer m_timer;
};

// How many of the requests were messages rather than questions: the
// progress window's error boxes and the service's error boxes.
inline int messageBoxes(const QList<FhAsker::Request> &asked)
{
    int count = 0;
    for (const FhAsker::Request &r : asked)
        if (r.icon != FhAsker::Question)
            ++count;
    return count;
}

} // namespace CloudTest
