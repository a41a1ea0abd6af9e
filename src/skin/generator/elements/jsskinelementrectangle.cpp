#include "jsskinelementrectangle.h"
#include "skinelementrectangle.h"

JsCssMap JsSkinElementRectangle::rectangleCss() const
{
    JsCssMap css = JsSkinElementAbstractRectangle::rectangleCss();
    const auto *box = dynamic_cast<const SkinElementRectangle *>(element.data());
    if (!box)
        return css;
    if (box->splitBorderRadius) {
        QStringList radii;
        for (qsizetype i = 0; i < 4; ++i)
            radii << QString::number(box->borderRadiusSplitValues.value(i)) + QStringLiteral("px");
        css.insert(QStringLiteral("border-radius"), radii.join(QLatin1Char(' ')));
    } else if (box->borderRadius > 0) {
        css.insert(QStringLiteral("border-radius"), QString::number(box->borderRadius) + QStringLiteral("px"));
    }
    if (!box->handCursor)
        css.insert(QStringLiteral("cursor"), QStringLiteral("default"));
    return css;
}

QStringList JsSkinElementRectangle::rectangleStyleLines() const
{
    const JsCssMap css = rectangleCss();
    QStringList lines;
    for (auto it = css.constBegin(); it != css.constEnd(); ++it) {
        QString name = it.key();
        QString value = it.value();
        if (value.startsWith(QLatin1Char('!')))
            value = QStringLiteral("' + ") + value.mid(1) + QStringLiteral(" + '");
        if (name.startsWith(QLatin1Char('@'))) {
            name = name.mid(1);
            lines << QStringLiteral("hs+=cssPrefix + '") + name + QStringLiteral(" : ") + value + QStringLiteral(";';");
        }
        lines << QStringLiteral("hs+='") + name + QStringLiteral(" : ") + value + QStringLiteral(";';");
    }
    return lines;
}
