// Placeholders in user texts and file names: the node's names, the
// project's names, the short forms, and included files.

#include "../support/propertycheck.h"
#include "fhenumtables.h"
#include "fhparallel.h"
#include "fhplaceholderbudget.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramauserdata.h"
#include "modelfixture.h"
#include "ownsettings.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <rapidcheck.h>

#include <algorithm>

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

// The long forms as the rule states them, a round at a time from the start
// of the text: what the one road must give, however it gets there.
QString longFormsByRounds(QString text, int rounds, const QHash<QString, QString> &values)
{
    for (int round = 0; round < rounds; ++round) {
        const qsizetype start = text.indexOf(QLatin1String("$("));
        if (start < 0)
            break;
        const qsizetype end = text.indexOf(QLatin1Char(')'), start);
        if (end < 0) {
            text.remove(start, 2);
            continue;
        }
        text.replace(start, end - start + 1, values.value(text.mid(start + 2, end - start - 2)));
    }
    return text;
}

HlvConfigPanoramaUserdata *userdataOf(HlvPanoramaProject &project, const QString &where)
{
    if (where == QLatin1String("project"))
        return project.projectSettings()->userdata();
    const FhPanoramaNodeSPtr node = where == QLatin1String("master") ? project.masterNode() : project.nodeAt(0);
    return node->config()->userdata();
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

    // Whatever the text and its values, the one road of the long forms gives
    // what the rule's rounds give, where the characters that make a
    // placeholder meet across a value's edges too.
    void longFormsFollowTheRounds()
    {
        // Found by the property below one run in a hundred: before openers
        // left unclosed, each removal makes a new "$(" of the next "$" of a
        // run, which the expansion had already set aside.
        {
            const QString runOfDollars = QStringLiteral("$$$(((");
            QString expanded = runOfDollars;
            FhPlaceholderBudget::Scope scope(nullptr);
            QVERIFY(FhPlaceholderBudget::replaceLongForms(expanded, 3, [](const QString &) { return QString(); }));
            QCOMPARE(expanded, longFormsByRounds(runOfDollars, 3, {}));
        }
        const bool held = rc::check("long forms expand as the rule's rounds do", [] {
            const auto piece = [] {
                static const char *const pieces[] = {"$", "(", ")", "$(", "a", "b", "ab", "$(a)", "$(b"};
                return QString::fromLatin1(*rc::gen::elementOf(std::vector<const char *>(std::begin(pieces),
                                                                                        std::end(pieces))));
            };
            const auto anyText = [&](int most) {
                QString text;
                for (int i = *rc::gen::inRange(0, most); i > 0; --i)
                    text += piece();
                return text;
            };
            QHash<QString, QString> values;
            for (const char *name : {"", "a", "b", "ab", "a$", "(a"})
                values.insert(QString::fromLatin1(name), anyText(4));
            const QString text = anyText(12);
            const int rounds = *rc::gen::inRange(0, 40);
            QString expanded = text;
            {
                FhPlaceholderBudget::Scope scope(nullptr);
                RC_ASSERT(FhPlaceholderBudget::replaceLongForms(expanded, rounds,
                                                                [&](const QString &name) { return values.value(name); }));
            }
            RC_ASSERT(expanded == longFormsByRounds(text, rounds, values));
        });
        QVERIFY(held);
    }

    // What the placeholders put into one text is charged as it goes in: a
    // text they would take past the budget is given back as it came, and
    // the export run is told in a sentence naming it.
    void growingTextsRefused_data()
    {
        QTest::addColumn<QString>("where"); // whose title is set: node1, master or project
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text"); // expanded by node1 ("project": by the project); empty: the title
        QTest::addColumn<int>("expectedSize"); // -1: refused
        QTest::addColumn<QString>("named");

        const QString filler(10000, QLatin1Char('x'));
        const QString kibi(1024, QLatin1Char('y'));
        QTest::newRow("title-holding-itself-twice")
            << "node1" << "$(ut)$(ut)" + filler << QString() << -1 << "The title of node 'node1'";
        QTest::newRow("short-form-many-times")
            << "node1" << QString("$ut ").repeated(2000) << QString() << -1 << "The title of node 'node1'";
        QTest::newRow("master-title-through-the-project")
            << "master" << "$(ut)$(ut)" + filler << "project" << -1 << "The title of the master node";
        QTest::newRow("project-title-short-form")
            << "project" << QString("$upt").repeated(300) + filler << "project" << -1 << "The project's title";
        QTest::newRow("other-text-named-by-its-beginning")
            << "node1" << "$(ut)$(ut)" + filler << "Go to $(ut)" << -1
            << "A text of node 'node1' beginning 'Go to $(ut)'";
        QTest::newRow("just-within-the-budget")
            << "node1" << kibi << QString("$(ut)").repeated(512) << 512 * 1024 << QString();
        QTest::newRow("one-character-past-it")
            << "node1" << kibi << QString("$(ut)").repeated(512) + "$(yi)" << -1
            << "A text of node 'node1' beginning '$(ut)";
    }

    void growingTextsRefused()
    {
        QFETCH(QString, where);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(int, expectedSize);
        QFETCH(QString, named);

        HlvPanoramaProjectSPtr project = tour();
        userdataOf(*project, where)->setTitle(title);
        const bool byProject = text == QLatin1String("project");
        const QString input = text.isEmpty() || byProject ? title : text;
        project->startIncludeRun();
        const QString expanded = byProject ? project->expandVariables(input) : project->nodeAt(0)->expandVariables(input);
        const QStringList refusals = project->takePlaceholderRefusals();
        project->takeIncludeReport();
        if (expectedSize >= 0) {
            QCOMPARE(expanded.size(), expectedSize);
            QCOMPARE(refusals, QStringList());
            return;
        }
        QCOMPARE(expanded, input);
        QCOMPARE(refusals.size(), 1);
        QVERIFY2(refusals.first().startsWith(named), qPrintable(refusals.first()));
        QVERIFY2(refusals.first().endsWith(QStringLiteral(" is left unexpanded: its placeholders would put more "
                                                          "than 1 MB into it")),
                 qPrintable(refusals.first()));
        // Outside a run the text is refused all the same, and nobody is told.
        QCOMPARE(byProject ? project->expandVariables(input) : project->nodeAt(0)->expandVariables(input), input);
        QCOMPARE(project->takePlaceholderRefusals(), QStringList());
    }

    // All the texts of one export run share its budget: the one that would
    // take the run past it is refused, though it is within its own.
    void runBudgetShared()
    {
        HlvPanoramaProjectSPtr project = tour();
        userdataOf(*project, QStringLiteral("node1"))->setTitle(QString(1000, QLatin1Char('y')));
        const QString text = QString("$(ut)").repeated(512); // 1,024,000 bytes of titles
        const qint64 budget = project->placeholderRunBudget();
        QCOMPARE(budget, FhProject::MinPlaceholderRunBytes);
        const FhPanoramaNodeSPtr node = project->nodeAt(0);
        project->startIncludeRun();
        const qint64 within = budget / (2 * 1000 * 512);
        for (qint64 i = 0; i < within; ++i)
            QCOMPARE(node->expandVariables(text).size(), 512 * 1000);
        QCOMPARE(node->expandVariables(text), text);
        const QStringList refusals = project->takePlaceholderRefusals();
        QCOMPARE(refusals.size(), 1);
        QVERIFY2(refusals.first().endsWith(
                     QStringLiteral(" is left unexpanded: with it the placeholders of one export would put in more "
                                    "than 64 MB")),
                 qPrintable(refusals.first()));
        project->takeIncludeReport();
        // The next run, or a text outside one, has the budget again.
        QCOMPARE(node->expandVariables(text).size(), 512 * 1000);
    }

    // An export's writers ask for the same texts on every thread at once.
    // Whatever the nodes, their texts that grow by their own placeholders,
    // the writers and the threads, the run spends at most its budget, and
    // no more than what the texts put into what they gave plus each refused
    // text's own budget once; it holds one text's budget at once beside
    // what the other threads' texts hold short of a large text; what every
    // text gives and what the run is told do not depend on the threads.
    void runCostSharedByThreads()
    {
        const bool held = PropertyCheck::check("a run's placeholders cost what its texts do, on any threads", 12, [] {
            const int nodes = *rc::gen::inRange(1, 13);
            const int hotspots = *rc::gen::inRange(0, 3); // texts of each node naming its title
            const int writers = *rc::gen::inRange(2, 7);
            const int threads = *rc::gen::inRange(2, 9);
            QList<NodeSpec> specs;
            QList<QPair<int, QString>> texts; // the node asked, the text
            for (int n = 0; n < nodes; ++n) {
                const bool grows = *rc::gen::weightedElement<bool>({{3, true}, {1, false}});
                // Long enough that the rounds take it past its budget.
                const QString filler(*rc::gen::inRange(600, 3000), QLatin1Char('x'));
                const QString title = grows ? QStringLiteral("$(ut)$(ut)") + filler : QStringLiteral("Room $(y)");
                specs.append({QStringLiteral("node%1").arg(n), nodeXml(title, QStringLiteral("/data/n%1.jpg").arg(n))});
                texts.append({n, title});
                for (int h = 0; h < hotspots; ++h)
                    texts.append({n, QStringLiteral("Go to $(ut) (%1)").arg(h)});
            }
            // Each text once per writer, the writers of one text side by side.
            const auto run = [&](int threadCount, qint64 *cost) {
                HlvPanoramaProjectSPtr project = makeTour(specs);
                RC_ASSERT(project);
                QStringList given(texts.size() * writers);
                project->startIncludeRun();
                FhParallel::forEach(
                    given.size(),
                    [&](qsizetype i) {
                        const QPair<int, QString> &text = texts.at(i / writers);
                        given[i] = project->nodeAt(text.first)->expandVariables(text.second);
                    },
                    threadCount);
                const FhProject::PlaceholderCost spent = project->placeholderRunCost();
                *cost = spent.put;
                RC_ASSERT(spent.put <= project->placeholderRunBudget());
                RC_ASSERT(spent.mostHeld
                          <= FhPlaceholderBudget::MaxTextBytes + (threadCount - 1) * FhPlaceholderBudget::LargeTextBytes);
                QStringList refusals = project->takePlaceholderRefusals();
                project->takeIncludeReport();
                std::sort(refusals.begin(), refusals.end());
                return std::make_pair(given, refusals);
            };
            qint64 alone = 0;
            qint64 shared = 0;
            const auto one = run(1, &alone);
            const auto many = run(threads, &shared);
            RC_ASSERT(many.first == one.first);
            RC_ASSERT(many.second == one.second);
            qint64 bound = 0;
            QSet<QString> refused;
            for (qsizetype i = 0; i < one.first.size(); ++i) {
                const QPair<int, QString> &text = texts.at(i / writers);
                if (one.first.at(i) == text.second && text.second.contains(QLatin1String("$(")))
                    refused.insert(QString::number(text.first) + QLatin1Char(' ') + text.second);
                else
                    bound += 2 * one.first.at(i).size();
            }
            bound += refused.size() * FhPlaceholderBudget::MaxTextBytes;
            RC_ASSERT(one.second.size() == refused.size());
            RC_ASSERT(alone <= bound);
            RC_ASSERT(shared <= bound);
        });
        QVERIFY(held);
    }

    // Texts that grow past what the run may spend: it spends no more than
    // that on any number of threads, holds one text's budget at once beside
    // what the other threads' texts hold short of a large text, and is
    // refused in the run's sentence.
    void runBudgetHeldOnAnyThreads_data()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("one-thread") << 1;
        QTest::newRow("eight-threads") << 8;
    }

    void runBudgetHeldOnAnyThreads()
    {
        QFETCH(int, threads);
        const qint64 texts = 2 * FhProject::MinPlaceholderRunBytes / FhPlaceholderBudget::MaxTextBytes;
        QList<NodeSpec> specs;
        for (int n = 0; n < texts; ++n)
            specs.append({QStringLiteral("node%1").arg(n),
                          nodeXml(QStringLiteral("$(ut)$(ut)") + QString(1000, QLatin1Char('x')), QString())});
        HlvPanoramaProjectSPtr project = makeTour(specs);
        QVERIFY(project);
        QCOMPARE(project->placeholderRunBudget(), FhProject::MinPlaceholderRunBytes);
        project->startIncludeRun();
        FhParallel::forEach(
            texts,
            [&](qsizetype i) {
                const FhPanoramaNodeSPtr node = project->nodeAt(int(i));
                node->expandVariables(node->config()->userdata()->title());
            },
            threads);
        const FhProject::PlaceholderCost cost = project->placeholderRunCost();
        const QStringList refusals = project->takePlaceholderRefusals();
        project->takeIncludeReport();
        QVERIFY2(cost.put <= FhProject::MinPlaceholderRunBytes, qPrintable(QString::number(cost.put)));
        QVERIFY2(cost.mostHeld
                     <= FhPlaceholderBudget::MaxTextBytes + (threads - 1) * FhPlaceholderBudget::LargeTextBytes,
                 qPrintable(QString::number(cost.mostHeld)));
        QCOMPARE(refusals.size(), texts);
        const QString runSentence =
            QStringLiteral(" is left unexpanded: with it the placeholders of one export would put in more than 64 MB");
        QVERIFY(std::any_of(refusals.begin(), refusals.end(),
                            [&](const QString &sentence) { return sentence.endsWith(runSentence); }));
    }

private:
    QTemporaryDir m_settingsDir;
};

QTEST_GUILESS_MAIN(tst_Placeholders)
#include "tst_placeholders.moc"
