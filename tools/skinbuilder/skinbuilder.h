#pragma once
// The built-in tour and VR skins and the component library, authored through
// the skin model so that a change of the file format regenerates all of them
// with the real writer.

#include "skin.h"

#include <QDir>
#include <QList>
#include <QString>

namespace FhSkinBuilder {

// One built-in skin: its file name below the output folder ("skins/…" or
// "vrskins/…") and the function that builds it.
struct BuiltinSkin
{
    QString fileName;
    SkinSPtr (*build)(const QDir &icons);
};

// Every built-in skin, in the order of the resource table.
const QList<BuiltinSkin> &builtinSkins();

// The default skin ids of the configuration writer; every skin has a hotspot
// template for each of them.
QStringList defaultHotspotIds();

// The skin document of a component package ("component.xml"), as the skin
// editor writes one from a whole skin: the root's children and the skin's
// variables.
QByteArray componentXml(const SkinSPtr &skin);

// Builds every skin and saves it below `out`, then the component library
// ("skincomponents/<category>/": packages, icons with their "_o" and "_a"
// variants, Lottie animations, "info.json") and the resource list of all of
// it; the errors go to stderr. Returns the number of files that failed.
int writeAll(const QDir &icons, const QDir &out);

} // namespace FhSkinBuilder
