// Message boxes that can be silenced: asked through the asker, answered by
// clicking the window's box (the handler the window start-up installs for
// them), with the remembered choices read back from the (isolated) settings.

#include "fhasker.h"
#include "fhmessagebox.h"
#include "uitestsupport.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

// Checks that a message comes up until its check box is ticked and the box accepted, and that the
// stored id tells one message from another. A test that expects a box arms a watcher first and
// then calls showOnce(), confirmOnce(), ask() or exec(), because that call returns only after the
// watcher's click has closed the box. The answer comes back through FhAsker, while the tick is
// read from QSettings under "ignoremessage/". Settings, recorded requests and handler are shared
// by the whole process, so init() and cleanup() put them back around each test function and data
// row.
class tst_MessageBox : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Several tests and rows use the id "projectsaved"; without this, the key stored by
        // "checked-ok-silences" would keep the box of the next row from showing.
        m_settings.clear();
        FhAsker::clearRecorded();
        FhAsker::setHandler(&FhMessageBox::askWithBox);
    }
    // An empty handler stands for running without a window, so no box can open once a test has
    // ended.
    void cleanup() { FhAsker::setHandler({}); }
    void layoutLikePlatformBox();
    void withoutWindowDefaultIsRecorded_data();
    void withoutWindowDefaultIsRecorded();
    void boxShowsTheRequest();
    void silencing_data();
    void silencing();
    void confirmOnSilencedIsTrue();
    void checkedCancelStoresNothing();
    void emptyIdUsesTextDigest();
    void digestIdsDoNotCollide();
    void resetShowsAgain();
    void copyReports();

private:
    // A member, so that it lives as long as the test object and covers all of its test functions.
    FhTest::IsolatedSettings m_settings;
};

namespace {

// Clicks the check box (when asked), then the button.
FhTest::ModalWatcher answer(bool check, const QString &button)
{
    // Captured by value, because the lambda runs when the box opens, after answer() has returned
    // and its parameters are gone.
    return FhTest::onNextModal([check, button](QWidget *modal) {
        // The tick has to come before the button, which closes the box. The point (5, 5) aims at
        // the indicator; without a position the click would go to the widget's centre, which can
        // lie beyond the label's words.
        if (check)
            QTest::mouseClick(modal->findChild<QCheckBox *>(), Qt::LeftButton, {}, QPoint(5, 5));
        // A failed QVERIFY returns from the lambda alone; the calling test goes on to its own
        // checks.
        QVERIFY(FhTest::clickButton(modal, button));
    });
}

// Spells the key out instead of asking settingsKey(), so the stored format is pinned too:
// "projectsaved" is read from "ignoremessage/projectsaved". A key that was never written counts as
// not silenced.
bool silenced(const QString &id)
{
    return QSettings().value(QStringLiteral("ignoremessage/") + id, false).toBool();
}

} // namespace

