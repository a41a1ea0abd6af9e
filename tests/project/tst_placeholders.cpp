// Placeholders in user texts and file names: the node's names, the
// project's names, the short forms, and included files.

#include "fhenumtables.h"
#include "hlvconfigpanoramauserdata.h"
#include "modelfixture.h"
#include "ownsettings.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace ModelFixture;

namespace {

const QString ModelData = QStringLiteral(HALVORA_TEST_DATA "/project/model");

// node1 has its own texts, node2 none (the master's show through), node3 a title.
HlvPanoramaProjectSPtr tour()
{
    const QString node1 = QStringLiteral(
        "<userdata><title>Hall</title><copyright>(c) Hall</copyright><customnodeid>lobby</customnodeid>"
        "<tags>a|b</tags><latitude>47.5</latitude><longitude>9.5</longitude><altitude>420</altitude></userdata>"
        "<input><type>equirectangular</type><filename>/data/tour/hall.final.jpg</filename></input>");
    const QString node2 = QStringLiteral(
        "<input><type>equirectangular</type><filename>/data/tour/kitchen.tif</filename></input>");
    const QString master = QStringLiteral(
        "<id>master</id><userdata><title>Tour title</title><author>Master author</author>"
        "<latitude>1.25</latitude><longitude>2.5</longitude></userdata>"
        "<projectsettings><userdata><title>Project title</title><author>Project author</author></userdata>"
        "</projectsettings>");
    return makeTour({{"node1", node1}, {"node2", node2}, {"node3", nodeXml("Roof", {})}}, master);
}

} // namespace

