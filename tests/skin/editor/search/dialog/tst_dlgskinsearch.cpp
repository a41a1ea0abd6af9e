// The search window offscreen on a real document and controller, with a
// timer the test fires itself: typing bursts, the category box and "Exact
// Match", clicks and double-clicks on groups, the replace toggle, check
// boxes and "Replace", the warnings list; asserting on the groups and
// lines the user sees, the selection, the undo stack and the skin file.

#include "../../core/search/searchtestskin.h"

#include "dlgskinsearch.h"
#include "searchresultwidget.h"
#include "skinelementimage.h"
#include "skinelementnodeimage.h"
#include "skinsearchhost.h"
#include "skinsearchtimer.h"
#include "skinziparchive.h"
#include "uitestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using SearchTest::Fixture;
using SearchTest::field;

namespace {

// Stands in for the dialog's timer so that a test decides when an interval ends. As the typing
// test below shows, the dialog searches at once while the timer is idle and starts it; what is
// asked while it is active waits for timeout.
class ManualTimer : public SkinSearchTimer
{
public:
    void start() override
    {
        m_active = true;
        ++starts;
    }
    bool isActive() const override { return m_active; }
    int interval() const override { return 500; }
    // The interval has passed.
    void fire()
    {
        // Cleared before the signal, because the dialog may start the timer again while handling
        // it. Clearing afterwards would wipe that new start, and the dialog would take a running
        // interval for an idle one.
        m_active = false;
        emit timeout();
    }
    // Counts the intervals begun. The tests read it to tell a search that ran from a request that
    // is waiting or was not made.
    int starts = 0;

private:
    bool m_active = false;
};

// The editor window as the dialog sees it.
class Window : public QWidget, public SkinSearchHost
{
public:
    void revealInTree() override { ++treeReveals; }
    void revealInCanvas() override { ++canvasReveals; }
    int treeReveals = 0;
    int canvasReveals = 0;
};

// Members are built in this order and destroyed in reverse: the dialog takes the document, window,
// controller and timer, so it has to come last and goes first. Moving it up would hand it members
// not yet constructed.
struct Harness {
    Fixture fx;
    Window window;
    ManualTimer *timer = new ManualTimer;
    DlgSkinSearch dialog{fx.document, &window, fx.controller, timer};

    Harness()
    {
        dialog.resize(700, 700);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }
    QLineEdit *searchField() { return dialog.findChild<QLineEdit *>(QStringLiteral("searchField")); }
    QLineEdit *replaceField() { return dialog.findChild<QLineEdit *>(QStringLiteral("replaceField")); }
    QComboBox *category() { return dialog.findChild<QComboBox *>(QStringLiteral("category")); }
    QCheckBox *exact()
    {
        for (QCheckBox *b : dialog.findChildren<QCheckBox *>()) {
            if (b->text() == QLatin1String("Exact Match"))
                return b;
        }
        return nullptr;
    }
    // Lets deferred deletions run, as the event loop does between user actions.
    void settle()
    {
        QCoreApplication::processEvents();
        // processEvents() leaves deferred deletions alone, so they are sent by hand. Until then
        // the widgets of a replaced list can still be children of the dialog, and dividers() could
        // count them. Group pointers taken before a rebuild must not be used after this call.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Keeps the order of the list and its repeats: two elements with one ID give two equal titles,
    // as warningsList() expects for "pdf".
    QStringList titles() const
    {
        QStringList out;
        for (SearchResultWidget *w : dialog.resultWidgets())
            out << w->title();
        return out;
    }
    // Gives the first group of that title, so the upper of two equal ones, and null when there is
    // none.
    SearchResultWidget *group(const QString &title) const
    {
        for (SearchResultWidget *w : dialog.resultWidgets()) {
            if (w->title() == title)
                return w;
        }
        return nullptr;
    }
    // The text is the label's rich text, so the part that was found comes back within its bold
    // tags and the expected lines have to spell them out.
    static QStringList lines(const SearchResultWidget *w)
    {
        QStringList out;
        for (const QLabel *l : w->lineLabels())
            out << l->text();
        return out;
    }
    int dividers() const
    {
        int n = 0;
        for (const QFrame *f : dialog.findChildren<QFrame *>()) {
            // QLabel is a QFrame too, so the search by class also returns the labels; the line
            // shape leaves the dividers. Lines stand between groups, so 5 groups have 4.
            if (f->frameShape() == QFrame::HLine && f->isVisible())
                ++n;
        }
        return n;
    }
};

} // namespace

class tst_DlgSkinSearch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { skinVocabularyTables(); }

