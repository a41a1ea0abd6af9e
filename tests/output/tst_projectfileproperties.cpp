// What the window saves reopens as it was, and what a tour writes of it
// parses where it is read: generated tours whose node texts run over all of
// Unicode (controls, lone surrogates, U+FFFE, bidi marks, "]]>") are saved,
// opened again and compared field by field and as the document they write;
// the tour's configuration and page written from the reopened project parse
// with the program's reader, and a few of them with the player's own parser.

#include "fuzz/fuzzplayerconfig.h"
#include "propertycheck.h"

#include "fhhtmlpanorama.h"
#include "fhpanoramaexport.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaoutput.h"
#include "fhxmlreading.h"
#include "fhxmlwriting.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramauserdata.h"

#include <QtTest>

#include <vector>

namespace {

struct NodePlan
{
    std::vector<QString> fields; // as fieldNames() lists them
};

struct TourPlan
{
    std::vector<NodePlan> nodes;
};

const std::vector<const char *> &fieldNames()
{
    static const std::vector<const char *> names{"title", "description", "author", "copyright",
                                                 "source", "information", "comment", "customnodeid"};
    return names;
}

void setField(HlvConfigPanoramaUserdata *u, size_t field, const QString &value)
{
    switch (field) {
    case 0: u->setTitle(value); break;
    case 1: u->setDescription(value); break;
    case 2: u->setAuthor(value); break;
    case 3: u->setCopyright(value); break;
    case 4: u->setSource(value); break;
    case 5: u->setInformation(value); break;
    case 6: u->setComment(value); break;
    default: u->setCustomNodeId(value); break;
    }
}

QString field(HlvConfigPanoramaUserdata *u, size_t field)
{
    switch (field) {
    case 0: return u->title();
    case 1: return u->description();
    case 2: return u->author();
    case 3: return u->copyright();
    case 4: return u->source();
    case 5: return u->information();
    case 6: return u->comment();
    default: return u->customNodeId();
    }
}

void showValue(const TourPlan &plan, std::ostream &os)
{
    for (const NodePlan &n : plan.nodes) {
        os << "{";
        for (size_t i = 0; i < n.fields.size(); ++i)
            os << fieldNames()[i] << '=' << PropertyCheck::shown(n.fields[i]) << ' ';
        os << "} ";
    }
}

rc::Gen<TourPlan> anyTour()
{
    using namespace rc;
    return gen::exec([] {
        TourPlan plan;
        const int nodes = *gen::inRange(1, 4);
        for (int i = 0; i < nodes; ++i) {
            NodePlan node;
            for (size_t f = 0; f < fieldNames().size(); ++f)
                node.fields.push_back(*PropertyCheck::anyText());
            plan.nodes.push_back(node);
        }
        return plan;
    });
}

QString skeleton(int nodes, const QString &out)
{
    QStringList bodies;
    for (int i = 1; i <= nodes; ++i)
        bodies << QStringLiteral("<id>n%1</id><hotspots><hotspot><id>h%1</id><type>point</type><linktype>url</linktype>"
                                 "<url>https://example.org/</url><position><pan>10</pan><tilt>0</tilt></position>"
                                 "</hotspot></hotspots>")
                      .arg(i);
    return FhXmlTest::tourXml(bodies, QStringLiteral("<output><htmlcss><filename>%1/pano.xml</filename><html><filename>"
                                                     "%1/index.html</filename></html></htmlcss></output>")
                                          .arg(out));
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What an HTML parser reports as an error in the input stream, short of a
// broken encoding: controls but white space, and the characters no text
// may hold (unpaired surrogates cannot be in UTF-8 at all).
bool pageStreamIsClean(const QByteArray &page)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(page);
    if (decoder.hasError())
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != 0x9 && u != 0xA && u != 0xC && u != 0xD) || u == 0x7F || u == 0xFFFE || u == 0xFFFF)
            return false;
    }
    return true;
}

} // namespace

class tst_ProjectFileProperties : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
#ifdef HALVORA_NODE_PROGRAM
        m_player = FuzzPlayerConfig::setUp(QStringLiteral(HALVORA_NODE_PROGRAM),
                                           QStringLiteral(HALVORA_PLAYER_CONFIG_READER),
                                           QStringLiteral(HALVORA_PLAYER_SOURCE));
