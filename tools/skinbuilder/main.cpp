// halvora_skinbuilder ICONDIR OUTDIR
// Builds the built-in tour and VR skins and the skin component library
// through the skin model and writes them with the skin file writer and the
// skin archive below OUTDIR ("skins/…", "vrskins/…", "skincomponents/…").

#include "skinbuilder.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: halvora_skinbuilder ICONDIR OUTDIR\n";
        return 2;
    }
    const int failed = FhSkinBuilder::writeAll(QDir(args.at(0)), QDir(args.at(1)));
    return failed == 0 ? 0 : 1;
}