    void windowAtStart()
    {
        Harness h;
        QCOMPARE(h.dialog.windowTitle(), QStringLiteral("Search Skin"));
        QVERIFY(h.dialog.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(h.searchField()->placeholderText(), QStringLiteral("Search"));
        QStringList categories;
        // Text and stored number are joined, since the numbers do not follow the order of the box:
        // "Elements" carries 3 and stands before "Action Targets" with 2. The number is what
        // search() and the engine use, so an index must not be passed in its place.
        for (int i = 0; i < h.category()->count(); ++i)
            categories << h.category()->itemText(i) + QLatin1Char('=') + h.category()->itemData(i).toString();
        QCOMPARE(categories, (QStringList{"Everywhere=0", "IDs=1", "Elements=3", "Variables=4", "Action Targets=2",
                                          "Values=5", "Tags=6", "Notes=7"}));
        QVERIFY(!h.replaceField()->isVisible());
        QVERIFY(h.dialog.resultWidgets().isEmpty());

        // "Close" hides the window and keeps its list for the next request.
        h.dialog.search(1, QStringLiteral("mark"), true);
        QVERIFY(FhTest::clickButton(&h.dialog, QStringLiteral("Close")));
        QVERIFY(!h.dialog.isVisible());
        h.dialog.show();
        QCOMPARE(h.titles(), QStringList{"mark"});
    }

    void typingBurstSearchesAtFirstKeyAndWhenTheTimerFires()
    {
        Harness h;
        QTest::keyClicks(h.searchField(), QStringLiteral("scor"));
        // The first key ran a search (of one character: nothing listed), the rest wait.
        QCOMPARE(h.timer->starts, 1);
        QVERIFY(h.dialog.resultWidgets().isEmpty());
        QVERIFY(!FhTest::labelTexts(&h.dialog).contains(QStringLiteral("No results")));
        // The three keys that came while the timer was active left one request, which now runs
        // with the whole text "scor" and begins a second interval.
        h.timer->fire();
        QCOMPARE(h.timer->starts, 2);
        QCOMPARE(h.dialog.engine().searchText, QStringLiteral("scor"));
        // Element groups in tree order, then the variable groups.
        QCOMPARE(h.titles(), (QStringList{"title", "ext", "score", "score2", "label"}));
        h.settle();
        QCOMPARE(h.dividers(), 4);
        // Nothing more was asked: the next interval passes without a search.
        h.timer->fire();
        // With no request waiting the interval just ends, so the count stays at 2 and the next key
        // would search at once.
        QCOMPARE(h.timer->starts, 2);
        h.settle();
        QVERIFY(!FhTest::saveScreenshot(&h.dialog, QStringLiteral("skin-search-results")).isEmpty());
    }

    void shortTexts_data()
    {
        // The last column separates two empty lists: "No results" appears when a search ran and
        // found nothing, and stays away when the text was too short to be searched.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("noResults");
        QTest::newRow("one-character-not-searched") << "o" << false << QStringList() << false;
        // One character is enough with "Exact Match". The text "t" finds nothing as a whole, so
        // the list is empty but the message appears.
        QTest::newRow("one-character-exact-searched") << "t" << true << QStringList() << true;
        QTest::newRow("two-characters-searched") << "t1" << false << QStringList{"clone"} << false;
        QTest::newRow("empty-not-searched") << "" << true << QStringList() << false;
    }
    void shortTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, exact);
        Harness h;
        if (exact)
            QTest::mouseClick(h.exact(), Qt::LeftButton);
        // Switching the box may have begun an interval; ending it lets the typing start from an
        // idle timer in every row.
        h.timer->fire();
        QTest::keyClicks(h.searchField(), text);
        h.timer->fire();
        QTEST(h.titles(), "titles");
        QTEST(FhTest::labelTexts(&h.dialog).contains(QStringLiteral("No results")), "noResults");
    }

    void everywhereGroupsHitsInSearchOrder()
    {
        Harness h;
        h.dialog.search(0, QStringLiteral("btn"), false);
        QCOMPARE(h.titles(), (QStringList{"title", "mark", "code", "btnPlay"}));
        h.settle();
        QCOMPARE(h.dividers(), 3);
        // Targets, then the element uses, then the values, each once.
        QCOMPARE(Harness::lines(h.group(QStringLiteral("title"))),
                 (QStringList{"Action (Mouse Click -> Pan Left) - Target: <b>btn</b>Play",
                              "Action (Mouse Click -> Pan Right) - Target: %<b>btn</b>Play",
                              "Action (Mouse Click -> Set Value) - Value: <b>btn</b>Play",
                              "Action (Mouse Click -> Set Value) - Action Value: <b>btn</b>Play"}));
        // Its action's target names a variable, which the variable uses list.
        QCOMPARE(Harness::lines(h.group(QStringLiteral("btnPlay"))),
                 (QStringList{"Element ID: <b>btn</b>Play",
                              "Action (Mouse Click -> Set Variable Value) - Variable: <b>btn</b>Play"}));
    }

    void categoryBoxNarrowsTheSearch()
    {
        Harness h;
        QTest::keyClicks(h.searchField(), QStringLiteral("btn"));
        h.timer->fire();
        // The entry is chosen by its stored number, 1 for IDs. The interval begun by the fire()
        // above is still active, so the new category waits for the next one; of the four groups
        // for "btn" one is left.
        h.category()->setCurrentIndex(h.category()->findData(1));
        h.timer->fire();
        QCOMPARE(h.titles(), QStringList{"btnPlay"});
        QCOMPARE(h.dialog.engine().category, 1);
    }

    void clickSelectsAndRevealsTheElement()
    {
        Harness h;
        h.dialog.search(0, QStringLiteral("btn"), false);
        // With another element selected first, the check below shows that a click replaces the
        // selection and does not add to it.
        h.fx.document->addToSelection(h.fx.byId(QStringLiteral("title")));
        QTest::mouseClick(h.group(QStringLiteral("mark")), Qt::LeftButton, {}, QPoint(4, 4));
        h.settle();
        const SkinElementSPtr mark = h.fx.byId(QStringLiteral("mark"));
        QCOMPARE(h.fx.document->selectedElements, QList<SkinElementSPtr>{mark});
        QCOMPARE(h.fx.document->activeElement(), mark);
        QCOMPARE(h.window.treeReveals, 1);
        QCOMPARE(h.window.canvasReveals, 1);
        // The list follows through the throttle.
        h.timer->fire();
        QCOMPARE(h.titles(), (QStringList{"title", "mark", "code", "btnPlay"}));

        // A variable is not part of the element selection; the click announces it by this signal
        // instead, so the spy has to be in place before the click.
        QSignalSpy selected(h.fx.document.data(), &SkinModel2::variableSelected);
        h.dialog.search(4, QStringLiteral("score"), true);
        // The interval begun by the last fire() is still running, so the variable search waited
        // until now; without this the old "btn" groups would still be listed.
        h.timer->fire();
        QTest::mouseClick(h.group(QStringLiteral("score")), Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().first().value<SkinVariable *>(), h.fx.document->findVariable(QStringLiteral("score")));
    }

    void doubleClickClosesAfterSelecting()
    {
        Harness h;
        h.dialog.search(1, QStringLiteral("mark"), true);
        h.settle();
        // A double click starts with a press and a release.
        SearchResultWidget *mark = h.group(QStringLiteral("mark"));
        // There is no fire() between these events: the selection made by the first click asks for
        // a new list, and building it would replace the widget that the double click is sent to.
        QTest::mousePress(mark, Qt::LeftButton, {}, QPoint(4, 4));
        QTest::mouseRelease(mark, Qt::LeftButton, {}, QPoint(4, 4));
        QTest::mouseDClick(mark, Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(!h.dialog.isVisible());
        QCOMPARE(h.fx.document->activeElement(), h.fx.byId(QStringLiteral("mark")));
    }

    void replaceToggleShowsBoxesOfEveryGroup()
    {
        Harness h;
        h.dialog.search(5, QStringLiteral("example"), false);
        auto *toggle = h.dialog.findChild<QToolButton *>(QStringLiteral("replaceToggle"));
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(h.dialog.replaceMode());
        QVERIFY(h.replaceField()->isVisible());
        for (SearchResultWidget *w : h.dialog.resultWidgets()) {
            for (QCheckBox *b : w->checkBoxes())
                QVERIFY(!b->isHidden() && b->isChecked());
        }
        // Groups listed later follow the mode.
        QTest::keyClick(h.searchField(), Qt::Key_Backspace);
        // Builds the list for "exampl", one letter shorter and still found, so the boxes below
        // belong to new widgets made while replace mode was on.
        h.timer->fire();
        QVERIFY(!h.dialog.resultWidgets().isEmpty());
        QVERIFY(!h.dialog.resultWidgets().first()->checkBoxes().first()->isHidden());
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(!h.replaceField()->isVisible());
        QVERIFY(h.dialog.resultWidgets().first()->checkBoxes().first()->isHidden());

        // Reset leaves replace mode and empties the list without searching.
        h.dialog.setReplaceMode(true);
        // Ends a running interval, so that a search asked for by the reset would start at once and
        // raise the count. The unchanged count then shows that there was none.
        h.timer->fire();
        const int starts = h.timer->starts;
        h.dialog.resetSearch();
        QVERIFY(!h.dialog.replaceMode());
        QVERIFY(h.dialog.resultWidgets().isEmpty());
        QVERIFY(h.searchField()->text().isEmpty());
        QCOMPARE(h.timer->starts, starts);
    }

    void clearedBoxStaysClearedAfterAClickRebuildsTheList()
    {
        Harness h;
        h.dialog.search(5, QStringLiteral("example"), false);
        h.dialog.setReplaceMode(true);
        h.settle();
        QTest::mouseClick(h.group(QStringLiteral("ext"))->checkBoxes().first(), Qt::LeftButton);
        QVERIFY(!h.group(QStringLiteral("ext"))->checkBoxes().first()->isChecked());
        // A click on another hit changes the selection: the list is built anew.
        SearchResultWidget *before = h.group(QStringLiteral("vid"));
        QTest::mouseClick(before, Qt::LeftButton, {}, QPoint(4, 4));
        h.timer->fire();
        h.settle();
        // The old widget is compared by address and not read, since settle() may have deleted it.
        QVERIFY(h.group(QStringLiteral("vid")) != before);
        // The cleared box is remembered across the rebuild while the search stays the same; the
        // other hits come back checked.
        QVERIFY(!h.group(QStringLiteral("ext"))->checkBoxes().first()->isChecked());
        QVERIFY(h.group(QStringLiteral("vid"))->checkBoxes().first()->isChecked());
        QVERIFY(h.group(QStringLiteral("title"))->checkBoxes().first()->isChecked());

        QTest::keyClicks(h.replaceField(), QStringLiteral("sample"));
        QVERIFY(FhTest::clickButton(&h.dialog, QStringLiteral("Replace")));
        const SkinModel2 &d = *h.fx.document;
        // "ext" was left out, so its URL keeps "example.org"; the two checked hits become
        // "sample.org" and share one undo entry.
        QCOMPARE(field(d, "ext.url"), QStringLiteral("https://example.org/$(*score)"));
        QCOMPARE(field(d, "vid.file"), QStringLiteral("https://sample.org/movie.mp4"));
        QCOMPARE(field(d, "title.action1.value"), QStringLiteral("https://sample.org/tour"));
        QCOMPARE(h.fx.stack()->count(), 1);
        QCOMPARE(h.fx.stack()->text(0), QStringLiteral("Replace Text"));
        // Searched again: what is left is the hit the user kept out.
        h.timer->fire();
        QCOMPARE(h.titles(), QStringList{"ext"});
        QVERIFY(!h.group(QStringLiteral("ext"))->checkBoxes().first()->isChecked());
        QVERIFY(h.dialog.replaceMode());
        QCOMPARE(h.replaceField()->text(), QStringLiteral("sample"));
    }

    void newSearchChecksEveryHitAgain()
    {
        Harness h;
        h.dialog.search(5, QStringLiteral("example"), false);
        h.dialog.setReplaceMode(true);
        h.settle();
        QTest::mouseClick(h.group(QStringLiteral("ext"))->checkBoxes().first(), Qt::LeftButton);
        h.timer->fire();
        // A different text is a new search, so the memory of cleared boxes ends here: "ext" is
        // found again and comes back checked.
        h.dialog.search(5, QStringLiteral("example.org"), false);
        h.timer->fire();
        QVERIFY(h.group(QStringLiteral("ext"))->checkBoxes().first()->isChecked());
    }

    void replaceWithNothingListedMakesNoEntry()
    {
        Harness h;
        h.dialog.setReplaceMode(true);
        QTest::keyClicks(h.replaceField(), QStringLiteral("x"));
        QVERIFY(FhTest::clickButton(&h.dialog, QStringLiteral("Replace")));
        // An undo entry without an edit would give the user a step that does nothing, so the stack
        // has to stay empty.
        QCOMPARE(h.fx.stack()->count(), 0);
    }

    void renameVariableOfASavedSkin()
    {
        // The saves compare byte for byte: their entries' time stamps must not cross a
        // two-second step of the ZIP clock between them.
        struct PinnedClock
        {
            // The clock is set for the life of this local object, so the destructor takes it off
            // at the end of the test even when a failed check returns early, and later tests do
            // not run with a fixed time.
            PinnedClock() { SkinZipArchive::setClock([] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)); }); }
            ~PinnedClock() { SkinZipArchive::setClock(nullptr); }
        } pinned;
        QTemporaryDir dir;
        const QString original = dir.filePath(QStringLiteral("original.fhsk"));
        {
            Fixture fx;
            QCOMPARE(fx.document->save(original, false), 0);
        }
        QFile f(original);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray originalBytes = f.readAll();
        f.close();

        const SkinModel2SPtr document = SkinDocTest::newDocument();
        QCOMPARE(document->loadSkin(original, false), 0);
        QSharedPointer<FhSkinController> controller(new FhSkinController(document, nullptr));
        Window window;
        auto *timer = new ManualTimer;
        DlgSkinSearch dialog(document, &window, controller, timer);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // As the editor opens it for a rename of the variable.
        dialog.search(4, QStringLiteral("score"), true);
        dialog.setReplaceMode(true);
        auto *replaceField = dialog.findChild<QLineEdit *>(QStringLiteral("replaceField"));
        // Replace mode has to put the focus in the replace field, since a user who asked for a
        // rename types the new name next.
        QVERIFY(replaceField->hasFocus());
        QTest::keyClicks(replaceField, QStringLiteral("points"));
        QVERIFY(FhTest::clickButton(&dialog, QStringLiteral("Replace")));
        QCOMPARE(controller->undoStack()->count(), 1);

        const QString renamed = dir.filePath(QStringLiteral("renamed.fhsk"));
        QCOMPARE(document->save(renamed, false), 0);
        const SkinModel2SPtr reloaded = SkinDocTest::newDocument();
        QCOMPARE(reloaded->loadSkin(renamed, false), 0);
        // The lines cover the variable's name, action targets, filters, conditions and
        // placeholders. Two hold what must stay: the plain word "score" at the end of the title's
        // text, and "score2", which is another name.
        for (const char *line : {"var:points.name=points", "title.action3.target=points", "title.action4.variable=points",
                                 "title.action4.value=x $(*points)", "title.action4.filter=points=high,points=low,=tagA",
                                 "title.text=Welcome $(*points) score", "title.block10.conditions=points=5",
                                 "title.block10.values=Score: $(*points)", "ext.url=https://example.org/$(*points)",
                                 "var:label.conditions=points=1,points=tour", "var:score2.name=score2"}) {
            const QString l = QString::fromLatin1(line);
            // Split at the first equals sign, since values hold more of them:
            // "title.action4.filter=points=high,points=low,=tagA" gives the key
            // "title.action4.filter" and the value "points=high,points=low,=tagA".
            const qsizetype eq = l.indexOf(QLatin1Char('='));
            QCOMPARE(field(*reloaded, l.left(eq)), l.mid(eq + 1));
        }
        QVERIFY(!reloaded->findVariable(QStringLiteral("score")));

        // The list is searched again: nothing uses the old name any more.
        timer->fire();
        QVERIFY(dialog.resultWidgets().isEmpty());
        QVERIFY(FhTest::labelTexts(&dialog).contains(QStringLiteral("No results")));

        controller->undoStack()->undo();
        const QString undone = dir.filePath(QStringLiteral("undone.fhsk"));
        QCOMPARE(document->save(undone, false), 0);
        QFile u(undone);
        QVERIFY(u.open(QIODevice::ReadOnly));
        // Equal bytes mean that the undo brought back everything the file holds, down to the order
        // of its entries; a single use left renamed would show here.
        QCOMPARE(u.readAll(), originalBytes);
    }

    void warningsList()
    {
        Harness h;
        // A second "pdf" and the level variable's condition on a missing variable.
        SkinDocTest::add(h.fx.document->root, SkinKind::Rectangle, QStringLiteral("pdf"));
        // The warnings are kept in the document and worked out on request, so they are updated by
        // hand after the new element.
        h.fx.document->updateElementWarnings();
        h.fx.document->updateVariableWarnings();
        // Set by hand over what the update found. The two codes give the same sentence, and the
        // list has a line for each instead of merging them.
        h.fx.document->elementWarnings[h.fx.byId(QStringLiteral("code"))] = {2, 3};
        h.dialog.setWarningsMode(true);
        QCOMPARE(h.dialog.windowTitle(), QStringLiteral("Skin Warnings"));
        QVERIFY(!h.searchField()->isVisible());
        QVERIFY(h.dialog.warningsMode());
        // Elements come first and the variable "level" last. The two "pdf" elements have a group
        // each, since they share an ID but are separate elements.
        QCOMPARE(h.titles(), (QStringList{"mark", "pdf", "code", "pdf", "btnPlay", "level"}));
        QCOMPARE(Harness::lines(h.group(QStringLiteral("mark"))), QStringList{"The 'Clone as Active' element is invalid."});
        QCOMPARE(Harness::lines(h.group(QStringLiteral("code"))),
                 (QStringList{"This element contains actions with invalid variables.",
                              "This element contains actions with invalid variables."}));
        // This is the upper of the two, the one with a PDF file to miss; it carries both warnings
        // under one title.
        QCOMPARE(Harness::lines(h.group(QStringLiteral("pdf"))),
                 (QStringList{"The ID of this element is not unique.", "The PDF file does not exist."}));
        QCOMPARE(Harness::lines(h.group(QStringLiteral("level"))),
                 QStringList{"This variable has a logic block with invalid variables."});
        for (SearchResultWidget *w : h.dialog.resultWidgets())
            QVERIFY(w->checkBoxes().first()->isHidden());
        h.settle();
        QVERIFY(!FhTest::saveScreenshot(&h.dialog, QStringLiteral("skin-search-warnings")).isEmpty());

        // An element added while the list is open shows after the next change.
        SkinDocTest::add(h.fx.document->root, SkinKind::Text, QStringLiteral("code"));
        h.fx.document->updateElementWarnings();
        // Announces the change to the dialog, which rebuilds its list when the timer fires. The
        // new "code" repeats an ID and so has its own group, after the second "pdf".
        h.fx.document->refresh();
        h.timer->fire();
        QCOMPARE(h.titles(), (QStringList{"mark", "pdf", "code", "pdf", "code", "btnPlay", "level"}));

        // Warnings replace nothing, and leaving the mode brings the search row back.
        QVERIFY(!h.dialog.replaceMode());
        h.dialog.setWarningsMode(false);
        QCOMPARE(h.dialog.windowTitle(), QStringLiteral("Search Skin"));
        QVERIFY(h.searchField()->isVisible());
    }

    void skinWithoutWarnings()
    {
        Window window;
        const SkinModel2SPtr document = SkinDocTest::newDocument();
        QSharedPointer<FhSkinController> controller(new FhSkinController(document, nullptr));
        DlgSkinSearch dialog(document, &window, controller, new ManualTimer);
        dialog.setWarningsMode(true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(FhTest::labelTexts(&dialog).contains(QStringLiteral("No warnings")));
    }

    // A node image without a node and a video without a file asked the tour
    // for files that do not exist, and the list said "No warnings".
    void elementsWithoutTheirSourceAreListed()
    {
        Window window;
        const SkinModel2SPtr document = SkinDocTest::newDocument();
        SkinDocTest::add<SkinElementNodeImage>(document->root, SkinKind::NodeImage, QStringLiteral("thumb"));
        SkinDocTest::add<SkinElementVideo>(document->root, SkinKind::Video, QStringLiteral("clip"));
        document->updateElementWarnings();
        QSharedPointer<FhSkinController> controller(new FhSkinController(document, nullptr));
        DlgSkinSearch dialog(document, &window, controller, new ManualTimer);
        dialog.resize(700, 400);
        dialog.setWarningsMode(true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(!FhTest::labelTexts(&dialog).contains(QStringLiteral("No warnings")));
        QStringList shown;
        for (SearchResultWidget *w : dialog.resultWidgets())
            shown << w->title() + ": " + Harness::lines(w).join(QLatin1Char('|'));
        QCOMPARE(shown, (QStringList{"thumb: This node image shows no node of the tour.", "clip: No video file is set."}));
        QVERIFY(!FhTest::saveScreenshot(&dialog, QStringLiteral("skin-search-warnings-missing-sources")).isEmpty());
    }

    void documentGoneDoesNothing()
    {
        auto *timer = new ManualTimer;
        Window window;
        std::unique_ptr<DlgSkinSearch> dialog;
        {
            Fixture fx;
            // The dialog outlives the fixture, whose document and controller handles go at the
            // closing brace. For the document to be gone afterwards, the dialog must not keep it
            // alive.
            dialog.reset(new DlgSkinSearch(fx.document, &window, fx.controller, timer));
        }
        dialog->search(0, QStringLiteral("btn"), false);
        dialog->setWarningsMode(true);
        QVERIFY(dialog->resultWidgets().isEmpty());
        // Both calls have to return before they ask for a search, so the timer is never started.
        // It is read while the dialog still exists.
        QCOMPARE(timer->starts, 0);
    }
};

QTEST_MAIN(tst_DlgSkinSearch)
#include "tst_dlgskinsearch.moc"
