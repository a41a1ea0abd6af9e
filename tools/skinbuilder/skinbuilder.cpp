/*
 * Writes the built-in skins and the component library to disk and then lists the result in a
 * resource file. writeAll() goes through the table of builtinSkins(), calls each build function
 * with the icon folder and saves the skin it returns, then has writeComponents() add the library.
 * The resource list comes last because it is gathered from the files found in the output folder.
 * Failures are counted and do not stop the run.
 */
#include "skinbuilder.h"

#include "skinbuilderdesigns.h"
#include "skinbuilderlibrary.h"

#include "fhenumtables.h"
#include "fhsavefile.h"
#include "fhxmlwriting.h"
#include "hlvconfigskin.h"
#include "hlvpanoramaprojectfile.h"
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
    // No declaration was added to the DOM document, so it is put in front of the bytes here.
    return QByteArrayLiteral("<?xml version='1.0' encoding='utf-8'?>\n") + FhXmlWriting::toUtf8(document, 2);
}

QStringList defaultHotspotIds()
{
    // The templates a hotspot falls back to, in the order the built-in skins
    // have always listed them.
    return {hotspotDefaultSkinId(HotspotLinkNode),
            hotspotDefaultSkinId(HotspotLinkUrl),
            hotspotDefaultSkinId(HotspotLinkInfo),
            hotspotDefaultSkinId(HotspotLinkImage),
            hotspotDefaultSkinId(HotspotLinkVideo),
            hotspotDefaultSkinId(HotspotLinkVideo, HotspotLinkSubtypeVideoFile),
            hotspotDefaultSkinId(HotspotLinkVideo, HotspotLinkSubtypeVideoUrl),
            hotspotDefaultSkinId(HotspotLinkVideo, HotspotLinkSubtypeVideoYoutube),
            hotspotDefaultSkinId(HotspotLinkVideo, HotspotLinkSubtypeVideoVimeo),
            hotspotDefaultSkinId(HotspotLinkPdf)};
}

namespace {
QString skinFile(const char *name)
{
    return QLatin1String(name) + QLatin1Char('.') + QLatin1String(HlvProjectFile::skinSuffix);
}
} // namespace

const QList<BuiltinSkin> &builtinSkins()
{
    // Made once, at the first call. The lambdas capture nothing, so they convert to the plain
    // function pointer in BuiltinSkin, and they read the themes only when a skin is built, not
    // while the table is set up.
    static const QList<BuiltinSkin> skins{
        {skinFile("skins/venis"), [](const QDir &i) { return largeScreens(full(i, night, false)); }},
        {skinFile("skins/feather_box"), [](const QDir &i) { return largeScreens(full(i, slate, false)); }},
        {skinFile("skins/feather_orb"), [](const QDir &i) { return largeScreens(minimal(i, paper)); }},
        {skinFile("skins/material_index"), [](const QDir &i) { return largeScreens(full(i, ink, true)); }},
        {skinFile("skins/material_dart"), [](const QDir &i) { return largeScreens(phone(i, leaf)); }},
        {skinFile("skins/material_dusk"), [](const QDir &i) { return largeScreens(phone(i, dusk)); }},
        {skinFile("skins/neto"), [](const QDir &i) { return largeScreens(minimal(i, night)); }},
        {skinFile("vrskins/venis_vr"), [](const QDir &i) { return vr(i, night); }},
        {skinFile("vrskins/feather_vr"), [](const QDir &i) { return vr(i, paper); }},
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
        // A build that returns null counts as a failure just like a save that returns anything but
        // 0, and the loop goes on with the next skin.
        if (!skin || skin->save(path, false) != 0) {
            QTextStream(stderr) << "could not write " << path << '\n';
            ++failed;
        }
    }
    failed += writeComponents(icons, out);
    // The resource list of everything written, for the bundle; written
    // whole or not at all, as the files it lists.
    QString list = QStringLiteral("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/resources\">\n");
    // The folders are read from disk, so a file left there by an earlier run is listed as well.
    QStringList files;
    for (const QString &folder : {QStringLiteral("skins"), QStringLiteral("vrskins"), QStringLiteral("skincomponents")}) {
        QDirIterator it(out.filePath(folder), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << out.relativeFilePath(it.next());
    }
    // QDirIterator promises no order; sorting keeps the list the same from run to run.
    files.sort();
    // The alias is the path below the output folder, so "skins/venis" with its suffix is found
    // under "/resources/skins/". Passing both texts to one arg() call keeps a "%1" or "%2" in a
    // file name from being replaced.
    for (const QString &f : files)
        list += QStringLiteral("    <file alias=\"%1\">%2</file>\n").arg(f, out.filePath(f));
    list += QStringLiteral("  </qresource>\n</RCC>\n");
    // A list that could not be written counts as one more failed file.
    if (!fhWriteWholeText(out.filePath(QStringLiteral("halvora_builtin_skins.qrc")), list))
        return failed + 1;
    return failed;
}

} // namespace FhSkinBuilder
