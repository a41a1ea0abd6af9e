// Code elements bound to a script file: a change on disk replaces the
// script of every bound element; a refused foreign file is never read.
#include "paneltestsupport.h"
#include "skinpropertiescode.h"
#include "skinpropertiesposition.h"

#include "skinelementcode.h"
#include "skinelementresizable.h"

#include <QFileSystemWatcher>
#include <QSignalSpy>

using namespace PanelTest;

class TestCodeFile : public WindowTestCase
{
    Q_OBJECT

private slots:

    void changedFileUpdatesBoundElements()
    {
        QTemporaryDir skinDir, elsewhere;
        // QVERIFY returns only from this lambda, so a failed open is recorded while the test
        // itself continues.
        auto write = [](const QString &path, const QByteArray &text) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text);
        };
        const QString shared = skinDir.filePath("shared.js");
        const QString outside = elsewhere.filePath("outside.js");
        write(shared, "one");
        write(outside, "foreign");
        const QString path = skinDir.filePath("code.fhsk");
        {
            // The document lives only in this block, so it is saved and gone before the panel
            // opens the file.
            SkinModel2SPtr doc = SkinDocTest::newDocument();
            doc->grid = 10;
            for (const auto &[id, file] : {std::pair{QStringLiteral("a"), shared}, std::pair{QStringLiteral("b"), shared},
                                           std::pair{QStringLiteral("c"), outside}}) {
                auto code = SkinDocTest::add<SkinElementCode>(doc->root, SkinKind::Code, id, 10, 10, 50, 50);
                code->codeFromFile = true;
                code->codeFile = file;
                // Differs from the content of both files, so the script shows whether a file has
                // been read.
                code->code = QStringLiteral("stored");
            }
            QCOMPARE(doc->save(path, true), 0);
        }
        // Must be queued before the fixture, because the question about the foreign file comes up
        // while the skin opens.
        asker.answers << FhAsker::No;
        Fixture f(path);
        auto codeOf = [&f](const QString &id) { return static_cast<SkinElementCode *>(f.element(id).data())->code; };
        QCOMPARE(codeOf("a"), QStringLiteral("one"));
        QCOMPARE(codeOf("c"), QStringLiteral("stored"));
        const int before = f.stack()->count();

        write(shared, "two");
        QTRY_COMPARE(codeOf("a"), QStringLiteral("two"));
        QTRY_COMPARE(codeOf("b"), QStringLiteral("two"));
        // Two elements are bound to the file and each load is a step of its own: "a" and "b" make
        // two.
        QCOMPARE(f.stack()->count(), before + 2);

        // The refused file stays unread, also when the watcher reports its
        // change.
        QFileSystemWatcher *watcher = f.panel->section<SkinPropertiesCode>()->codeWatcher();
        // Makes sure the refused file is watched, adding it if the panel does not. Without that no
        // report would come and the check below would prove nothing.
        QVERIFY(watcher->files().contains(outside) || watcher->addPath(outside));
        QSignalSpy reported(watcher, &QFileSystemWatcher::fileChanged);
        write(outside, "changed foreign");
        // Waiting for the report matters because the next check expects no change, and would also
        // pass if nothing had happened yet.
        QVERIFY(reported.wait(5000));
        QCOMPARE(codeOf("c"), QStringLiteral("stored"));
        // Showing the element, which reloads a bound script, reads it neither.
        const int shown = f.stack()->count();
        f.click("c");
        QCOMPARE(f.panel->section<SkinPropertiesPosition>()->elementId->text(), QStringLiteral("c"));
        QVERIFY(f.panel->section<SkinPropertiesCode>()->codeFromFile->isChecked());
        QCOMPARE(codeOf("c"), QStringLiteral("stored"));
        // A reload of the script would show up here as an additional step.
        QCOMPARE(f.stack()->count(), shown);
        QVERIFY(!f.panel->section<SkinPropertiesCode>()->codeEdit->toPlainText().contains("foreign"));
    }
};

QTEST_MAIN(TestCodeFile)
#include "tst_codefile.moc"
