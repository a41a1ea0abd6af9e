// Times the steps that add or remove many elements at once in the real
// skin editor window (offscreen by default), each from the call to the
// views repainted: paste into an empty skin and into one of the same size,
// its undo, duplicate (copy and paste back into the same skin), delete of
// the selection and its undo, and the insertion of a component of that
// many elements and its undo, the same elements inside one container, then
// once more with its ids all taken; and
// the menu of the element tree while that many copied elements are on the
// clipboard.
// Skins of 1,000 and 10,000 elements unless sizes are given:
// bench_skinpaste [N ...]. Goal: each within 500 ms.

#include "skinbenchwindow.h"
#include "dialogskin2.h"
#include "fhskincontroller.h"
#include "skinelementresizable.h"
#include "skinmodel2.h"
#include "skintree.h"
#include "skinvocabulary.h"
#include "skinziparchive.h"
#include "treescrollarea.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUndoStack>

#include <functional>

namespace {

// `count` elements: groups of ten, a container holding nine rectangles,
// under the root or the element given.
void fill(SkinModel2 &skin, int count, const QString &prefix, const SkinElementSPtr &under = {})
{
    SkinElementSPtr group;
    for (int i = 0; i < count; ++i) {
        const bool first = i % 10 == 0;
        const SkinElementSPtr e = SkinElement::create(first ? SkinKind::Container : SkinKind::Rectangle,
                                                      skin.selfRef.toStrongRef());
        e->id = QStringLiteral("%1%2").arg(prefix).arg(i);
        e->x = (i * 37) % 900;
        e->y = (i * 53) % 700;
        if (auto *sized = dynamic_cast<SkinElementResizable *>(e.data())) {
            sized->setWidth(20 + i % 50, true);
            sized->setHeight(10 + i % 30, true);
        }
        (first ? (under ? under : skin.root) : group)->appendChild(e);
        if (first)
            group = e;
    }
    skin.updateElementWarnings();
    skin.refresh();
}

int countElements(const SkinElementSPtr &e)
{
    int n = 0;
    for (const SkinElementSPtr &child : e->children)
        n += 1 + countElements(child);
    return n;
}

// The work and the repaint it asked for, in milliseconds.
double timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    QApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}


} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << qMax(10, QString::fromLocal8Bit(argv[i]).toInt());
    if (sizes.isEmpty())
        sizes = {1000, 10000};
    QTextStream out(stdout);
    const auto line = [&](const QString &what, double ms, int elements) {
        out << QStringLiteral("  %1: %2 ms (%3 elements after; goal < 500 ms)\n")
                   .arg(what, -28)
                   .arg(ms, 8, 'f', 1)
                   .arg(elements);
        out.flush();
    };
    for (const int count : std::as_const(sizes)) {
        out << QStringLiteral("elements %1\n").arg(count);
        // The clipboard: a skin of `count` elements, all copied.
        DialogSkin2 *source = SkinBench::newWindow();
        fill(*source->views().skinModel, count, QStringLiteral("e"));
        source->selectAll();
        source->views().skinController->slotCutCopy(false);

        DialogSkin2 *empty = SkinBench::newWindow();
        // What a right-click below the tree's rows costs with the copy on
        // the clipboard: the menu asks whether Paste is offered.
        const auto menu = [&] {
            // Deleted later: the events its making posted come first.
            if (QMenu *m = empty->views().treeScrollArea->buildContextMenu(QPoint(10, empty->views().tree->contentHeight() + 2)))
                m->deleteLater();
        };
        QApplication::processEvents(); // the copy's repaint is not the menu's
        line(QStringLiteral("first menu, copy on clipboard"), timed(menu), countElements(empty->views().skinModel->root));
        line(QStringLiteral("next menu, copy on clipboard"), timed(menu), countElements(empty->views().skinModel->root));
        line(QStringLiteral("paste into an empty skin"), timed([&] { empty->views().skinController->slotPaste(false); }),
             countElements(empty->views().skinModel->root));
        SkinBench::close(empty);

        DialogSkin2 *w = SkinBench::newWindow();
        fill(*w->views().skinModel, count, QStringLiteral("own"));
        line(QStringLiteral("paste into a skin as large"), timed([&] { w->views().skinController->slotPaste(false); }),
             countElements(w->views().skinModel->root));
        line(QStringLiteral("undo of the paste"), timed([&] { w->views().undoStack->undo(); }),
             countElements(w->views().skinModel->root));
        line(QStringLiteral("redo of the paste"), timed([&] { w->views().undoStack->redo(); }),
             countElements(w->views().skinModel->root));
        w->views().undoStack->undo();

        w->selectAll();
        const double copy = timed([&] { w->views().skinController->slotCutCopy(false); });
        line(QStringLiteral("  of which the copy"), copy, countElements(w->views().skinModel->root));
        line(QStringLiteral("duplicate (copy and paste)"), copy + timed([&] { w->views().skinController->slotPaste(false); }),
             countElements(w->views().skinModel->root));
        line(QStringLiteral("undo of the duplicate"), timed([&] { w->views().undoStack->undo(); }),
             countElements(w->views().skinModel->root));

        w->selectAll();
        line(QStringLiteral("delete of the selection"), timed([&] { w->views().skinController->slotDeleteSelectedElements(); }),
             countElements(w->views().skinModel->root));
        line(QStringLiteral("undo of the delete"), timed([&] { w->views().undoStack->undo(); }),
             countElements(w->views().skinModel->root));

        // A component as large as the skin, its ids its own.
        const auto writeComponent = [&](const QString &path, const QByteArray &xml) {
            SkinZipArchive archive;
            archive.addFile(xml, QStringLiteral("component.xml"));
            archive.addFile("<?xml version='1.0' encoding='utf-8'?>\n<componentinfo><title>Big</title>"
                            "<version>3</version></componentinfo>",
                            QStringLiteral("info.xml"));
            archive.write(path);
        };
        const QString component = home.filePath(QStringLiteral("big%1.fhskc").arg(count));
        writeComponent(component, DialogSkin2::componentXmlFromSkin(*source->views().skinModel));
        // The same elements, all inside one container.
        const QString held = home.filePath(QStringLiteral("held%1.fhskc").arg(count));
        {
            DialogSkin2 *holding = SkinBench::newWindow();
            SkinModel2 &skin = *holding->views().skinModel;
            const SkinElementSPtr holder = SkinElement::create(SkinKind::Container, skin.selfRef.toStrongRef());
            holder->id = QStringLiteral("holder");
            skin.root->appendChild(holder);
            fill(skin, count, QStringLiteral("e"), holder);
            writeComponent(held, DialogSkin2::componentXmlFromSkin(skin));
            SkinBench::close(holding);
        }
        line(QStringLiteral("component insertion"),
             timed([&] { w->slotAddDragDropWidget(w->views().skinModel->root, component, 0, 0); }),
             countElements(w->views().skinModel->root));
        line(QStringLiteral("undo of the insertion"), timed([&] { w->views().undoStack->undo(); }),
             countElements(w->views().skinModel->root));
        line(QStringLiteral("insertion, in one container"),
             timed([&] { w->slotAddDragDropWidget(w->views().skinModel->root, held, 0, 0); }),
             countElements(w->views().skinModel->root));
        line(QStringLiteral("undo of that insertion"), timed([&] { w->views().undoStack->undo(); }),
             countElements(w->views().skinModel->root));
        // The same component twice: every id of the second clashes and is renamed.
        w->slotAddDragDropWidget(w->views().skinModel->root, component, 0, 0);
        QApplication::processEvents();
        line(QStringLiteral("insertion, every id clashing"),
             timed([&] { w->slotAddDragDropWidget(w->views().skinModel->root, component, 0, 0); }),
             countElements(w->views().skinModel->root));
        SkinBench::close(w);
        SkinBench::close(source);
    }
    return 0;
}
