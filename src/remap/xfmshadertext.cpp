/*
 * Number printing is layered, kernel form on GLSL form on plain digits, and block wrapping rests
 * on the indenter, which needs text ending in a newline, as xfmLines builds it.
 */
#include "xfmshadertext.h"

#include <QtGlobal>

QByteArray xfmPlainNumber(double value, int digits)
{
    return QByteArray::number(value, 'g', digits);
}

QByteArray xfmGlslNumber(double value)
{
    QByteArray text = xfmPlainNumber(value, 10);
    if (!text.contains('.')) {
        // An exponent form needs the point before the exponent to stay a
        // floating-point literal in every GLSL version.
        const qsizetype e = text.indexOf('e');
        // 1e-05 becomes 1.0e-05, while 2 has no exponent and becomes 2.0.
        if (e >= 0)
            text.insert(e, ".0");
        else
            text.append(".0");
    }
    return text;
}

QByteArray xfmKernelNumber(double value)
{
    return xfmGlslNumber(value) + 'f';
}

QByteArray xfmIndent(const QByteArray &text)
{
    QByteArray out = '\t' + text;
    out.replace("\n", "\n\t");
    // Drops the tab added after the final newline; text without that newline would lose its last
    // character instead. Empty text stays empty.
    out.chop(1);
    return out;
}

QByteArray xfmWrap(const QByteArray &condition, const QByteArray &body, const QByteArray &otherwise)
{
    if (condition.isEmpty())
        return xfmIndent(body);
    QByteArray out = "if (" + condition + ") {\n" + xfmIndent(body);
    if (!otherwise.isEmpty())
        out += "} else {\n" + xfmIndent(otherwise);
    out += "}\n";
    return out;
}

QByteArray xfmLines(std::initializer_list<QByteArray> lines)
{
    QByteArray out;
    for (const QByteArray &line : lines)
        out += line + '\n';
    return out;
}

void xfmWrongShaderState()
{
    qCritical("Wrong State!");
}

void xfmAddUniform(QStringList &uniforms, const QString &declaration)
{
    // Compares the whole text exactly, so one uniform spelled with different spacing would be
    // added twice.
    if (!uniforms.contains(declaration))
        uniforms.append(declaration);
}
