// Times the right-click menu of the panorama editor view while a copy of
// many elements is on the clipboard (the menu asks what the copy offers),
// beside the whole read of that copy that a paste makes, and the element
// list's question (the same offer, with no menu around it).
// Copies of 1,000 and 10,000 patches unless sizes are given:
// bench_viewermenu [N ...]. Goal: a right-click within 20 ms.

#include "fhelementclipboard.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramanode.h"
#include "fhpanoramaviewer.h"
#include "hlvpanoramaproject.h"

#include <QApplication>
#include <QClipboard>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QMenu>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

QString tourOfPatches(int count)
{
    QString patches;
    for (int i = 0; i < count; ++i)
        patches += QStringLiteral("<imagepatch><type>image</type><filename>pics/p%1.png</filename><pan>%2</pan>"
                                  "<tilt>0</tilt></imagepatch>")
                       .arg(i)
                       .arg(i % 360);
    return QStringLiteral("<halvoraconfig version=\"7.0.7\" rev=\"20014\"><tour><panorama><id>n1</id>"
                          "<input><patch>%1</patch></input></panorama></tour>"
                          "<panorama><id>master</id></panorama></halvoraconfig>")
        .arg(patches);
}

// The best of five runs, in ms.
double timed(const std::function<void()> &step)
{
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        step();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLocal8Bit(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {1000, 10000};
    QTextStream out(stdout);
    out << "copied\tstep\tms\n";
    for (const int n : std::as_const(sizes)) {
        FhPanoProjectController controller;
        if (controller.project()->loadProjectXml(tourOfPatches(n), FhProgressSPtr()) != 0)
            return 1;
        controller.slotPanoSelectedId(QStringLiteral("n1"));
        const FhPanoramaNodeSPtr node = controller.project()->currentNode();
        controller.slotCopyElements(node->elements(), node);
        const QString text = QApplication::clipboard()->text();
        auto viewer = std::make_unique<FhPanoramaViewer>(controller.project(), nullptr);
        viewer->currentNodeChanged();
        const double menu = timed([&] {
            QAction *copy = nullptr, *paste = nullptr;
            delete viewer->buildContextMenu(copy, paste);
        });
        const double offer = timed([&] { FhElementClipboard::offer(); });
        const double whole = timed([&] {
            QDomDocument doc;
            FhElementClipboard::readCopy(text, doc);
        });
        out << n << "\tview's right-click menu\t" << menu << "\n";
        out << n << "\telement list's paste question\t" << offer << "\n";
        out << n << "\twhole read of the copy (the paste's)\t" << whole << "\n";
        out.flush();
    }
    return 0;
}
