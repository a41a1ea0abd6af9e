// The publish dialog on a real API object whose accounts and limits come
// from the stand-in cloud on 127.0.0.1: the blocking rows and the "Upload"
// button, the account choice shared with the whole program, the folder rule.

#include "../cloudstandin.h"
#include "cloudstorageprogress.h"
#include "fhcloudapi.h"
#include "fhcloudauth.h"
#include "fhpublishdialog.h"
#include "fhtext.h"
#include "uitestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using namespace CloudTest;

namespace {
// Both pairs go in as usage first, then limit. limits(0, gb, 7, 5) thus means seven projects used
// where five are allowed, and -1 as a limit stands for unlimited.
QByteArray limits(qint64 usage, qint64 limit, int projects, int projectLimit)
{
    return QJsonDocument(QJsonObject{{"storage", QJsonObject{{"usage", usage}, {"limit", limit}}},
                                     {"projects", QJsonObject{{"usage", projects}, {"limit", projectLimit}}}})
        .toJson(QJsonDocument::Compact);
}
// On the tick box itself: a wide box only reacts on its indicator and text.
void clickTick(QCheckBox *box)
{
    // Without a position mouseClick aims at the widget's centre, which in a wide box can lie
    // beyond the text. Eight pixels from the left edge at mid-height hits the indicator.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}
} // namespace

class tst_FhPublishDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_settingsDir.isValid());
        useOwnSettings(m_settingsDir, QStringLiteral("tst_fhpublishdialog"));
        QVERIFY(m_standin.start());
        pointSettingsAt(m_standin.baseUrl());
    }

    void init()
    {
        m_standin.clear();
        m_auth.reset(new FhcloudAuth(nullptr));
        m_api.reset(new FhcloudApi);
        m_auth->setCloudApi(m_api.data());
        m_auth->setAccessToken(QStringLiteral("CLOUDTOKEN-1"), true);
    }

    void cleanup()
    {
        // The API object goes before the auth object that was given a pointer to it, the reverse
        // of the order in init().
        m_api.reset();
        m_auth.reset();
    }

    // Each row holds the limits answer and the exact list of blocking texts, in order, before and
    // after the terms are ticked. An empty second list also means that the upload must go through.
    void blockingRows_data()
    {
        QTest::addColumn<bool>("withAccount");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("beforeTick");
        QTest::addColumn<QStringList>("afterTick");
        const qint64 gb = 1000000000;
        // Without an account the missing account is the only row: the terms are not listed
        // although they are unticked, and ticking them changes nothing.
        QTest::newRow("no-account-only-row") << false << QByteArray() << QStringList{"No Account selected!"}
                                             << QStringList{"No Account selected!"};
        QTest::newRow("room-left-terms-only") << true << limits(gb, 5 * gb, 1, 10) << QStringList{"Terms not accepted"}
                                              << QStringList{};
        // Usage of 9 GB and 50 projects is numerically above -1, so a bare "usage >= limit" test
        // would block here. A negative limit has to be recognised first.
        QTest::newRow("unlimited-negative-limits") << true << limits(9 * gb, -1, 50, -1) << QStringList{"Terms not accepted"}
                                                   << QStringList{};
        // Reaching the limit exactly already blocks: 1 GB used of 1 GB gives the storage row.
        QTest::newRow("usage-equals-limit")
            << true << limits(gb, gb, 1, 10)
            << QStringList{QString("You have reached your storage limit. (%1 / %2)").arg(formatSize(gb), formatSize(gb)), "Terms not accepted"}
            << QStringList{QString("You have reached your storage limit. (%1 / %2)").arg(formatSize(gb), formatSize(gb))};
        // Used first, as the storage bar beside the row reads.
        QTest::newRow("over-limit-used-first")
            << true << limits(2 * gb, gb, 1, 10)
            << QStringList{QString("You have reached your storage limit. (%1 / %2)").arg(formatSize(2 * gb), formatSize(gb)), "Terms not accepted"}
            << QStringList{QString("You have reached your storage limit. (%1 / %2)").arg(formatSize(2 * gb), formatSize(gb))};
        // A storage limit of zero has its own text and does not also give the "reached" row,
        // though 0 used of 0 would satisfy that comparison.
        QTest::newRow("no-storage") << true << limits(0, 0, 0, 10) << QStringList{"No storage available", "Terms not accepted"}
                                    << QStringList{"No storage available"};
        QTest::newRow("project-limit-0-of-0")
            << true << limits(0, gb, 0, 0) << QStringList{"You have reached your project limit (0 / 0)", "Terms not accepted"}
            << QStringList{"You have reached your project limit (0 / 0)"};
        // The project text puts the limit before the usage, the other way round from the storage
        // text: 7 used with 5 allowed reads "(5 / 7)".
        QTest::newRow("project-limit-limit-first")
            << true << limits(0, gb, 7, 5) << QStringList{"You have reached your project limit (5 / 7)", "Terms not accepted"}
            << QStringList{"You have reached your project limit (5 / 7)"};
    }

    void blockingRows()
    {
        QFETCH(bool, withAccount);
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, beforeTick);
        QFETCH(QStringList, afterTick);
        if (withAccount) {
            FhcloudAccountSPtr account(new FhcloudAccount);
            account->id = "acc1";
            account->accountLabel = "Studio";
            m_api->accounts << account;
            m_standin.route("GET /cloud/api/account/acc1/limits", Answer::json(200, answer));
        }
        FhPublishDialog dialog(m_api.data());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Upload to Fernhollow Cloud"));
        QCOMPARE(dialog.folderEdit->placeholderText(), QStringLiteral("auto"));
        QVERIFY(!dialog.uploadButton->isEnabled());
        if (withAccount) {
            // The shown account became current and its limits were asked for.
            QCOMPARE(m_api->currentAccount, m_api->accounts.first());
            QCOMPARE(dialog.accountBox->currentText(), QStringLiteral("Studio"));
            QVERIFY(QTest::qWaitFor([&] { return m_standin.requestsTo("/cloud/api/account/acc1/limits").size() >= 1; }, 10000));
            QVERIFY(QTest::qWaitFor([&] { return dialog.requirementTexts() == beforeTick; }, 5000));
        }
        // For the row without an account this is the first check of the texts, made without
        // waiting since no answer is due.
        QCOMPARE(dialog.requirementTexts(), beforeTick);
        QVERIFY(!dialog.uploadButton->isEnabled());
        FhTest::saveScreenshot(&dialog, QStringLiteral("fhpublishdialog-") + QTest::currentDataTag());
        clickTick(dialog.termsCheck);
        QCOMPARE(dialog.requirementTexts(), afterTick);
        // The button is enabled exactly when no blocking row is left, so a storage or project row
        // keeps it off even with the terms accepted.
        QCOMPARE(dialog.uploadButton->isEnabled(), afterTick.isEmpty());
        if (afterTick.isEmpty()) {
            QSignalSpy accepted(&dialog, &QDialog::accepted);
            QTest::mouseClick(dialog.uploadButton, Qt::LeftButton);
            QCOMPARE(accepted.count(), 1);
        }
    }

    void accountChoiceIsProgramWide()
    {
        const qint64 gb = 1000000000;
        for (const char *id : {"a1", "a2"}) {
            FhcloudAccountSPtr account(new FhcloudAccount);
            account->id = id;
            account->accountLabel = QString("Label ") + id;
            m_api->accounts << account;
        }
        // The second account is made current before the dialog exists. Had the combo simply kept
        // its first entry, the check below would see "Label a1".
        m_api->setCurrentAccount(m_api->accounts.at(1));
        m_standin.route("GET /cloud/api/account/a1/limits", Answer::json(200, limits(950000000, gb, 0, 5)));
        m_standin.route("GET /cloud/api/account/a2/limits", Answer::json(200, limits(gb, gb, 0, 5)));
        FhPublishDialog dialog(m_api.data());
        dialog.show();
        // The current account stays selected after the fill.
        QCOMPARE(dialog.accountBox->currentText(), QStringLiteral("Label a2"));
        QCOMPARE(m_api->currentAccount, m_api->accounts.at(1));
        // value(0) gives an empty string while the list is empty, so polling can begin before the
        // limits have arrived.
        QVERIFY(QTest::qWaitFor([&] { return dialog.requirementTexts().value(0).startsWith("You have reached your storage"); }, 10000));
        // The terms are ticked once, under a2. The button enabled later under a1 shows that the
        // tick survives a change of account.
        clickTick(dialog.termsCheck);

        // The spy starts after the first setCurrentAccount, so the single signal it counts comes
        // from the combo. A second would mean that the change was echoed back.
        QSignalSpy changed(m_api.data(), &FhcloudApi::currentAccountChanged);
        dialog.accountBox->setCurrentIndex(0);
        QCOMPARE(m_api->currentAccount, m_api->accounts.at(0));
        QCOMPARE(changed.count(), 1);
        QVERIFY(QTest::qWaitFor([&] { return dialog.uploadButton->isEnabled(); }, 10000));
        QCOMPARE(dialog.requirementTexts(), QStringList());
        // The bar counts in thousandths: 950,000,000 of 1,000,000,000 bytes gives 950. At that
        // level the bar has the colour checked below, yet nothing blocks the upload.
        QCOMPARE(dialog.storageProgress->bar()->value(), 950);
        QVERIFY(dialog.storageProgress->bar()->styleSheet().contains("#b8382c"));

        // The program's current account moving elsewhere moves the combo,
        // which asks for that account's limits.
        auto a2Asked = [&] { return m_standin.requestsTo("/cloud/api/account/a2/limits").size(); };
        // Showing the dialog already asked for a2's limits, so the check is for one request more
        // than now, not for a fixed total.
        const int seen = a2Asked();
        m_api->setCurrentAccount(m_api->accounts.at(1));
        QCOMPARE(dialog.accountBox->currentText(), QStringLiteral("Label a2"));
        QVERIFY(QTest::qWaitFor([&] { return a2Asked() == seen + 1; }, 10000));

        // Refresh asks again for the current account's limits.
        const int before = a2Asked();
        QTest::mouseClick(dialog.refreshButton, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return m_standin.requestsTo("/cloud/api/account/a2/limits").size() == before + 1; }, 10000));
        FhTest::saveScreenshot(&dialog, QStringLiteral("fhpublishdialog-accounts"));
    }

    void folderRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("lower-digits-dash-underscore") << "tour-2_a" << "tour-2_a";
        // Refused characters are dropped one by one and typing goes on: "M", the space, "T" and
        // the dot vanish, which leaves "y", "our" and "v2".
        QTest::newRow("upper-spaces-dots-refused") << "My Tour.v2" << "yourv2";
        QTest::newRow("short-name-stays") << "ab" << "ab";
        QTest::newRow("32nd-character-refused") << QString(40, 'x') << QString(31, 'x');
    }

    void folderRule()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        FhPublishDialog dialog(m_api.data());
        dialog.show();
        // Real key events are sent because setText() would bypass an input validator.
        QTest::keyClicks(dialog.folderEdit, typed);
        QCOMPARE(dialog.folderEdit->text(), kept);
    }

    void buttonsWithoutAccountDoNothing()
    {
        FhTest::LinkSink sink({"http", "https"});
        FhPublishDialog dialog(m_api.data());
        dialog.show();
        QTest::mouseClick(dialog.buyStorageButton, Qt::LeftButton);
        QTest::mouseClick(dialog.refreshButton, Qt::LeftButton);
        QTest::qWait(50);
        QVERIFY(sink.opened.isEmpty());
        QVERIFY(m_standin.requests.isEmpty());
    }

private:
    QTemporaryDir m_settingsDir;
    Standin m_standin;
    QScopedPointer<FhcloudAuth> m_auth;
    QScopedPointer<FhcloudApi> m_api;
};

QTEST_MAIN(tst_FhPublishDialog)
#include "tst_fhpublishdialog.moc"
