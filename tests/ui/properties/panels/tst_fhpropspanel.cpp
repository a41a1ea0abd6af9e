// The collapsible-section base of the property panels: open states kept in
// the settings from one panel to the next, and solo mode, clicked on the
// section headers as the user does.

#include "../../mainwindow/docktestfixture.h"
#include "fhcollapseheader.h"
#include "fhpropspanel.h"
#include "uitestsupport.h"

#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <QVBoxLayout>

namespace {

// A panel of three sections, as a derived panel builds them.
class ThreeSections : public FhPropsPanel
{
public:
    // What a subclass's own sections call to open one of them.
    using FhPropsPanel::openPropertiesHeader;

    // Headers and bodies are children of the panel, so the panel deletes them. An empty title list
    // is fine: the loop body, and with it titles.first(), never runs.
    ThreeSections(QSharedPointer<FhPanoProjectController> c, const QStringList &titles, QWidget *parent = nullptr)
        : FhPropsPanel(c, parent)
    {
        for (const QString &t : titles) {
            auto *body = new QLabel(t + QStringLiteral(" body"), this);
            auto *h = new FhCollapseHeader(t, body, this);
            panelLayout()->addWidget(h);
            panelLayout()->addWidget(body);
            // The second argument is the state used when nothing is saved: only the first section
            // starts open. That is where the {true, false, false} in the test rows comes from.
            addCollapseHeader(h, t == titles.first());
            bodies << body;
        }
        panelLayout()->addStretch();
    }
    FhCollapseHeader *header(int i) const { return collapseHeaders().at(i); }
    // In section order, so bodies.at(i) belongs to header(i). The pointers don't own the labels.
    QList<QLabel *> bodies;
};

// The same sections shown in German, as a panel builds them from the titles
// of its source.
class GermanTitles : public QTranslator
{
public:
    // No .qm file is loaded, so the base class would report empty, and installTranslator() returns
    // false for an empty translator.
    bool isEmpty() const override { return false; }
    QString translate(const char *, const char *source, const char *, int) const override
    {
        static const QHash<QString, QString> german{{QStringLiteral("Background Sound"), QStringLiteral("Hintergrundton")},
                                                    {QStringLiteral("Input"), QStringLiteral("Eingabe")},
                                                    {QStringLiteral("Viewing Limits"), QStringLiteral("Sichtgrenzen")}};
        // A text that isn't in the table gives a null string, which Qt takes as "no translation",
        // so the source text is shown. The context is ignored.
        return german.value(QString::fromUtf8(source));
    }
};

// Shows translated titles but also hands over the source title, so that the shown text and the
// settings key can differ. Titles are translated once, in the constructor, so a translator has to
// be installed before the panel is built.
class TranslatedSections : public FhPropsPanel
{
public:
    explicit TranslatedSections(QSharedPointer<FhPanoProjectController> c) : FhPropsPanel(c, nullptr)
    {
        static const char *const titles[] = {"Background Sound", "Input", "Viewing Limits"};
        for (const char *t : titles) {
            auto *body = new QLabel(this);
            auto *h = new FhCollapseHeader(QCoreApplication::translate("TranslatedSections", t), body, this);
            panelLayout()->addWidget(h);
            panelLayout()->addWidget(body);
            // Comparing pointers is enough here, since t is copied from the array itself.
            addCollapseHeader(h, t == titles[0], t);
        }
    }
};

QList<bool> openStates(const FhPropsPanel &p)
{
    QList<bool> states;
    for (FhCollapseHeader *h : p.collapseHeaders())
        states << h->isExpanded();
    return states;
}

// Clicks 40 pixels from the left edge at half height. The point has to stay outside soloZone(),
// where a click switches solo mode instead of just turning the section round.
void clickTitle(FhCollapseHeader *h)
{
    QTest::mouseClick(h, Qt::LeftButton, Qt::NoModifier, QPoint(40, h->height() / 2));
}

} // namespace

// Qt Test runs all test functions on one object, so the settings and the tour are shared between
// them and only init() separates one run from the next.
class TstFhPropsPanel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void openStatesAreRemembered_data();
    void openStatesAreRemembered();
    void openStatesOutliveALanguageSwitch_data();
    void openStatesOutliveALanguageSwitch();
    void soloModeOpensOneSectionOfThisPanel_data();
    void soloModeOpensOneSectionOfThisPanel();
    void soloButtonSwitchesEveryHeader();
    void openPropertiesHeaderFollowsSoloMode();

private:
    const QStringList m_titles{QStringLiteral("Background Sound"), QStringLiteral("Input"),
                               QStringLiteral("Viewing Limits")};
    // Declared before m_tour, so it is constructed first and destroyed last.
    FhTest::IsolatedSettings m_settings;
    DockFixture::Tour m_tour;
};

