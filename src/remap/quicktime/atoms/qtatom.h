#pragma once
// QTAtom: one atom of a QuickTime movie (a size, a four-character type and a
// payload). Containers own their children; the parent pointer never owns.

#include <QString>

class QuickTimeFile;

class QTAtom
{
public:
    explicit QTAtom(quint32 type = 0);
    QTAtom(const QTAtom &) = delete;
    QTAtom &operator=(const QTAtom &) = delete;

    virtual void setSize(int size);
    virtual ~QTAtom();
    // Reads the atom from the movie's bytes at offset (negative: the whole
    // file); returns the size.
    virtual int readFrom(QuickTimeFile &file, int offset);
    virtual quint32 type() const;
    virtual int size() const;
    virtual bool hasExtendedSize() const;
    // One line for the log.
    virtual QString describe() const;

    QTAtom *parent() const { return m_parent; }
    void setParent(QTAtom *parent) { m_parent = parent; }
    // Number of ancestors.
    int depth() const;

protected:
    int m_size = 0;
    quint32 m_type = 0;
    bool m_hasExtendedSize = false;
    QTAtom *m_parent = nullptr;
};
