#pragma once
// Reading a skin component package (".fhskc", a ZIP archive): its skin XML
// ("component.xml", "component.fhsk" in older packages) and the format
// version of its "info.xml". What the window needs to insert one; the
// components library writes them.

#include <QDomDocument>
#include <QString>

namespace SkinComponentFile {

// The component's skin document; empty when the file cannot be read or
// holds neither entry.
QDomDocument skinXml(const QString &file);
// The "version" item of "info.xml" as written; empty when missing.
QString version(const QString &file);

// The variants of an icon beside it: "_o." / "_over." for mouse-over and
// "_a." / "_active." for pressed, each empty when no such file exists.
void iconStateFiles(const QString &icon, QString &normal, QString &over, QString &active);

} // namespace SkinComponentFile
