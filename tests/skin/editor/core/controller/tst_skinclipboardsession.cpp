// A session of the edits a user makes around the clipboard — draw, copy,
// paste, cut, paste into a container, convert to a button, actions and a
// pasted action, a dropped image and SVG, a sound, an external file, a
// canvas size — saved as a skin file; undoing all and redoing all must
// give the same file, byte for byte, and a reload must save the same again.

#include "windowtestsupport.h"

#include "skinelementimage.h"
#include "skinvocabulary.h"
#include "skinziparchive.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

using ControllerTest::WindowEditor;
using Tools = SkinEditorTools;

namespace {

QDateTime pinnedClock()
{
    return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
}

void runSession(WindowEditor &editor, const QString &soundPath)
{
    FhSkinController &c = *editor.controller;
    c.slotCreateElement(Tools::ToolRectangle, 20, 30, 200, 50);
    c.slotCreateElement(Tools::ToolContainer, 300, 100, 200, 150);
    const SkinElementSPtr rect = editor.byId(QStringLiteral("Rectangle 1"));
    const SkinElementSPtr box = editor.byId(QStringLiteral("Container 1"));

    auto a = SkinElementActionSPtr::create(rect);
    a->actionType = 7;
    a->actionSource = 1;
    a->actionValue = QStringLiteral("https://example.invalid/");
    c.slotCreateAction(rect, a);

    editor.select({rect});
    c.slotCutCopy(false);
    c.slotPaste();
    editor.select({box});
    c.slotPaste(true);

    // The action copied from the rectangle onto the container.
    editor.select({rect});
    editor.window.actions = rect->actions;
    c.slotCutCopy(false);
    editor.window.actions.clear();
    editor.select({box});
    c.slotPaste();

    QImage picture(32, 16, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    c.slotAddDragDropImage(SkinElementSPtr(), picture, 40, 200);
    c.slotConvertSelectedToButton();
    c.slotAddDragDropSvgSwf(SkinElementSPtr(),
                            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 40 20\"><rect width=\"40\" "
                            "height=\"20\"/></svg>",
                            100, 300, true);
    c.slotResetImageSize(true);

    editor.select({editor.document->root->children.first()});
    c.slotCutCopy(true);

    c.slotAddOneSound(soundPath);
    auto *js = new SkinExternalFile;
    js->url = QStringLiteral("lib.js");
    c.slotAddExternalFile(js, &editor.document->externalFiles);
    c.slotModifySkinSettings(800, SkinPropertyIds::CanvasWidth);
    c.slotModifySkinSettings(QStringLiteral("notes of the session"), SkinPropertyIds::SkinNotes);
}

} // namespace

class tst_SkinClipboardSession : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        skinVocabularyTables();
        SkinZipArchive::setClock(pinnedClock);
    }
    void cleanupTestCase() { SkinZipArchive::setClock(nullptr); }

    void undoAllRedoAllSavesTheSameFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString sound = dir.filePath(QStringLiteral("chime.mp3"));
        {
            QFile f(sound);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("ID3 chime");
        }
        QGuiApplication::clipboard()->clear();
        WindowEditor editor;
        const QString emptyFile = dir.filePath(QStringLiteral("empty.fhsk"));
        QCOMPARE(editor.document->save(emptyFile, false), 0);

        runSession(editor, sound);
        QVERIFY2(editor.stack()->count() >= 15, qPrintable(QString::number(editor.stack()->count())));
        QCOMPARE(editor.document->sounds.size(), 1);
        QCOMPARE(editor.document->width, 800);

        ControllerTest::checkUndoRedoRoundTrip(editor.document, editor.stack(), dir, emptyFile);
    }
};

QTEST_MAIN(tst_SkinClipboardSession)
#include "tst_skinclipboardsession.moc"
