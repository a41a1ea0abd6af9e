#pragma once
// QTAtomData: an atom that keeps its complete bytes (header included) and
// reads every typed field straight from them. Reads outside the bytes give 0
// (or nothing); writes outside them are dropped. A parse that meets bytes no
// sound movie has records why in damage() and stops; the owner refuses the
// movie then.

#include "qtatom.h"

#include <QByteArray>

class QTAtomData : public QTAtom
{
public:
    explicit QTAtomData(quint32 type = 0, int freshSize = 0);

    void setSize(int size) override;
    ~QTAtomData() override;
    int readFrom(QuickTimeFile &file, int offset) override;
    int size() const override;
    // Reads the header found at offset of the bytes.
    virtual void parse(int offset);
    // The atom's bytes rebuilt from its current state.
    virtual QByteArray toByteArray();
    // Where the atom lies in its parent; only the media data keeps it.
    virtual void setPosition(int position);

    QByteArray data;

    quint8 uint8At(int offset) const;
    quint16 uint16At(int offset) const;
    quint32 uint24At(int offset) const;
    quint32 uint32At(int offset) const;
    quint64 uint48At(int offset) const;
    quint64 uint64At(int offset) const;
    float fixed32At(int offset) const;
    float floatAt(int offset) const;
    // One length byte, then that many bytes (cut at the end of the atom).
    QByteArray textAt(int offset) const;
    QByteArray bytesAt(int offset, int length) const;
    void setUint32At(int offset, quint32 value);

    // Set when the declared size reaches past the bytes that were read (a
    // file read with a byte limit); the children may then be cut short too.
    bool isTruncated() const { return m_truncated; }
    void setTruncated(bool truncated) { m_truncated = truncated; }
    // Why the bytes were refused; empty for a sound atom.
    const QString &damage() const { return m_damage; }
    void setDamage(const QString &why);

protected:
    bool has(int offset, int length) const;
    // The header text of the log, indented by the depth.
    QString logIndent() const;

    bool m_truncated = false;
    QString m_damage;
};

// Text bytes as UTF-8 up to the first zero byte.
QString qtTextUpToZero(const QByteArray &bytes);