// Qt Test calls this before each data row as well. Panels write their states when destroyed, so
// without the clearing one row's states would become the next row's saved input.
void TstFhPropsPanel::init()
{
    m_settings.clear();
}

// "saved" holds keys without their group prefix, "expected" the open states in section order. In
// the second row Background_Sound turns the default true into false, while Input has no key and
// keeps its default.
void TstFhPropsPanel::openStatesAreRemembered_data()
{
    QTest::addColumn<QVariantMap>("saved");
    QTest::addColumn<QList<bool>>("expected");
    QTest::newRow("nothing saved takes the defaults") << QVariantMap() << QList<bool>{true, false, false};
    QTest::newRow("spaces become underscores")
        << QVariantMap{{QStringLiteral("Background_Sound"), false}, {QStringLiteral("Viewing_Limits"), true}}
        << QList<bool>{false, false, true};
    // The key holds the title as shown, so another spelling starts afresh.
    QTest::newRow("another title is another key")
        << QVariantMap{{QStringLiteral("Background Sound"), false}, {QStringLiteral("Hintergrundton"), false}}
        << QList<bool>{true, false, false};
}

void TstFhPropsPanel::openStatesAreRemembered()
{
    QFETCH(QVariantMap, saved);
    QFETCH(QList<bool>, expected);
    {
        QSettings s;
        for (auto it = saved.constBegin(); it != saved.constEnd(); ++it)
            s.setValue(QStringLiteral("mainwindow/savedPropsPanelOpen/") + it.key(), it.value());
    }
    {
        ThreeSections p(m_tour.controller, m_titles);
        // isVisible() is false for a child of a hidden panel, so the body checks below need the
        // panel shown.
        p.show();
        QCOMPARE(openStates(p), expected);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(p.bodies.at(i)->isVisible(), expected.at(i));
        // The user turns the first two round; nothing is written yet.
        clickTitle(p.header(0));
        clickTitle(p.header(1));
        // No row saves Input, so this expects the key to be still missing after the click. It
        // appears only when the panel is destroyed at the end of the block.
        QCOMPARE(QSettings().value(QStringLiteral("mainwindow/savedPropsPanelOpen/Input")).isValid(),
                 saved.contains(QStringLiteral("Input")));
        FhTest::saveScreenshot(&p, QStringLiteral("fhpropspanel"));
    }
    QSettings s;
    QCOMPARE(s.value(QStringLiteral("mainwindow/savedPropsPanelOpen/Background_Sound")).toBool(), !expected.at(0));
    // Input starts closed in every row, so true is expected here, which a missing key could not
    // give.
    QCOMPARE(s.value(QStringLiteral("mainwindow/savedPropsPanelOpen/Input")).toBool(), !expected.at(1));
    QCOMPARE(s.value(QStringLiteral("mainwindow/savedPropsPanelOpen/Viewing_Limits")).toBool(), expected.at(2));

    // Two panels with one title share the key; the one destroyed last wins.
    auto *first = new ThreeSections(m_tour.controller, m_titles);
    // Both are on the heap so that the test picks the order of destruction: second writes false,
    // then first overwrites it with true.
    auto *second = new ThreeSections(m_tour.controller, m_titles);
    first->header(2)->setExpanded(true);
    second->header(2)->setExpanded(false);
    delete second;
    delete first;
    QCOMPARE(QSettings().value(QStringLiteral("mainwindow/savedPropsPanelOpen/Viewing_Limits")).toBool(), true);
}

void TstFhPropsPanel::openStatesOutliveALanguageSwitch_data()
{
    QTest::addColumn<QVariantMap>("saved");
    QTest::addColumn<QList<bool>>("expected");
    QTest::newRow("nothing saved takes the defaults") << QVariantMap() << QList<bool>{true, false, false};
    QTest::newRow("kept under the source title")
        << QVariantMap{{QStringLiteral("Background_Sound"), false}, {QStringLiteral("Input"), true}}
        << QList<bool>{false, true, false};
    // A state an earlier version kept under the title it showed.
    QTest::newRow("kept under the shown title")
        << QVariantMap{{QStringLiteral("Eingabe"), true}, {QStringLiteral("Sichtgrenzen"), true}} << QList<bool>{true, true, true};
    // With both keys present, Input = false beats Eingabe = true and the section stays closed. The
    // shown title counts only when the source title has no key, as in the row before.
    QTest::newRow("the source title wins")
        << QVariantMap{{QStringLiteral("Input"), false}, {QStringLiteral("Eingabe"), true}} << QList<bool>{true, false, false};
}

