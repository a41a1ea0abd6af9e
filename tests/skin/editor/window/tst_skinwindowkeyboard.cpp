// The skin editor by keyboard alone, on the real window: every control is a
// Tab stop that shows it has the focus (the canvas and the tree, the section
// headers, the action table's "+" among them); Tab from the canvas goes to
// the tree without scrolling the canvas; and a table of steps makes an
// element, moves it, sets a property, adds an action and saves, with the
// focus visible at each step. The screenshots stay in the build folder.

#include "skinwindowtestsupport.h"

#include "actioneditor.h"
#include "actionstable.h"
#include "fhcollapseheader.h"
#include "skinelementaction.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QScrollBar>
#include <QTimer>

#include <functional>

using namespace SkinWindowTest;

namespace {

QString describe(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(none)");
    QString text = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        text += QLatin1Char(' ') + w->objectName();
    if (const auto *header = qobject_cast<const FhCollapseHeader *>(w))
        text += QStringLiteral(" '%1'").arg(header->title());
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        text += QStringLiteral(" '%1'").arg(button->text().isEmpty() ? button->toolTip() : button->text());
    return text;
}

// Whether the widget looks different with the focus than without it: its
// picture with the focus, and once the focus went to another widget.
bool showsFocus(QWidget *widget, QWidget *elsewhere)
{
    widget->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const QImage with = widget->grab().toImage();
    elsewhere->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const QImage without = widget->grab().toImage();
    widget->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    return with != without;
}

// Presses Tab until the focus is on a widget the test accepts; the widget,
// or null after as many presses as the window has stops.
QWidget *tabTo(const std::function<bool(QWidget *)> &wanted, int most = 120)
{
    for (int i = 0; i < most; ++i) {
        QWidget *focus = QApplication::focusWidget();
        if (focus && wanted(focus))
            return focus;
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return nullptr;
}

} // namespace

class TestSkinWindowKeyboard : public WindowTestCase
{
    Q_OBJECT

private:
    QTemporaryDir dir;

private slots:

    // Every Tab stop of the window, with an element selected, shows that it
    // has the focus; the canvas, the tree, the section headers and the
    // action table are among them.
    void everyTabStopShowsItsFocus()
    {
        Window w;
        w->resize(1400, 900);
        w.show();
        SkinModel2SPtr doc = w->views().skinModel;
        auto red = SkinDocTest::add<SkinElementRectangle>(doc->root, SkinKind::Rectangle, "red", 40, 60, 100, 50);
        doc->selectOnly(red);
        doc->setActiveElement(red);
        w->slotSelectionChanged();
        QApplication::processEvents();
        w->views().canvas->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), w->views().canvas);

        QList<QWidget *> stops;
        for (int i = 0; i < 200; ++i) {
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            if (stops.contains(focus))
                break;
            stops << focus;
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        QVERIFY(stops.size() > 5);
        QVERIFY(stops.contains(w->views().canvas));
        QVERIFY(stops.contains(w->views().tree));
        QVERIFY2(std::any_of(stops.cbegin(), stops.cend(), [](QWidget *s) { return qobject_cast<FhCollapseHeader *>(s); }),
                 "a section header is a Tab stop");
        QStringList blind;
        for (QWidget *stop : std::as_const(stops)) {
            QVERIFY2(stop->isVisible(), qPrintable(describe(stop)));
            QWidget *elsewhere = stop == stops.first() ? stops.at(1) : stops.first();
            if (!showsFocus(stop, elsewhere))
                blind << describe(stop);
        }
        QVERIFY2(blind.isEmpty(), qPrintable(QStringLiteral("%1 of %2 Tab stops show no focus: %3")
                                                 .arg(blind.size())
                                                 .arg(stops.size())
                                                 .arg(blind.join(QStringLiteral(", ")))));
    }

