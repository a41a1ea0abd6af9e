// The live preview as a user sees it: the editor's "Live Preview" opens a
// web view that runs the skin with the real player, served through the
// preview's own scheme; an edit on the canvas reaches the page; a clicked
// link leaves for the desktop only when it is a web link. The page is read
// with runJavaScript, never through the load flag.

#include "../window/skinwindowtestsupport.h"

#include "fhwebpage.h"
#include "skinpreview.h"
#include "skinpreviewscheme.h"
#include "updatepreviewworker.h"

#include <QDesktopServices>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace SkinWindowTest;

namespace {

// The value of a script in the page, or an invalid variant after the wait.
QVariant evaluate(QWebEnginePage *page, const QString &script)
{
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    for (int i = 0; i < 400 && !done; ++i)
        QTest::qWait(50);
    return result;
}

// Left edge of the innermost element showing the text, -1 when none does.
QString textLeftScript(const QString &text)
{
    return QStringLiteral("(function(){var best=null;document.querySelectorAll('div').forEach(function(d){"
                          "if(d.textContent.trim()==='%1')best=d;});"
                          "return best?Math.round(best.getBoundingClientRect().left):-1;})()")
        .arg(text);
}

int waitForText(QWebEnginePage *page, const QString &text, int notLeft = -100000)
{
    int left = -1;
    for (int i = 0; i < 200; ++i) {
        left = evaluate(page, textLeftScript(text)).toInt();
        if (left >= 0 && left != notLeft)
            return left;
        QTest::qWait(100);
    }
    return left;
}

} // namespace

class TestSkinPreviewBrowser : public WindowTestCase
{
    Q_OBJECT

private slots:

    void editShowsInThePage()
    {
        Window w;
        w.show();
        w->setCanvasSize(640, 480);
        auto text = SkinDocTest::add<SkinElementText>(w->views().skinModel->root, SkinKind::Text, "greeting", 40, 30, 200, 40);
        text->text = QStringLiteral("Hello preview");
        w->views().skinModel->refresh();
        w->commands().livePreviewAct->trigger();
        QPointer<SkinPreview> preview = w->livePreview();
        QVERIFY(preview);
        QVERIFY(preview->isVisible());
        QVERIFY(preview->folderUrl().startsWith(QStringLiteral("halvora-preview://")));
        QTRY_VERIFY_WITH_TIMEOUT(preview->reloads() >= 1, 30000);
        QWebEnginePage *page = preview->view()->page();
        const int before = waitForText(page, QStringLiteral("Hello preview"));
        QVERIFY2(before >= 0, "the skin's text never showed");
        QCOMPARE(evaluate(page, QStringLiteral("typeof pano")).toString(), QStringLiteral("object"));
        // The page cannot read files outside its folder.
        QCOMPARE(evaluate(page, QStringLiteral("location.protocol")).toString(), QStringLiteral("halvora-preview:"));
        FhTest::saveScreenshot(preview.data(), "skin-live-preview");

        // Move the text 100 pixels to the right on the canvas.
        w->views().skinModel->selectOnly(text);
        const QPoint start(60, 45);
        QTest::mousePress(w->views().canvas, Qt::LeftButton, {}, start);
        for (int dx = 10; dx <= 100; dx += 10) {
            QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(dx, 0)), w->views().canvas->mapToGlobal(QPointF(start + QPoint(dx, 0))),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w->views().canvas, &move);
        }
        QTest::mouseRelease(w->views().canvas, Qt::LeftButton, {}, start + QPoint(100, 0));
        QCOMPARE(int(text->pixelX()), 140);
        QCOMPARE(w->views().undoStack->count(), 1);
        const int reloadsBefore = preview->reloads();
        QTRY_VERIFY_WITH_TIMEOUT(preview->reloads() > reloadsBefore, 30000);
        const int after = waitForText(page, QStringLiteral("Hello preview"), before);
        QCOMPARE(after - before, 100);
        FhTest::saveScreenshot(preview.data(), "skin-live-preview-moved");

        // Closing the preview removes its folder.
        const QString folder = preview->folder();
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/skin.js")));
        preview->close();
        QTRY_VERIFY(preview.isNull());
        QTRY_VERIFY(!QFileInfo::exists(folder));
    }

    void sizeEntryOpensAndTitles()
    {
        Window w;
        w.show();
        QVERIFY(!w->livePreview());
        // With no preview open, the mobile switch changes only its own state.
        w->commands().previewAsMobileAction->trigger();
        QVERIFY(!w->livePreview());
        w->commands().previewAsMobileAction->trigger();
        QAction *entry = nullptr;
        for (QAction *a : w->toolBarWidgets().previewMenu->actions()) {
            if (a->text().startsWith(QStringLiteral("750x920")))
                entry = a;
        }
        QVERIFY(entry);
        w->slotPreviewSizeSelected(entry);
        QVERIFY(w->livePreview());
        QCOMPARE(w->livePreview()->size(), QSize(750, 920));
        QCOMPARE(w->livePreview()->windowTitle(), QStringLiteral("(750x920 - Desktop) Live Preview"));
        w->commands().previewAsMobileAction->trigger();
        QVERIFY(w->livePreview()->isMobile());
        QCOMPARE(w->livePreview()->windowTitle(), QStringLiteral("(750x920 - Mobile) Live Preview"));
    }

    void linksLeaveOnlyForTheWeb()
    {
        FhTest::LinkSink sink({QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file")});
        Window w;
        w.show();
        w->commands().livePreviewAct->trigger();
        QPointer<SkinPreview> preview = w->livePreview();
        QTRY_VERIFY_WITH_TIMEOUT(preview->reloads() >= 1, 30000);
        QWebEnginePage *page = preview->view()->page();
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(page, QStringLiteral("typeof pano")).toString() == QStringLiteral("object"),
                                 30000);
        const QUrl shown = page->url();
        for (const QString &href : {QStringLiteral("https://example.invalid/page"), QStringLiteral("file:///etc/hostname")}) {
            evaluate(page, QStringLiteral("(function(){var a=document.createElement('a');a.href='%1';"
                                          "a.textContent='link';document.body.appendChild(a);a.click();return 1;})()")
                               .arg(href));
        }
        QTRY_COMPARE_WITH_TIMEOUT(sink.opened.size(), 1, 10000);
        QTest::qWait(300);
        QCOMPARE(sink.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.invalid/page"))});
        QCOMPARE(page->url(), shown);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestSkinPreviewBrowser test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_skinpreviewbrowser.moc"
