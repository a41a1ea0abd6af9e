// The share dialog: the embed code with the link escaped, the QR code at one
// pixel per module (read back with zbarimg), shown, copied and saved at its
// sizes, and a save that fails keeping the dialog open with a warning.

#include "../../../ui/widgets/dialoganswers.h"
#include "fhasker.h"
#include "fhshareurldialog.h"
#include "uitestsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {
// zbarimg's reading of an image file; empty when it cannot read one.
QString decodeQr(const QString &file)
{
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {"--quiet", "--raw", file});
    // waitForFinished() also returns false when the program could not be started, so a missing
    // zbarimg gives the empty string just as a timeout after 30 seconds or a failed scan does.
    if (!zbar.waitForFinished(30000) || zbar.exitCode() != 0)
        return QString();
    // The --raw output is the bare content followed by a newline, which has to go before the
    // result can equal the link.
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}
} // namespace

class tst_FhShareUrlDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // The instance is a pointer to a member of this object, so cleanupTestCase() takes it out
        // again while the member still exists.
        FhApplicationServices::setInstance(&m_answers);
    }
    void cleanupTestCase() { FhApplicationServices::setInstance(nullptr); }
    // Runs before each data row. Both lists grow over the whole run, and saveQrCode() expects
    // exact counts in them, so from the second row on it would fail without this.
    void init()
    {
        FhAsker::clearRecorded();
        m_answers.requests.clear();
    }

    void embedCodeEscapesTheLink_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("src");
        QTest::newRow("plain-link-unchanged") << "https://tours.example.org/mill/" << "https://tours.example.org/mill/";
        QTest::newRow("query-ampersand") << "https://x.org/t?a=1&b=2" << "https://x.org/t?a=1&amp;b=2";
        // The code puts the link between single quotes, so a raw one would end the src attribute
        // and let the rest of the link become attributes of its own.
        QTest::newRow("quote-cannot-end-src") << "https://x.org/a'onload='alert(1)" << "https://x.org/a&#39;onload=&#39;alert(1)";
        QTest::newRow("brackets-and-double-quote") << "https://x.org/<b>\"" << "https://x.org/&lt;b&gt;&quot;";
    }

    void embedCodeEscapesTheLink()
    {
        QFETCH(QString, url);
        QFETCH(QString, src);
        FhShareUrlDialog dialog(nullptr, url, true);
        QVERIFY(dialog.urlEdit->isReadOnly());
        const QString code = dialog.embedEdit->toPlainText();
        QVERIFY2(code.startsWith("<iframe src='" + src + "' frameborder='0' width='640' height='480' allow='"), qPrintable(code));
        QVERIFY(code.endsWith("' allowfullscreen></iframe>"));
        // Five attributes (src, frameborder, width, height, allow) with two quotes each make 10.
        // The two quotes of the quote-cannot-end-src link would make it 12 if they came through
        // raw.
        QCOMPARE(code.count(QLatin1Char('\'')), 10);
    }

    void qrCodeSizesAndContent()
    {
        const QString url = QStringLiteral("https://tours.example.org/p/abcdefghijklmnopqrstuvwxyz01234/"); // 60
        QCOMPARE(url.size(), 60);
        // With WA_DeleteOnClose the dialog frees itself once closed, and the QPointer then turns
        // null, which is how the test sees the closing.
        QPointer<FhShareUrlDialog> dialog = new FhShareUrlDialog(nullptr, url, true);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Share"));
        QCOMPARE(dialog->qrImage.size(), QSize(37, 37));
        QCOMPARE(dialog->qrLabel->pixmap().size(), QSize(250, 250));
        FhTest::saveScreenshot(dialog, QStringLiteral("fhshareurldialog"));
        // What the user sees scans as the link.
        const QString shown = m_folder.filePath("shown.png");
        QVERIFY(dialog->qrLabel->pixmap().save(shown));
        // Without zbarimg installed only the sizes are checked; the content of the code is
        // compared where the tool is found.
        if (!QStandardPaths::findExecutable("zbarimg").isEmpty())
            QCOMPARE(decodeQr(shown), url);
        QTest::mouseClick(dialog->findChild<QToolButton *>("copyQr"), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return dialog.isNull(); }, 2000));
        const QImage copied = QApplication::clipboard()->image();
        // The copied image is 16 pixels per module: 37 x 16 = 592. It is read after the dialog is
        // gone, so the clipboard has to hold it independently of the dialog.
        QCOMPARE(copied.size(), QSize(592, 592));
        const QString copiedFile = m_folder.filePath("copied.png");
        QVERIFY(copied.save(copiedFile));
        if (!QStandardPaths::findExecutable("zbarimg").isEmpty())
            QCOMPARE(decodeQr(copiedFile), url);
    }

    void copyButtonsClose_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("link") << "copyUrl" << "https://x.org/a&b";
        // The expected text comes from the same function the dialog offers, so this row shows
        // which text is copied; embedCodeEscapesTheLink() covers the escaping itself. The plain
        // link above keeps its raw ampersand.
        QTest::newRow("embed") << "copyEmbed" << FhShareUrlDialog::embedCode("https://x.org/a&b");
    }

    void copyButtonsClose()
    {
        QFETCH(QString, button);
        QFETCH(QString, clipboard);
        QPointer<FhShareUrlDialog> dialog = new FhShareUrlDialog(nullptr, "https://x.org/a&b", false);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        QTest::mouseClick(dialog->findChild<QToolButton *>(button), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return dialog.isNull(); }, 2000));
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
    }

    void editingRebuilds()
    {
        // With false as the third argument the link can be typed in; with true the field is
        // read-only, as embedCodeEscapesTheLink() checks.
        FhShareUrlDialog dialog(nullptr, QString(), false);
        dialog.show();
        // An empty link gives no embed code and a null image, not a code for an empty text.
        QVERIFY(dialog.embedEdit->toPlainText().isEmpty());
        QVERIFY(dialog.qrImage.isNull());
        QTest::keyClicks(dialog.urlEdit, "https://a.b/");
        QCOMPARE(dialog.embedEdit->toPlainText(), FhShareUrlDialog::embedCode("https://a.b/"));
        QVERIFY(!dialog.qrImage.isNull());
    }

    void saveQrCode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("closes");
        QTest::newRow("png") << "code.png" << QByteArray("png") << true;
        // QImageReader names the format "jpeg" whatever the suffix, so the expected value differs
        // from the file's ending.
        QTest::newRow("jpg-is-jpeg") << "code.jpg" << QByteArray("jpeg") << true;
        QTest::newRow("unknown-suffix-warns-stays") << "code.xyz" << QByteArray() << false;
        QTest::newRow("missing-folder-warns-stays") << "no/such/folder/code.png" << QByteArray() << false;
        QTest::newRow("canceled-stays-silent") << "" << QByteArray() << false;
    }

    void saveQrCode()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(bool, closes);
        // filePath() of an empty name would give the folder itself, so a canceled file dialog
        // needs its own empty string.
        const QString file = name.isEmpty() ? QString() : m_folder.filePath(name);
        m_answers.next = file;
        QPointer<FhShareUrlDialog> dialog = new FhShareUrlDialog(nullptr, "https://tours.example.org/x/", true);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        // Taken before the click, since a successful save deletes the dialog.
        const QSize saved = dialog->qrImage.size() * 16;
        QTest::mouseClick(dialog->findChild<QToolButton *>("saveQr"), Qt::LeftButton);
        QCOMPARE(m_answers.requests.size(), 1);
        QCOMPARE(m_answers.requests.first().caption, QStringLiteral("Save File"));
        QCOMPARE(m_answers.requests.first().filter, QStringLiteral("Images (*.png *.jpg *.tif)"));
        QVERIFY(m_answers.requests.first().startPath.endsWith("/qrcode.png"));
        // Gives the deferred deletion time to run, and in the rows that stay open gives a wrong
        // closing time to show.
        QTest::qWait(20);
        QCOMPARE(dialog.isNull(), closes);
        if (closes) {
            QImageReader reader(file);
            QCOMPARE(reader.format(), format);
            QCOMPARE(reader.size(), saved);
            QVERIFY(FhAsker::recorded().isEmpty());
        } else {
            // A failed save records one warning; canceling is no failure and records none.
            QCOMPARE(FhAsker::recorded().size(), name.isEmpty() ? 0 : 1);
            // Nothing closed this dialog, so WA_DeleteOnClose did not free it and the test has to.
            delete dialog;
        }
    }

private:
    QTemporaryDir m_folder;
    DialogAnswers m_answers;
};

QTEST_MAIN(tst_FhShareUrlDialog)
#include "tst_fhshareurldialog.moc"