#else
        FhXmlTest::initEnvironment(m_settings);
#endif
        QVERIFY(m_dir.isValid());
    }

    void savedTourReopensAndPublishes()
    {
        const QString path = m_dir.filePath(QStringLiteral("tour.hlvr"));
        const QString out = m_dir.filePath(QStringLiteral("out"));
        const bool held = PropertyCheck::check("saved tours reopen as they were and publish", 150, [&] {
            const TourPlan plan = *anyTour();
            HlvPanoramaProjectSPtr project(new HlvPanoramaProject);
            project->setFileName(path);
            RC_ASSERT(project->loadProjectXml(skeleton(int(plan.nodes.size()), out), FhProgressSPtr()) == 0);
            const FhPanoramaNodeList nodes = project->nodeList();
            RC_ASSERT(nodes.size() == qsizetype(plan.nodes.size()));
            for (qsizetype n = 0; n < nodes.size(); ++n)
                for (size_t f = 0; f < fieldNames().size(); ++f)
                    setField(nodes.at(n)->config()->userdata(), f, plan.nodes[size_t(n)].fields[f]);
            for (qsizetype n = 0; n < nodes.size(); ++n)
                for (size_t f = 0; f < fieldNames().size(); ++f)
                    RC_ASSERT(field(nodes.at(n)->config()->userdata(), f) == plan.nodes[size_t(n)].fields[f]);
            RC_ASSERT(project->save(path, FhProgressSPtr()) == 0);
            const QString saved = project->projectToString();

            HlvPanoramaProjectSPtr back(new HlvPanoramaProject);
            back->setImageLoadingSuspended(true);
            RC_ASSERT(back->open(path, FhProgressSPtr(), path) == 0);
            const FhPanoramaNodeList read = back->nodeList();
            RC_ASSERT(read.size() == nodes.size());
            for (qsizetype n = 0; n < read.size(); ++n)
                for (size_t f = 0; f < fieldNames().size(); ++f)
                    RC_ASSERT(field(read.at(n)->config()->userdata(), f)
                              == FhXmlWriting::heldText(plan.nodes[size_t(n)].fields[f]));
            // Everything else comes back too, and the reopened project is not
            // taken for a changed one.
            RC_ASSERT(back->projectToString() == saved);
            RC_ASSERT(!back->isModified());

            // The tour written from it: configuration and page.
            // The tour written from it: the whole output with its page for
            // one case in ten (the skin's scripts take most of a second), the
            // configuration alone for the rest.
            QDir(out).removeRecursively();
            HlvConfigPanoramaOutputItem *item = back->masterNode()->config()->output()->items().value(0);
            const bool whole = *rc::gen::weightedElement<bool>({{1, true}, {9, false}});
            if (whole) {
                FhPanoramaExport exporting(back, item);
                RC_ASSERT(exporting.exportOutput(FhProgressSPtr(), QString()) == 0);
                const QByteArray page = fileBytes(out + QStringLiteral("/index.html"));
                RC_ASSERT(!page.isEmpty());
                RC_ASSERT(pageStreamIsClean(page));
            } else {
                QVariantMap variables;
                FhHtmlPanorama writer(back, qobject_cast<HlvConfigPanoramaOutputHtmlCss *>(item), &variables);
                RC_ASSERT(writer.write(FhProgressSPtr()) == 0);
            }
            const QByteArray config = fileBytes(out + QStringLiteral("/pano.xml"));
            QDomDocument parsed;
            FhXmlReadError error;
            RC_ASSERT(FhXmlReading::parse(parsed, config, &error));
            // The player's own parser, for the first few.
            if (m_player && whole) {
                QString qtError;
                const QJsonObject expected = FuzzPlayerConfig::qtTree(config, &qtError);
                RC_ASSERT(qtError.isEmpty());
                const QJsonObject answer = FuzzPlayerConfig::playerAnswer(config);
                RC_ASSERT(!answer.contains(QStringLiteral("error")));
                RC_ASSERT(answer.value(QStringLiteral("tree")).toObject() == expected);
            }
        });
        QVERIFY(held);
    }

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_settings;
    bool m_player = false;
};

QTEST_GUILESS_MAIN(tst_ProjectFileProperties)
#include "tst_projectfileproperties.moc"
