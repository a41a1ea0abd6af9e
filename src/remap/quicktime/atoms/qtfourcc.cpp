/*
 * Packs four characters into a number and unpacks them again.
 */
#include "qtfourcc.h"

quint32 fourCC(const char *text)
{
    return fourCC(QByteArray(text));
}

quint32 fourCC(const QByteArray &text)
{
    quint32 code = 0;
    // Characters missing at the end count as zero bytes, so "ab" gives 0x61620000 and an empty
    // text gives 0.
    for (int i = 0; i < 4; ++i)
        code = (code << 8) | (i < text.size() ? quint8(text.at(i)) : 0u);
    return code;
}

QByteArray fourCCBytes(quint32 code)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((code >> (24 - 8 * i)) & 0xff);
    return bytes;
}

QString fourCCText(quint32 code)
{
    const QByteArray bytes = fourCCBytes(code);
    const int zero = bytes.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? bytes : bytes.left(zero));
}