    // Tab from the canvas gives the tree the focus and leaves the canvas
    // scrolled where it was, and Shift+Tab back too.
    void tabFromTheCanvasKeepsItsScroll_data()
    {
        QTest::addColumn<QPoint>("scrolled");
        QTest::newRow("scrolled-right-and-down") << QPoint(300, 200);
        QTest::newRow("scrolled-to-the-end") << QPoint(100000, 100000);
    }
    void tabFromTheCanvasKeepsItsScroll()
    {
        QFETCH(QPoint, scrolled);
        Window w;
        w->resize(900, 700);
        w.show();
        SkinModel2SPtr doc = w->views().skinModel;
        doc->setSize(3000, 2000);
        doc->refresh();
        QApplication::processEvents();
        QScrollBar *h = w->views().canvasScrollArea->horizontalScrollBar();
        QScrollBar *v = w->views().canvasScrollArea->verticalScrollBar();
        QVERIFY(h->maximum() > 0 && v->maximum() > 0);
        h->setValue(scrolled.x());
        v->setValue(scrolled.y());
        const QPoint before(h->value(), v->value());
        w->views().canvas->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), w->views().canvas);
        QTest::keyClick(w->views().canvas, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w->views().tree);
        QCOMPARE(QPoint(h->value(), v->value()), before);
        QTest::keyClick(w->views().tree, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), w->views().canvas);
        QCOMPARE(QPoint(h->value(), v->value()), before);
    }

    // The keyboard table: each step by keys alone, then what it did, with
    // the focus on a widget that shows it.
    void keyboardMakesMovesSetsActsAndSaves()
    {
        Window w;
        w->resize(1400, 900);
        w.show();
        SkinModel2SPtr doc = w->views().skinModel;
        const QString file = dir.filePath(QStringLiteral("keys.fhsk"));
        SkinElementSPtr made;
        struct Step
        {
            const char *name;
            std::function<void()> keys;
            std::function<void()> check;
        };
        const QList<Step> steps{
            {"create",
             [&] {
                 w->views().canvas->setFocus(Qt::TabFocusReason);
                 QTest::keyClick(w.w.data(), Qt::Key_T, Qt::ControlModifier); // Elements > Text
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
             },
             [&] {
                 QCOMPARE(doc->root->children.size(), 1);
                 made = doc->root->children.first();
                 QCOMPARE(made->kind(), int(SkinKind::Text));
                 QVERIFY(doc->isSelected(made));
                 // Where a click in the middle of the shown canvas puts it.
                 const QPoint centre = w->views().canvas->mapToSkin(w->views().canvas->visibleRegion().boundingRect().center());
                 QVERIFY2(made->boundingRect().contains(centre), qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
                 QCOMPARE(QApplication::focusWidget(), w->views().canvas);
             }},
            {"move",
             [&] {
                 QTest::keyClick(w->views().canvas, Qt::Key_Right);
                 QTest::keyClick(w->views().canvas, Qt::Key_Right);
                 QTest::keyClick(w->views().canvas, Qt::Key_Down, Qt::ShiftModifier);
             },
             [&] {
                 QCOMPARE(w->views().undoStack->count(), 4); // the insertion and three nudges
                 QCOMPARE(QApplication::focusWidget(), w->views().canvas);
             }},
            {"property",
             [&] {
                 // Into the properties, to the first number field, typed in.
                 QWidget *field = tabTo([&](QWidget *f) {
                     return w->views().propertiesPane->isAncestorOf(f) && qobject_cast<QAbstractSpinBox *>(f);
                 });
                 QVERIFY(field);
                 QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                 QTest::keyClicks(field, QStringLiteral("123"));
                 QTest::keyClick(field, Qt::Key_Return);
             },
             [&] {
                 QVERIFY2(qFuzzyCompare(made->rawX(), 123.0) || qFuzzyCompare(made->rawY(), 123.0),
                          qPrintable(QStringLiteral("%1 %2").arg(made->rawX()).arg(made->rawY())));
             }},
            {"action",
             [&] {
                 // The actions' section opened by its header, then its "+".
                 QWidget *header = tabTo([](QWidget *f) {
                     auto *h = qobject_cast<FhCollapseHeader *>(f);
                     return h && h->title() == QLatin1String("Actions");
                 });
                 QVERIFY(header);
                 if (!static_cast<FhCollapseHeader *>(header)->isExpanded())
                     QTest::keyClick(header, Qt::Key_Space);
                 QWidget *table = tabTo([](QWidget *f) { return qobject_cast<ActionsTable *>(f) != nullptr; });
                 QVERIFY(table);
                 QVERIFY(!FhTest::saveScreenshot(w.w.data(), QStringLiteral("skin-keyboard-action-table")).isEmpty());
                 // The editor the "+" opens, answered by keys once it shows.
                 bool answered = false;
                 int unactivated = 0;
                 QTimer poll;
                 poll.setInterval(10);
                 connect(&poll, &QTimer::timeout, this, [&] {
                     for (QWidget *top : QApplication::topLevelWidgets()) {
                         auto *editor = qobject_cast<ActionEditor *>(top);
                         // Keys reach it once it is the active window, as a
                         // person's would: before that they go to the one behind.
                         if (!editor || !editor->isVisible() || answered)
                             continue;
                         if (QApplication::activeWindow() != editor) {
                             // Never left open, should it never be activated.
                             if (++unactivated > 500) {
                                 poll.stop();
                                 editor->reject();
                             }
                             continue;
                         }
                         answered = true;
                         poll.stop();
                         FhTest::saveScreenshot(editor, QStringLiteral("skin-keyboard-action-editor"));
                         // The source and the action by their keys, then OK.
                         const auto tabToBox = [](QWidget *box) {
                             for (int i = 0; i < 30 && QApplication::focusWidget() != box; ++i)
                                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                             return QApplication::focusWidget() == box;
                         };
                         if (editor->cbSource->currentData().toInt() == 0 && tabToBox(editor->cbSource))
                             QTest::keyClick(editor->cbSource, Qt::Key_Down);
                         if (tabToBox(editor->cbAction))
                             QTest::keyClick(editor->cbAction, Qt::Key_Down);
                         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                         // Never left open, whatever the keys did.
                         if (editor->isVisible())
                             editor->reject();
                     }
                 });
                 poll.start();
                 QTest::keyClick(table, Qt::Key_Return);
                 poll.stop();
                 QVERIFY(answered);
             },
             [&] { QCOMPARE(made->actions.size(), 1); }},
            {"save",
             [&] {
                 chooser.answers << file;
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
             },
             [&] {
                 QVERIFY(QFileInfo::exists(file));
                 SkinModel2SPtr again = SkinDocTest::newDocument();
                 QCOMPARE(again->loadSkin(file, false), 0);
                 QCOMPARE(again->root->children.size(), 1);
                 QCOMPARE(again->root->children.first()->actions.size(), 1);
             }},
        };
        for (const Step &step : steps) {
            step.keys();
            if (QTest::currentTestFailed())
                return;
            QApplication::processEvents();
            step.check();
            if (QTest::currentTestFailed())
                return;
            QWidget *focus = QApplication::focusWidget();
            QVERIFY2(focus && focus->window() == w.w.data(), qPrintable(QLatin1String(step.name) + QLatin1String(": ") + describe(focus)));
            QWidget *elsewhere = focus == w->views().tree ? static_cast<QWidget *>(w->views().canvas) : w->views().tree;
            QVERIFY2(showsFocus(focus, elsewhere), qPrintable(QLatin1String(step.name) + QLatin1String(": ") + describe(focus)));
            QVERIFY(!FhTest::saveScreenshot(w.w.data(), QStringLiteral("skin-keyboard-") + QLatin1String(step.name)).isEmpty());
        }
    }
};

QTEST_MAIN(TestSkinWindowKeyboard)
#include "tst_skinwindowkeyboard.moc"
