#pragma once
// Four-character codes of QuickTime atom types, held as a u32 with the first
// character in the top byte.

#include <QByteArray>
#include <QString>

quint32 fourCC(const char *text);
quint32 fourCC(const QByteArray &text);
// The four bytes of a code, top byte first.
QByteArray fourCCBytes(quint32 code);
// A code shown as text: its bytes as UTF-8 up to the first zero byte.
QString fourCCText(quint32 code);
