/*
 * Writes the script of a code element in a fixed order: the property object on the node, the
 * binding of `el`, then the author's text, which can therefore read both from its first statement.
 * Attached files add no lines; they go to the scope as a side effect of the same call.
 */
#include "jsskinelementcode.h"

#include "fhtext.h"
#include "javascriptskin.h"
#include "javascriptskinbase.h"
#include "jsformat.h"
#include "skinelementcode.h"
#include "skinelementresizable.h"
#include "skinfiletexts.h"
#include "skinfunctions.h"
#include "skinlocalfile.h"
#include "skinziparchive.h"

#include <QDebug>

JsCssMap JsSkinElementCode::positionCss() const
{
    // Placed and sized like a container.
    return JsSkinElementResizable::positionCss();
}

// Formats by the declared type, not by the type the variant holds: name "speed", type "spinbox"
// and value 5 give "speed: 5,". A type outside the six handled gives an empty string, which the
// caller drops.
static QString propertyLine(const QString &name, const QString &type, const QVariant &value)
{
    if (type == QLatin1String("checkbox"))
        return QStringLiteral("\t%1: %2,").arg(name, value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    if (type == QLatin1String("spinbox"))
        return QStringLiteral("\t%1: %2,").arg(name).arg(value.toLongLong());
    if (type == QLatin1String("doublespinbox"))
        return QStringLiteral("\t%1: %2,").arg(name, jsNumber(value.toDouble()));
    // Texts typed by the author stand inside a script string.
    if (type == QLatin1String("text") || type == QLatin1String("color") || type == QLatin1String("combobox"))
        return QStringLiteral("\t%1: '%2',").arg(name, escapeJavaScript(value.toString()));
    return QString();
}

QStringList JsSkinElementCode::lateInitCode() const
{
    const auto *e = static_cast<const SkinElementCode *>(element.data());
    const QString id = elementId();
    QStringList lines;
    if (!e->codeProps.isEmpty()) {
        lines << QStringLiteral("me._%1.fhproperties = {").arg(id);
        for (auto it = e->codeProps.constBegin(); it != e->codeProps.constEnd(); ++it) {
            // A property with no recorded type looks up as an empty type and so is left out of the
            // object.
            const QString line = propertyLine(it.key(), e->codePropsTypes.value(it.key()).toString(), it.value());
            if (!line.isEmpty())
                lines << line;
        }
        lines << QStringLiteral("};");
    }
    lines << QStringLiteral("el = me._%1;").arg(id);
    QString code = e->code;
    if (code.startsWith(QLatin1StringView("/*!"))) {
        QString header;
        QString body = code;
        splitCodeHeader(code, header, body);
        code = body;
    }
    // Ends the author's last statement before further generated code follows. An empty script
    // becomes a lone ";", which is a valid empty statement.
    if (!code.endsWith(QLatin1Char(';')))
        code += QLatin1Char(';');
    lines << code;

    for (const SkinLocalFile *file : e->codeLocalFiles) {
        if (!file)
            continue;
        // A shared skin must not write outside the output ("../x", "/etc/x").
        if (!SkinZipArchive::isSafeEntryName(file->fileName)) {
            const QString warning = SkinFileTexts::unsafeFileName(file->fileName);
            qWarning().noquote() << warning;
            if (scope && scope->owner)
                scope->owner->warnings << warning;
            continue;
        }
        if (scope)
            scope->addFile(file->fileName, file->data);
    }
    return lines;
}
