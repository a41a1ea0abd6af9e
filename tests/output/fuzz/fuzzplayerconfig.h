#pragma once
// One fuzz input through the player configuration round trip: the bytes are
// a project file; the HTML5 writer writes its tour configuration, and the
// player's own parser reads that file back in Node (playerconfigreader.mjs,
// one process for the whole run). The player must read every document the
// writer emits, see the same elements, attributes and texts as Qt's reader
// does, and find the written nodes and start node. Nodes have no images, so
// the document is written without tiles. Shared by the libFuzzer target and
// the corpus replay test.

#include "../fhxmltestsupport.h"
#include "fhasker.h"
#include "fhhtmlpanorama.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QXmlStreamReader>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace FuzzPlayerConfig {

struct State
{
    QTemporaryDir home;
    QTemporaryDir settings;
    std::unique_ptr<QProcess> node;

    ~State()
    {
        if (node && node->state() == QProcess::Running) {
            node->closeWriteChannel(); // the reader ends at the end of its input
            if (!node->waitForFinished(5000))
                node->kill();
        }
    }
};

inline State &state()
{
    static State s;
    return s;
}

[[noreturn]] inline void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "fuzz_playerconfig: %s\n%s\n", what, qPrintable(detail.left(8000)));
    std::abort();
}

// Starts the player's reader; false when Node cannot be started.
inline bool setUp(const QString &nodeProgram, const QString &readerScript, const QString &playerSource)
{
    State &s = state();
    FhXmlTest::initEnvironment(s.settings);
    FhAsker::setHandler([](const FhAsker::Request &request) { return FhAsker::defaultAnswer(request); });
    s.node = std::make_unique<QProcess>();
    s.node->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    s.node->start(nodeProgram, {readerScript, playerSource});
    return s.node->waitForStarted(30000);
}

inline QString withoutXmlBlanks(const QString &text)
{
    auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    qsizetype from = 0, to = text.size();
    while (from < to && blank(text.at(from)))
        ++from;
    while (to > from && blank(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}

// The element tree as Qt reads it, in the reader script's form; an empty
// object and the error text when Qt refuses the document.
inline QJsonObject qtTree(const QByteArray &bytes, QString *error)
{
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);
    QList<QJsonObject> elements;
    QList<QJsonArray> children;
    QStringList texts;
    QJsonObject root;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            QJsonObject element{{QStringLiteral("name"), reader.qualifiedName().toString()}};
            QJsonObject attributes;
            for (const QXmlStreamAttribute &a : reader.attributes())
                attributes.insert(a.qualifiedName().toString(), a.value().toString());
            element.insert(QStringLiteral("attrs"), attributes);
            elements.append(element);
            children.append(QJsonArray());
            texts.append(QString());
            break;
        }
        case QXmlStreamReader::EndElement: {
            QJsonObject element = elements.takeLast();
            element.insert(QStringLiteral("text"), withoutXmlBlanks(texts.takeLast()));
            element.insert(QStringLiteral("children"), children.takeLast());
            if (elements.isEmpty())
                root = element;
            else
                children.last().append(element);
            break;
        }
        case QXmlStreamReader::Characters:
            if (!texts.isEmpty())
                texts.last() += reader.text();
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        *error = QStringLiteral("%1 (line %2)").arg(reader.errorString()).arg(reader.lineNumber());
        return {};
    }
    return root;
}

// The player's answer for a document.
inline QJsonObject playerAnswer(const QByteArray &bytes)
{
    QProcess &node = *state().node;
    node.write(QByteArray::number(bytes.size()) + '\n' + bytes);
    while (!node.canReadLine()) {
        if (node.state() != QProcess::Running || !node.waitForReadyRead(60000))
            fail("the player's reader gave no answer", node.errorString());
    }
    const QByteArray line = node.readLine();
    QJsonParseError error;
    const QJsonDocument answer = QJsonDocument::fromJson(line, &error);
    if (!answer.isObject())
        fail("the player's reader answered no JSON", error.errorString() + QLatin1Char('\n') + QString::fromUtf8(line));
    return answer.object();
}

// Node ids and the start node as the player must find them in Qt's tree.
inline void expectedNodes(const QJsonObject &root, QJsonArray &ids, QString &start)
{
    const bool tour = root.value(QStringLiteral("name")).toString() == QLatin1String("tour");
    if (tour) {
        for (const QJsonValue &child : root.value(QStringLiteral("children")).toArray()) {
            const QJsonObject element = child.toObject();
            if (element.value(QStringLiteral("name")).toString() == QLatin1String("panorama"))
                ids.append(element.value(QStringLiteral("attrs")).toObject().value(QStringLiteral("id")).toString());
        }
        start = root.value(QStringLiteral("attrs")).toObject().value(QStringLiteral("start")).toString();
    } else {
        ids.append(root.value(QStringLiteral("attrs")).toObject().value(QStringLiteral("id")).toString());
    }
    if (!ids.contains(QJsonValue(start)))
        start = ids.isEmpty() ? QString() : ids.first().toString();
}

inline void run(const QByteArray &bytes)
{
    State &s = state();
    HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
    project->setBasePath(s.home.filePath(QStringLiteral("project")));
    if (project->loadProjectXml(QString::fromUtf8(bytes), FhProgressSPtr()) != 0)
        return;

    const QString out = s.home.filePath(QStringLiteral("out"));
    const QString configPath = out + QStringLiteral("/pano.xml");
    QFile::remove(configPath);
    QDomDocument outputDocument;
    outputDocument.setContent(QStringLiteral("<output><filename>%1</filename><html><filename>%2</filename></html></output>")
                                  .arg(configPath, out + QStringLiteral("/index.html")));
    HlvConfigPanoramaOutputHtmlCss output(outputDocument.documentElement());
    QVariantMap variables;
    FhHtmlPanorama writer(project, &output, &variables);
    if (writer.write(FhProgressSPtr()) != 0)
        return;

    QFile file(configPath);
    if (!file.open(QIODevice::ReadOnly))
        fail("the writer wrote no configuration", configPath);
    const QByteArray written = file.readAll();

    QString qtError;
    const QJsonObject expected = qtTree(written, &qtError);
    if (!qtError.isEmpty())
        fail("the writer wrote a document Qt cannot read", qtError + QLatin1Char('\n') + QString::fromUtf8(written));
    const QJsonObject answer = playerAnswer(written);
    if (answer.contains(QStringLiteral("error")))
        fail("the player cannot read the configuration",
             answer.value(QStringLiteral("error")).toString() + QLatin1Char('\n') + QString::fromUtf8(written));
    const QJsonObject tree = answer.value(QStringLiteral("tree")).toObject();
    if (tree != expected)
        fail("the player reads other elements than Qt",
             QString::fromUtf8(QJsonDocument(tree).toJson(QJsonDocument::Compact)) + QStringLiteral("\n--- Qt ---\n")
                 + QString::fromUtf8(QJsonDocument(expected).toJson(QJsonDocument::Compact)));
    QJsonArray ids;
    QString start;
    expectedNodes(expected, ids, start);
    if (answer.value(QStringLiteral("nodes")).toArray() != ids
        || answer.value(QStringLiteral("start")).toString() != start)
        fail("the player finds other nodes than were written",
             QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)));
}

} // namespace FuzzPlayerConfig