void tst_MessageBox::layoutLikePlatformBox()
{
    // The second argument decides whether there is a Cancel button; compare the box named plain
    // below, built with false.
    FhMessageBox box(nullptr, true);
    box.setText(QStringLiteral("Saved."));
    // The object names are part of what is checked: style sheets and findChild() reach these parts
    // by name.
    QVERIFY(box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label")));
    QVERIFY(box.findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label")));
    auto *buttons = box.findChild<QDialogButtonBox *>(QStringLiteral("qt_msgbox_buttonbox"));
    QVERIFY(buttons);
    QVERIFY(buttons->button(QDialogButtonBox::Ok) && buttons->button(QDialogButtonBox::Cancel));
    // No words were set for the check box, so this is the default text.
    QCOMPARE(box.checkBox()->text(), QStringLiteral("Do not warn again"));
    QVERIFY(!box.checkBox()->isChecked());
    // The layout places the children when the box is shown; the geometries compared below mean
    // nothing before that.
    box.show();
    // The check box sits under the buttons.
    QVERIFY(box.checkBox()->geometry().top() > buttons->geometry().top());
    // bottom() is the last pixel row inside the label, so with the buttons at top 60 a bottom of
    // up to 60 passes.
    QVERIFY(box.textLabel()->geometry().bottom() < buttons->geometry().top() + 1);
    FhMessageBox plain(nullptr, false);
    QVERIFY(!plain.buttonBox()->button(QDialogButtonBox::Cancel));
}

// Console mode and tests: no box, the default (OK) answer and the request
// kept; the default answer silences nothing, a silenced message asks nothing.
void tst_MessageBox::withoutWindowDefaultIsRecorded_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("checkBoxText");
    QTest::newRow("show-once-with-id") << false << "projectsaved" << "Do not show again";
    // An empty id makes messageId() derive one from the text, so the recorded id is compared with
    // messageId() rather than with the column.
    QTest::newRow("show-once-by-text") << false << "" << "";
    QTest::newRow("confirm-once-offers-cancel") << true << "copytotour" << "";
}

void tst_MessageBox::withoutWindowDefaultIsRecorded()
{
    QFETCH(bool, confirm);
    QFETCH(QString, id);
    QFETCH(QString, checkBoxText);
    // Undoes what init() installed, so that the request is recorded and answered by default.
    FhAsker::setHandler({});
    const QString text = QStringLiteral("The project has been saved.");
    // Would click OK in a box that opened against expectation, which fired() then reveals.
    FhTest::ModalWatcher none = FhTest::clickInNextModal(QStringLiteral("OK"), 300);
    if (confirm)
        QVERIFY(FhMessageBox::confirmOnce(text, id, checkBoxText));
    else
        FhMessageBox::showOnce(text, id, checkBoxText);
    QVERIFY(!none.fired());
    none.stop();
    const QList<FhAsker::Request> asked = FhAsker::recorded();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().icon, FhAsker::Information);
    QCOMPARE(asked.first().text, text);
    QCOMPARE(asked.first().id, FhMessageBox::messageId(text, id));
    QCOMPARE(asked.first().checkBoxText, checkBoxText);
    // A confirmation adds Cancel to the offered buttons, yet the default answer below stays Ok in
    // both cases.
    QCOMPARE(asked.first().buttons,
             confirm ? FhAsker::Buttons(FhAsker::Ok) | FhAsker::Cancel : FhAsker::Buttons(FhAsker::Ok));
    QCOMPARE(FhAsker::defaultAnswer(asked.first()), FhAsker::Ok);
    QVERIFY(!silenced(FhMessageBox::messageId(text, id)));

    // Second half: with the key stored, showOnce() and confirmOnce() must return before they reach
    // the asker. The record is emptied first, since it still holds the request from above.
    QSettings().setValue(FhMessageBox::settingsKey(FhMessageBox::messageId(text, id)), true);
    FhAsker::clearRecorded();
    FhMessageBox::showOnce(text, id, checkBoxText);
    QVERIFY(FhMessageBox::confirmOnce(text, id, checkBoxText));
    QVERIFY(FhAsker::recorded().isEmpty());
}

