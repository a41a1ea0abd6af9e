// Times opening a project one of whose elements carries many attributes (a
// received file can hold millions within the size a project may have), the
// modified check after it, and the snapshot of a document built in memory
// with that many: the parser compares each attribute with those before it,
// and the snapshots write the document's text to hash it, so the writer's
// walk over an element's attributes sets their cost.
// A timing tool, run by hand: bench_projectattributes [attributes].

#include "fhenumtables.h"
#include "hlvpanoramaproject.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    initEnumTables();
    const int attributes = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 100000;
    QTextStream out(stdout);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("attributes.hlvr"));
    {
        QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<halvoraconfig version=\"7.0.7\">\n  <panorama";
        for (int i = 0; i < attributes; ++i)
            text += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + '"';
        text += ">\n    <id>node1</id>\n    <input><type>auto</type></input>\n  </panorama>\n</halvoraconfig>\n";
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return 2;
        out << attributes << " attributes, " << text.size() / 1024 << " KiB\n";
    }

    QElapsedTimer timer;
    timer.start();
    HlvPanoramaProject project;
    project.setImageLoadingSuspended(true);
    const int opened = project.open(path, FhProgressSPtr(), path);
    out << "open: " << timer.elapsed() << " ms (result " << opened << ")\n";
    out.flush();

    timer.restart();
    const bool modified = opened == 0 && project.isModified();
    out << "modified check: " << timer.elapsed() << " ms (" << (modified ? "modified" : "unmodified") << ")\n";

    QDomDocument built;
    QDomElement root = built.createElement(QStringLiteral("halvoraconfig"));
    built.appendChild(root);
    QDomElement panorama = built.createElement(QStringLiteral("panorama"));
    root.appendChild(panorama);
    for (int i = 0; i < attributes; ++i)
        panorama.setAttribute(QStringLiteral("a%1").arg(i), i);
    timer.restart();
    const QByteArray snapshot = FhProject::snapshotOf(built);
    out << "snapshot of a document built in memory: " << timer.elapsed() << " ms\n";
    return !modified && !snapshot.isEmpty() ? 0 : 1;
}
