#include "skinbuilder.h"

#include "skinbuilderdesigns.h"
#include "skinbuilderlibrary.h"

#include "hlvconfigskin.h"
#include "skinvariable.h"

#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QTextStream>

namespace FhSkinBuilder {

// The component's skin document as the skin editor writes one: "skin" with
// the elements and then the variables it brings along.
QByteArray componentXml(const SkinSPtr &skin)
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("skin"));
    document.appendChild(root);
    root.appendChild(document.createElement(QStringLiteral("elements")));
    HlvConfigSkin view(root);
    int counter = -1;
    skin->root->save(view.elements(), nullptr, counter);
    for (const SkinVariable *v : std::as_const(skin->variables))
        v->save(view.addVariable());
    return QByteArrayLiteral("<?xml version='1.0' encoding='utf-8'?>\n") + document.toByteArray(2);
}

QStringList defaultHotspotIds()
{
    return {QStringLiteral("ht_node"),        QStringLiteral("ht_url"),          QStringLiteral("ht_info"),
            QStringLiteral("ht_image"),       QStringLiteral("ht_video"),        QStringLiteral("ht_video_file"),
            QStringLiteral("ht_video_url"),   QStringLiteral("ht_video_youtube"), QStringLiteral("ht_video_vimeo"),
            QStringLiteral("ht_pdf")};
}

const QList<BuiltinSkin> &builtinSkins()
{
    static const QList<BuiltinSkin> skins{
        {QStringLiteral("skins/venis.fhsk"), [](const QDir &i) { return largeScreens(full(i, night, false)); }},
        {QStringLiteral("skins/feather_box.fhsk"), [](const QDir &i) { return largeScreens(full(i, slate, false)); }},
        {QStringLiteral("skins/feather_orb.fhsk"), [](const QDir &i) { return largeScreens(minimal(i, paper)); }},
        {QStringLiteral("skins/material_index.fhsk"), [](const QDir &i) { return largeScreens(full(i, ink, true)); }},
        {QStringLiteral("skins/material_dart.fhsk"), [](const QDir &i) { return largeScreens(phone(i, leaf)); }},
        {QStringLiteral("skins/material_dusk.fhsk"), [](const QDir &i) { return largeScreens(phone(i, dusk)); }},
        {QStringLiteral("skins/neto.fhsk"), [](const QDir &i) { return largeScreens(minimal(i, night)); }},
        {QStringLiteral("vrskins/venis_vr.fhsk"), [](const QDir &i) { return vr(i, night); }},
        {QStringLiteral("vrskins/feather_vr.fhsk"), [](const QDir &i) { return vr(i, paper); }},
    };
    return skins;
}

int writeAll(const QDir &icons, const QDir &out)
{
    int failed = 0;
    for (const BuiltinSkin &b : builtinSkins()) {
        const QString path = out.filePath(b.fileName);
        QDir().mkpath(QFileInfo(path).absolutePath());
        const SkinSPtr skin = b.build(icons);
        if (!skin || skin->save(path, false) != 0) {
            QTextStream(stderr) << "could not write " << path << '\n';
            ++failed;
        }
    }
    failed += writeComponents(icons, out);
    // The resource list of everything written, for the bundle.
    QFile qrc(out.filePath(QStringLiteral("halvora_builtin_skins.qrc")));
    if (!qrc.open(QIODevice::WriteOnly))
        return failed + 1;
    QTextStream list(&qrc);
    list << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/resources\">\n";
    QStringList files;
    for (const QString &folder : {QStringLiteral("skins"), QStringLiteral("vrskins"), QStringLiteral("skincomponents")}) {
        QDirIterator it(out.filePath(folder), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << out.relativeFilePath(it.next());
    }
    files.sort();
    for (const QString &f : files)
        list << "    <file alias=\"" << f << "\">" << out.filePath(f) << "</file>\n";
    list << "  </qresource>\n</RCC>\n";
    return failed;
}

} // namespace FhSkinBuilder