// The window's box shows the request's title, text and check box words.
void tst_MessageBox::boxShowsTheRequest()
{
    // Goes to the asker directly, without showOnce() or confirmOnce(), so the handler alone has to
    // show the request and store the tick.
    FhAsker::Request request;
    request.title = QStringLiteral("Skin Editor");
    request.text = QStringLiteral("Custom properties have been added.");
    request.id = QStringLiteral("addskinprops");
    request.checkBoxText = QStringLiteral("Do not show again");
    QString title;
    QString checkBox;
    // The captured strings are declared before the watcher and so outlive it. They are copied out
    // here because the box is gone once ask() returns.
    FhTest::ModalWatcher box = FhTest::onNextModal([&title, &checkBox](QWidget *modal) {
        title = modal->windowTitle();
        checkBox = modal->findChild<QCheckBox *>()->text();
        QTest::mouseClick(modal->findChild<QCheckBox *>(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(FhTest::clickButton(modal, QStringLiteral("OK")));
    });
    QCOMPARE(FhAsker::ask(request), FhAsker::Ok);
    QVERIFY(box.fired());
    QCOMPARE(title, request.title);
    QVERIFY(box.texts().contains(request.text));
    QCOMPARE(checkBox, request.checkBoxText);
    // The tick was stored under the request's own id, here "ignoremessage/addskinprops".
    QVERIFY(silenced(QStringLiteral("addskinprops")));
}

void tst_MessageBox::silencing_data()
{
    QTest::addColumn<bool>("check");
    QTest::addColumn<bool>("storedAfter");
    QTest::newRow("checked-ok-silences") << true << true;
    QTest::newRow("unchecked-ok-asks-again") << false << false;
}

void tst_MessageBox::silencing()
{
    QFETCH(bool, check);
    QFETCH(bool, storedAfter);
    FhTest::ModalWatcher first = answer(check, QStringLiteral("OK"));
    FhMessageBox::showOnce(QStringLiteral("The project has been saved."), QStringLiteral("projectsaved"),
                           QStringLiteral("Do not show again"));
    QVERIFY(first.fired());
    QVERIFY(first.texts().contains(QStringLiteral("The project has been saved.")));
    QCOMPARE(silenced(QStringLiteral("projectsaved")), storedAfter);
    // Waits for a box that may or may not come: with the tick stored it must not fire, without it
    // the box opens again and OK closes it.
    FhTest::ModalWatcher second = FhTest::clickInNextModal(QStringLiteral("OK"), 300);
    // Leaves out the check box words; the id is what ties this call to the first one.
    FhMessageBox::showOnce(QStringLiteral("The project has been saved."), QStringLiteral("projectsaved"));
    QCOMPARE(second.fired(), !storedAfter);
}

void tst_MessageBox::confirmOnSilencedIsTrue()
{
    QSettings().setValue(QStringLiteral("ignoremessage/addskinprops"), true);
    // Aims at Cancel on purpose: if the box did open, confirmOnce() would return false and the
    // next check would fail as well.
    FhTest::ModalWatcher watcher = FhTest::clickInNextModal(QStringLiteral("Cancel"), 300);
    QVERIFY(FhMessageBox::confirmOnce(QStringLiteral("Add the skin properties?"), QStringLiteral("addskinprops")));
    QVERIFY(!watcher.fired());
}

void tst_MessageBox::checkedCancelStoresNothing()
{
    // Ticks the box and then cancels. A stored tick would make later calls return true unasked,
    // turning a refusal into lasting consent.
    FhTest::ModalWatcher cancel = answer(true, QStringLiteral("Cancel"));
    QVERIFY(!FhMessageBox::confirmOnce(QStringLiteral("Copy to all nodes?"), QStringLiteral("copytotour")));
    QVERIFY(cancel.fired());
    QVERIFY(!silenced(QStringLiteral("copytotour")));
    // The same id asks again, which shows that the cancelled tick left no trace.
    FhTest::ModalWatcher ok = answer(false, QStringLiteral("OK"));
    QVERIFY(FhMessageBox::confirmOnce(QStringLiteral("Copy to all nodes?"), QStringLiteral("copytotour")));
    QVERIFY(ok.fired());
}

void tst_MessageBox::emptyIdUsesTextDigest()
{
    const QString text = QStringLiteral("A notice without a name.");
    FhTest::ModalWatcher first = answer(true, QStringLiteral("OK"));
    FhMessageBox::showOnce(text);
    QVERIFY(first.fired());
    // The id is the MD5 of the UTF-8 text written as hex, so the same text finds its stored key
    // again.
    const QString id = FhMessageBox::messageId(text, QString());
    QCOMPARE(id, QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex()));
    QVERIFY(silenced(id));
    FhTest::ModalWatcher same = FhTest::clickInNextModal(QStringLiteral("OK"), 300);
    FhMessageBox::showOnce(text);
    QVERIFY(!same.fired());
    // Ends the unused watcher before the next one is armed, leaving the coming box to that one.
    same.stop();
    FhTest::ModalWatcher changed = FhTest::clickInNextModal(QStringLiteral("OK"));
    // One added word gives another digest, so a reworded message is shown even though the old
    // wording was silenced.
    FhMessageBox::showOnce(text + QStringLiteral(" Changed."));
    QVERIFY(changed.fired());
}

void tst_MessageBox::digestIdsDoNotCollide()
{
    // The raw MD5 bytes of these two texts, read back as UTF-8, both become a
    // run of U+FFFD; the digest of the third holds a "/" byte.
    const QString a = QStringLiteral("Message number 33942");
    const QString b = QStringLiteral("Message number 256034");
    const QString slash = QStringLiteral("Message number 12");
    // The digest as bare bytes, used to prove that the chosen texts really are the awkward cases.
    const auto raw = [](const QString &text) { return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5); };
    QCOMPARE(QString::fromUtf8(raw(a)), QString::fromUtf8(raw(b)));
    QVERIFY(raw(slash).contains('/'));

    const QString idA = FhMessageBox::messageId(a, QString());
    const QString idB = FhMessageBox::messageId(b, QString());
    QVERIFY(idA != idB);
    // MD5 gives 16 bytes, and each byte takes two hex digits.
    QCOMPARE(idA.size(), 32);
    FhTest::ModalWatcher first = answer(true, QStringLiteral("OK"));
    FhMessageBox::showOnce(a);
    QVERIFY(first.fired());
    // Clicks OK without a tick, so the second text leaves no key behind; the list at the end
    // relies on that.
    FhTest::ModalWatcher other = FhTest::clickInNextModal(QStringLiteral("OK"));
    FhMessageBox::showOnce(b);
    QVERIFY2(other.fired(), "silencing one text must not silence another");
    FhTest::ModalWatcher third = answer(true, QStringLiteral("OK"));
    FhMessageBox::showOnce(slash);
    QVERIFY(third.fired());
    QSettings settings;
    settings.beginGroup(QStringLiteral("ignoremessage"));
    // QSettings takes "/" in a key as a group separator, so an id with that byte would appear as a
    // subgroup. Hex digits never contain it.
    QCOMPARE(settings.childGroups(), QStringList());
    QStringList keys = settings.childKeys();
    keys.sort();
    // Two keys for three boxes, as the second was not ticked. Both lists are sorted, because the
    // order of the digests is not known beforehand.
    QStringList expected{idA, FhMessageBox::messageId(slash, QString())};
    expected.sort();
    QCOMPARE(keys, expected);
}

