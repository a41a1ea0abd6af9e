// The transformation preview label as its panel uses it: the stored preview
// size, the context menu of an attached and a detached label (answered while
// it is open) and the size signal of every resize.

#include "transformationpreviewlabel.h"
#include "uitestsupport.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

// A copy of what a menu entry showed, so that it can be examined after the menu has closed.
struct Entry
{
    QString text;
    bool checked;
};

// Opens the label's menu and returns its entries; chooses the entry named
// choose when it is not empty.
QList<Entry> openMenu(TransformationPreviewLabel &label, const QString &choose = QString())
{
    // The handler below fills this list by reference while the event is being delivered.
    QList<Entry> entries;
    // The handler has to be set up before the event is sent: the menu is answered while it is
    // open, and the entries are expected when sendEvent() returns.
    auto watch = FhTest::onNextModal([&](QWidget *popup) {
        auto *menu = qobject_cast<QMenu *>(popup);
        // A popup that is not a menu is left alone, and the returned list stays empty.
        if (!menu)
            return;
        QAction *chosen = nullptr;
        for (QAction *a : menu->actions()) {
            // Text and check mark are read before the chosen entry is triggered, so the list shows
            // the state from before the choice.
            entries << Entry{a->text(), a->isChecked()};
            if (a->text() == choose)
                chosen = a;
        }
        if (chosen)
            chosen->trigger();
        // The menu is closed here even if nothing was chosen, since no user is there to dismiss
        // it.
        menu->close();
    });
    // The event needs the same point twice, in the label's coordinates and in those of the screen.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), label.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&label, &event);
    return entries;
}

QStringList texts(const QList<Entry> &entries)
{
    QStringList list;
    for (const Entry &e : entries)
        list << e.text;
    return list;
}

QStringList checked(const QList<Entry> &entries)
{
    QStringList list;
    for (const Entry &e : entries)
        if (e.checked)
            list << e.text;
    return list;
}

} // namespace

class TstTransformationPreviewLabel : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_settings.clear(); }
    void freshLabelIsMedium();
    void choosingASizeIsKept_data();
    void choosingASizeIsKept();
    void otherStoredSizeChecksNothing();
    void detachedMenuAndStayOnTop();
    void everyResizeSignals();

private:
    FhTest::IsolatedSettings m_settings;
};

void TstTransformationPreviewLabel::freshLabelIsMedium()
{
    TransformationPreviewLabel label(nullptr);
    // Without a stored size the label starts at 300, the size of the "Medium" entry.
    QCOMPARE(label.minimumSize(), QSize(300, 300));
    label.show();
    const QList<Entry> entries = openMenu(label);
    QCOMPARE(texts(entries), (QStringList{"Small", "Medium", "Large", "Detach"}));
    QCOMPARE(checked(entries), QStringList{"Medium"});
    FhTest::saveScreenshot(&label, QStringLiteral("transformationpreviewlabel"));
}

void TstTransformationPreviewLabel::choosingASizeIsKept_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("size");
    // Together with the 300 of a fresh label, 150 and 450 are the sizes the menu offers.
    QTest::newRow("small") << "Small" << 150;
    QTest::newRow("large") << "Large" << 450;
}

void TstTransformationPreviewLabel::choosingASizeIsKept()
{
    QFETCH(QString, entry);
    QFETCH(int, size);
    TransformationPreviewLabel label(nullptr);
    label.show();
    QSignalSpy sized(&label, &TransformationPreviewLabel::signalSizeChanged);
    openMenu(label, entry);
    // The choice is written under this key at once, not when the label is destroyed.
    QCOMPARE(QSettings().value(QStringLiteral("remap/previewsize")).toInt(), size);
    QCOMPARE(label.minimumSize(), QSize(size, size));
    // A choice may lead to more than one resize, so the test asks for at least one signal and no
    // exact count.
    QVERIFY(sized.count() >= 1);
    // A second label shares nothing with the first but the settings, so its size and its checked
    // entry must come from there.
    TransformationPreviewLabel next(nullptr);
    QCOMPARE(next.previewSize(), size);
    QCOMPARE(checked(openMenu(next)), QStringList{entry});
}

void TstTransformationPreviewLabel::otherStoredSizeChecksNothing()
{
    // Written before the label is created, because the label takes its size on construction. 200
    // is none of 150, 300 and 450, so no entry can be checked.
    QSettings().setValue(QStringLiteral("remap/previewsize"), 200);
    TransformationPreviewLabel label(nullptr);
    QCOMPARE(label.minimumSize(), QSize(200, 200));
    QVERIFY(checked(openMenu(label)).isEmpty());
}

void TstTransformationPreviewLabel::detachedMenuAndStayOnTop()
{
    TransformationPreviewLabel label(nullptr);
    QSignalSpy detach(&label, &TransformationPreviewLabel::signalDetach);
    openMenu(label, QStringLiteral("Detach"));
    QCOMPARE(detach.count(), 1);

    // The panel puts the label into its window and marks it detached.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Transformation Preview"));
    // The signal alone does not detach the label. These two fields do it: they switch the menu to
    // its other entries and tell the label which window "Stay on top" applies to.
    label.detached = true;
    label.window = &window;
    window.show();
    const QList<Entry> entries = openMenu(label, QStringLiteral("Stay on top"));
    QCOMPARE(texts(entries), (QStringList{"Attach", "Stay on top"}));
    // The entry was read before it was triggered, so it is unchecked here although the label
    // already stays on top.
    QVERIFY(checked(entries).isEmpty());
    QVERIFY(label.stayOnTop());
    QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
    // Qt hides a window when its flags are changed, so it has to be shown again after the switch.
    QVERIFY(window.isVisible());
    // The second opening finds the entry checked by the first choice; triggering it again takes
    // the flag away.
    QCOMPARE(checked(openMenu(label, QStringLiteral("Stay on top"))), QStringList{"Stay on top"});
    QVERIFY(!(window.windowFlags() & Qt::WindowStaysOnTopHint));
    openMenu(label, QStringLiteral("Attach"));
    // Attaching uses the same signal as detaching, so the count goes from 1 to 2.
    QCOMPARE(detach.count(), 2);
}

void TstTransformationPreviewLabel::everyResizeSignals()
{
    TransformationPreviewLabel label(nullptr);
    label.show();
    // The spy comes after show(), so a resize on first showing is not counted.
    QSignalSpy sized(&label, &TransformationPreviewLabel::signalSizeChanged);
    // Both sizes are above the minimum of 300 and differ from each other, so neither call is
    // limited or without effect, and two signals are due.
    label.resize(320, 330);
    label.resize(400, 410);
    QCOMPARE(sized.count(), 2);
}

QTEST_MAIN(TstTransformationPreviewLabel)
#include "tst_transformationpreviewlabel.moc"