void TstFhPropsPanel::openStatesOutliveALanguageSwitch()
{
    QFETCH(QVariantMap, saved);
    QFETCH(QList<bool>, expected);
    {
        QSettings s;
        for (auto it = saved.constBegin(); it != saved.constEnd(); ++it)
            s.setValue(QStringLiteral("mainwindow/savedPropsPanelOpen/") + it.key(), it.value());
    }
    GermanTitles german;
    QVERIFY(QCoreApplication::installTranslator(&german));
    {
        TranslatedSections p(m_tour.controller);
        p.show();
        // Makes sure the German title is really shown; otherwise the rows would not test two
        // different titles.
        QCOMPARE(p.collapseHeaders().at(1)->title(), QStringLiteral("Eingabe"));
        QCOMPARE(openStates(p), expected);
        clickTitle(p.collapseHeaders().at(1));
    }
    // Has to come after the German panel has written its states and before the English one is
    // built, which would otherwise get German titles too.
    QCoreApplication::removeTranslator(&german);
    // Written under the source titles: the English panel finds them.
    QSettings s;
    QCOMPARE(s.value(QStringLiteral("mainwindow/savedPropsPanelOpen/Input")).toBool(), !expected.at(1));
    QCOMPARE(s.value(QStringLiteral("mainwindow/savedPropsPanelOpen/Viewing_Limits")).toBool(), expected.at(2));
    QCOMPARE(s.value(QStringLiteral("mainwindow/savedPropsPanelOpen/Background_Sound")).toBool(), expected.at(0));
    // An Eingabe key may remain if the row put it there, but the panel must not add one.
    QVERIFY(!s.contains(QStringLiteral("mainwindow/savedPropsPanelOpen/Eingabe")) || saved.contains(QStringLiteral("Eingabe")));
    TranslatedSections english(m_tour.controller);
    QCOMPARE(english.collapseHeaders().at(1)->isExpanded(), !expected.at(1));
}

void TstFhPropsPanel::soloModeOpensOneSectionOfThisPanel_data()
{
    QTest::addColumn<bool>("solo");
    QTest::addColumn<QList<bool>>("expected");
    QTest::newRow("solo closes the others") << true << QList<bool>{false, false, true};
    QTest::newRow("without solo nothing else changes") << false << QList<bool>{true, true, true};
}

void TstFhPropsPanel::soloModeOpensOneSectionOfThisPanel()
{
    QFETCH(bool, solo);
    QFETCH(QList<bool>, expected);
    ThreeSections p(m_tour.controller, m_titles);
    ThreeSections other(m_tour.controller, m_titles);
    p.setSoloMode(solo);
    other.setSoloMode(solo);
    // setExpanded() doesn't apply solo mode: section 0 stays open beside section 1 even in the
    // solo row, so both panels start from {true, true, false}.
    p.header(1)->setExpanded(true);
    other.header(1)->setExpanded(true);
    p.show();
    clickTitle(p.header(2));
    QCOMPARE(openStates(p), expected);
    // The click in p must leave the other panel alone, even with solo mode on in both.
    QCOMPARE(openStates(other), (QList<bool>{true, true, false}));
    // Closing a section never opens another.
    clickTitle(p.header(2));
    // The solo row now expects all three closed, the other row {true, true, false}.
    expected[2] = false;
    QCOMPARE(openStates(p), expected);
}

void TstFhPropsPanel::soloButtonSwitchesEveryHeader()
{
    ThreeSections p(m_tour.controller, m_titles);
    p.show();
    QSignalSpy toggled(&p, &FhPropsPanel::signalToggleSoloMode);
    FhCollapseHeader *h = p.header(1);
    // soloZone() is in the header's own coordinates, as mouseClick() expects.
    QTest::mouseClick(h, Qt::LeftButton, Qt::NoModifier, h->soloZone().center());
    // Checked first, because at(0) below needs a recorded signal.
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(toggled.at(0).at(0).toBool(), true);
    QVERIFY(p.soloMode());
    for (FhCollapseHeader *each : p.collapseHeaders())
        QVERIFY(each->isSoloMode());
    // The solo click opened its own section, which now stands alone.
    QCOMPARE(openStates(p), (QList<bool>{false, true, false}));
}

void TstFhPropsPanel::openPropertiesHeaderFollowsSoloMode()
{
    ThreeSections p(m_tour.controller, m_titles);
    p.show();
    p.openPropertiesHeader(p.header(2));
    QCOMPARE(openStates(p), (QList<bool>{true, false, true}));
    p.setSoloMode(true);
    // Switching solo mode on closes nothing by itself; sections 0 and 2 both stay open until the
    // next one is opened.
    QCOMPARE(openStates(p), (QList<bool>{true, false, true}));
    p.openPropertiesHeader(p.header(1));
    QCOMPARE(openStates(p), (QList<bool>{false, true, false}));
    QVERIFY(p.bodies.at(1)->isVisible());
    QVERIFY(!p.bodies.at(0)->isVisible());
}

// The moc include below is needed because a class with Q_OBJECT is defined in this .cpp rather
// than in a header.
QTEST_MAIN(TstFhPropsPanel)
#include "tst_fhpropspanel.moc"