class tst_Placeholders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_settingsDir.isValid());
        OwnSettings::use(m_settingsDir, QStringLiteral("tst_placeholders"));
        initEnumTables();
    }

    void nodeTexts_data()
    {
        QTest::addColumn<int>("node"); // list index, -1 the master node
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("long-input-name-with-suffix") << 0 << "$(in)" << "hall.final.jpg";
        QTest::newRow("short-i-then-n") << 0 << "$in" << "/data/tourn";
        QTest::newRow("input-base-up-to-first-dot") << 0 << "$(ib)" << "hall";
        QTest::newRow("input-folder-name") << 0 << "$(id)" << "tour";
        QTest::newRow("input-file") << 0 << "$(if)" << "/data/tour/hall.final.jpg";
        QTest::newRow("input-folder") << 0 << "$(i)|$i" << "/data/tour|/data/tour";
        QTest::newRow("export-base-name") << 0 << "$(n)|$n" << "hall_final|hall_final";
        QTest::newRow("node-id") << 0 << "$(y)|$y" << "node1|node1";
        QTest::newRow("short-yi-is-id-then-i") << 0 << "$yi" << "node1i";
        QTest::newRow("third-node-one-based-index") << 2 << "$(yi)/$(yI)" << "2/3";
        QTest::newRow("master-not-in-list-index") << -1 << "$(yi)/$(yI)" << "-1/0";
        QTest::newRow("custom-node-id-short") << 0 << "$ucnode" << "lobby";
        QTest::newRow("copyright-short") << 0 << "$uc" << "(c) Hall";
        QTest::newRow("unode-is-no-name") << 0 << "[$unode]" << "[]";
        QTest::newRow("un-is-custom-node-id") << 0 << "$un" << "lobby";
        QTest::newRow("own-title") << 0 << "$(ut)|$ut" << "Hall|Hall";
        QTest::newRow("title-falls-back-to-master") << 1 << "$(ut)|$ut" << "Tour title|Tour title";
        QTest::newRow("author-falls-back-to-master") << 0 << "$(ua)" << "Master author";
        QTest::newRow("tags-long-form-only") << 0 << "$(utag)" << "a|b";
        QTest::newRow("position-short-forms") << 0 << "$lat,$lng,$alt" << "47.5,9.5,420";
        QTest::newRow("position-long-forms") << 0 << "$(lat),$(lng),$(alt)" << "47.5,9.5,420";
        QTest::newRow("master-position-shown-through") << 1 << "$(lat)|$(alt)" << "1.25|-10000";
        QTest::newRow("unset-input-time-is-empty") << 0 << "[$t]" << "[]";
        QTest::newRow("unclosed-opener-dropped") << 0 << "$(a" << "a";
        QTest::newRow("project-title-in-node-text") << 1 << "$upt|$(upt)" << "Project title|Project title";
        QTest::newRow("start-node-own-title") << 1 << "$(uft)" << "Hall";
        QTest::newRow("unknown-name-empty") << 0 << "[$(nope)]" << "[]";
    }

    void nodeTexts()
    {
        QFETCH(int, node);
        QFETCH(QString, text);
        QFETCH(QString, expected);

        HlvPanoramaProjectSPtr project = tour();
        const FhPanoramaNodeSPtr n = node < 0 ? project->masterNode() : project->nodeAt(node);
        QCOMPARE(n->expandVariables(text), expected);
    }

    void projectTexts_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("start-node-own-title") << 0 << "$(uft)|$uft" << "Hall|Hall";
        QTest::newRow("start-node-without-title-is-empty") << 1 << "[$(uft)]" << "[]";
        QTest::newRow("start-short-form-takes-master-default") << 1 << "$uft" << "Tour title";
        QTest::newRow("project-user-data") << 0 << "$upt|$(upa)" << "Project title|Project author";
        QTest::newRow("master-user-data") << 0 << "$ut|$(ua)" << "Tour title|Master author";
        QTest::newRow("project-start-node-field") << 0 << "$(upft)" << "Hall";
        QTest::newRow("start-node-name-and-id") << 0 << "$n $y $(n) $(y)" << "hall_final node1 hall_final node1";
        QTest::newRow("other-start-node") << 2 << "$(y)" << "node3";
        QTest::newRow("master-position") << 0 << "$(lat),$(lng),$(alt)" << "1.25,2.5,-10000";
        QTest::newRow("input-folder-of-start-node") << 1 << "$(i)" << "/data/tour";
        QTest::newRow("unknown-u-name") << 0 << "[$(uz)]" << "[]";
    }

    void projectTexts()
    {
        QFETCH(int, start);
        QFETCH(QString, text);
        QFETCH(QString, expected);

        HlvPanoramaProjectSPtr project = tour();
        project->setStartNode(project->nodeAt(start));
        QCOMPARE(project->expandVariables(text), expected);
    }

    void nodeWithoutViewKeepsShortForms()
    {
        HlvPanoramaProjectSPtr project = tour();
        FhPanoramaNode node(nullptr, project.data());
        QCOMPARE(node.expandVariables(QStringLiteral("$lat")), QStringLiteral("$lat"));
        QCOMPARE(node.placeholderValue(QStringLiteral("yi")), QStringLiteral("-1"));
        // Without a view the user data names go to the project: the master's.
        QCOMPARE(node.placeholderValue(QStringLiteral("lat")), QStringLiteral("1.25"));
    }

    void expandUserdataWritesBack()
    {
        HlvPanoramaProjectSPtr project = tour();
        const FhPanoramaNodeSPtr node = project->nodeAt(0);
        HlvConfigPanoramaUserdata *userdata = node->config()->userdata();
        userdata->setTitle(QStringLiteral("$(y) at $(in)"));
        userdata->setDescription(QStringLiteral("$ucnode"));
        userdata->setComment(QStringLiteral("plain"));
        node->expandUserdata();
        QCOMPARE(userdata->title(), QStringLiteral("node1 at hall.final.jpg"));
        QCOMPARE(userdata->description(), QStringLiteral("lobby"));
        QCOMPARE(userdata->comment(), QStringLiteral("plain"));
        QCOMPARE(node->userdataField(0), QStringLiteral("node1 at hall.final.jpg"));
    }

    void expandFilename()
    {
        HlvPanoramaProjectSPtr project = tour();
        const FhPanoramaNodeSPtr node = project->nodeAt(0);
        QCOMPARE(node->expandFilename(QStringLiteral("/out/$(ib)_$(y).jpg"), true), QStringLiteral("/out/hall_node1.jpg"));
        QCOMPARE(node->expandFilename(QStringLiteral("https://x.org/$(y)"), true), QStringLiteral("https://x.org/node1"));
        QCOMPARE(node->expandFilename(QString(), true), QString());
    }

    void includeDirectives_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("blanks-around-name-and-nested-directive") << "[<!-- @  notes.html  -->]" << "[Notes: inner!]";
        QTest::newRow("missing-file-is-gone") << "[<!-- @nothere.html -->]" << "[]";
        QTest::newRow("self-include-ends") << "<!-- @self.html -->" << "SS<!-- @self.html -->";
        QTest::newRow("include-cycle-ends") << "<!-- @cycle_a.html -->" << "ABA<!-- @cycle_b.html -->";
        QTest::newRow("placeholder-in-file-name") << "<!-- @inn$(nope)er.html -->" << "inner";
        QTest::newRow("markdown-marker-converted") << "<!-- /md -->*<!-- @inner.html -->*" << "<div class=\"fhmarkdown\"><p><em>inner</em></p>\n</div>";
    }

    void includeDirectives()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);

        HlvPanoramaProjectSPtr project = tour();
        project->setFileName(ModelData + QStringLiteral("/tour.hlvr"));
        const FhPanoramaNodeSPtr node = project->nodeAt(0);
        QCOMPARE(node->expandIncludeDirectives(text), expected);
        // The whole expansion runs the same passes.
        QCOMPARE(node->expandVariables(text), expected);
    }

    // A file name is no user text: markup and directives in it are kept as
    // typed and only placeholders change, so expanding one reads no file.
    void fileNamesTakePlaceholdersOnly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");

        QTest::newRow("include-directive-kept-unread") << "<!-- @inner.html -->_$(y)" << "<!-- @inner.html -->_node1";
        QTest::newRow("include-directive-with-placeholder-kept")
            << "<!-- @inn$(nope)er.html -->$(ib)" << "<!-- @inner.html -->hall";
        QTest::newRow("markdown-marker-kept") << "<!-- /md -->*$(y)*" << "<!-- /md -->*node1*";
        QTest::newRow("other-comment-kept") << "<!-- /x -->$(y)" << "<!-- /x -->node1";
        QTest::newRow("angle-brackets-and-ampersand-kept") << "a<b>$(y)&c" << "a<b>node1&c";
    }

    void fileNamesTakePlaceholdersOnly()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);

        HlvPanoramaProjectSPtr project = tour();
        project->setFileName(ModelData + QStringLiteral("/tour.hlvr"));
        const FhPanoramaNodeSPtr node = project->nodeAt(0);
        QCOMPARE(node->expandPlaceholders(name), expected);
        QCOMPARE(node->expandFilename(QStringLiteral("/out/") + name, true), QStringLiteral("/out/") + expected);
        // A leading marker is no Markdown switch in a name either.
        const QString besideProject = QFileInfo(ModelData + QLatin1Char('/') + expected).absoluteFilePath();
        QCOMPARE(node->expandFilename(name, true), besideProject);
        // The project's own road: $(y) is the start node's id there.
        QString projectName = name;
        projectName.replace(QStringLiteral("$(ib)"), QStringLiteral("hall"));
        QCOMPARE(project->expandPlaceholders(projectName), expected);
        QCOMPARE(project->expandFilename(QStringLiteral("/out/") + projectName, true), QStringLiteral("/out/") + expected);
        QCOMPARE(project->expandFilename(projectName, true), besideProject);
    }

private:
    QTemporaryDir m_settingsDir;
};

QTEST_GUILESS_MAIN(tst_Placeholders)
#include "tst_placeholders.moc"