void tst_MessageBox::resetShowsAgain()
{
    QSettings().setValue(QStringLiteral("ignoremessage/projectsaved"), true);
    {
        QSettings settings;
        settings.beginGroup(QStringLiteral("general"));
        settings.setValue(QStringLiteral("showcopymessage"), false);
    }
    // Removing a group's name removes all keys below it, here every remembered message at once,
    // and leaves "general" alone.
    QSettings().remove(QStringLiteral("ignoremessage"));
    FhTest::ModalWatcher again = FhTest::clickInNextModal(QStringLiteral("OK"));
    FhMessageBox::showOnce(QStringLiteral("Saved."), QStringLiteral("projectsaved"));
    QVERIFY(again.fired());
    FhCopyMessageBox copy(nullptr);
    // exec() returns 0 without opening a box when the copy switch is off.
    QCOMPARE(copy.exec(), 0); // copy reports keep their own switch
}

void tst_MessageBox::copyReports()
{
    FhCopyMessageBox first(nullptr);
    first.setText(QStringLiteral("%1 has been copied to all tour nodes.").arg(QStringLiteral("User data")));
    QCOMPARE(first.checkBox()->text(), QStringLiteral("Do not show this message again"));
    FhTest::ModalWatcher plain = answer(false, QStringLiteral("OK"));
    QCOMPARE(first.exec(), int(QDialog::Accepted));
    QVERIFY(plain.texts().contains(QStringLiteral("User data has been copied to all tour nodes.")));

    // A new object opens a box again, since the first was accepted without a tick; this time the
    // tick turns the switch off.
    FhCopyMessageBox second(nullptr);
    FhTest::ModalWatcher checked = answer(true, QStringLiteral("OK"));
    QCOMPARE(second.exec(), int(QDialog::Accepted));
    QVERIFY(checked.fired());
    QSettings settings;
    settings.beginGroup(QStringLiteral("general"));
    QCOMPARE(settings.value(QStringLiteral("showcopymessage")).toBool(), false);

    // The third object takes the switch from the settings, not from the two boxes before it.
    FhCopyMessageBox third(nullptr);
    FhTest::ModalWatcher none = FhTest::clickInNextModal(QStringLiteral("OK"), 300);
    QCOMPARE(third.exec(), 0);
    QVERIFY(!none.fired());
}

// Creates the QApplication before the test object. The moc include has to follow because the
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(tst_MessageBox)
#include "tst_messagebox.moc"
