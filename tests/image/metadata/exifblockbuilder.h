/*
 * Gathers directories and entries in memory and turns them into bytes only in build(). A directory
 * is named by the index addDirectory() returns; the constructor adds index 0, which becomes the
 * root. build() works in two passes over shared offset maps and a cursor: place() follows the
 * links from the root and gives tables and larger values their offsets, then writeDir() writes
 * them there. Entries keep the order they were added in, so a caller wanting TIFF's ascending tags
 * adds them that way.
 */
#pragma once
// Builds TIFF-structured EXIF blocks for the tests: directories with plain
// entries, pointers to sub-directories, a maker note holding a directory and
// a thumbnail, laid out in either byte order.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QtEndian>

class ExifBlockBuilder
{
public:
    using Rational = QPair<quint32, quint32>;

    explicit ExifBlockBuilder(bool littleEndian = false) : m_little(littleEndian) { addDirectory(); }

    int addDirectory()
    {
        m_dirs.append(Dir());
        return int(m_dirs.size() - 1);
    }

    // The value must already be in the block's byte order, and count is in elements of the type,
    // not bytes. Neither is checked against the other.
    void raw(int dir, quint16 tag, quint16 type, quint32 count, const QByteArray &value)
    {
        m_dirs[dir].entries.append({tag, type, count, value, Plain, -1, {}});
    }
    void ascii(int dir, quint16 tag, const QByteArray &text)
    {
        QByteArray v = text;
        v.append('\0');
        raw(dir, tag, 2, quint32(v.size()), v);
    }
    // An ASCII entry of a fixed count (text cut or padded with NULs).
    void asciiFixed(int dir, quint16 tag, const QByteArray &text, int count)
    {
        // With count 5 "abc" gains two NULs; with count 3 "abcdef" becomes "abc" with no
        // terminator.
        QByteArray v = text.left(count);
        v.append(QByteArray(count - v.size(), '\0'));
        raw(dir, tag, 2, quint32(count), v);
    }
    void shorts(int dir, quint16 tag, const QList<quint16> &values)
    {
        QByteArray v;
        for (quint16 x : values)
            v += u16(x);
        raw(dir, tag, 3, quint32(values.size()), v);
    }
    void longs(int dir, quint16 tag, const QList<quint32> &values)
    {
        QByteArray v;
        for (quint32 x : values)
            v += u32(x);
        raw(dir, tag, 4, quint32(values.size()), v);
    }
    void byteValue(int dir, quint16 tag, quint8 value) { raw(dir, tag, 1, 1, QByteArray(1, char(value))); }
    void rationals(int dir, quint16 tag, const QList<Rational> &values, quint16 type = 5)
    {
        QByteArray v;
        for (const Rational &r : values)
            v += u32(r.first) + u32(r.second);
        raw(dir, tag, type, quint32(values.size()), v);
    }
    void pointer(int dir, quint16 tag, int subDir) { m_dirs[dir].entries.append({tag, 4, 1, {}, Pointer, subDir, {}}); }
    void makerNote(int dir, const QByteArray &prefix, int subDir)
    {
        // The count of 0 is filled in by place(), once the size of the sub-directory is known.
        m_dirs[dir].entries.append({37500, 7, 0, {}, MakerNote, subDir, prefix});
    }
    void thumbnail(int dir, const QByteArray &jpeg)
    {
        m_dirs[dir].entries.append({513, 4, 1, jpeg, Thumbnail, -1, {}});
        longs(dir, 514, {quint32(jpeg.size())});
    }
    void next(int dir, int nextDir) { m_dirs[dir].next = nextDir; }

    QByteArray build()
    {
        m_offsets.clear();
        m_valueOffsets.clear();
        // The root table is reserved before anything is placed: with two entries it takes 2 + 24 +
        // 4 = 30 bytes, so the first value lands at 38.
        m_cursor = 8 + tableSize(0);
        place(0, 8);
        // The block has its final size from here on; later replacements cover as many bytes as
        // they insert, so the offsets stay valid.
        QByteArray block(int(m_cursor), '\0');
        block.replace(0, 2, m_little ? "II" : "MM");
        block.replace(2, 2, u16(42));
        block.replace(4, 4, u32(8));
        for (int d = 0; d < m_dirs.size(); ++d) {
            // A directory that no link from the root reaches has no offset and is left out.
            if (!m_offsets.contains(d))
                continue;
            writeDir(block, d);
        }
        return block;
    }

    QByteArray u16(quint16 v) const
    {
        char b[2];
        if (m_little)
            qToLittleEndian(v, b);
        else
            qToBigEndian(v, b);
        return QByteArray(b, 2);
    }
    QByteArray u32(quint32 v) const
    {
        char b[4];
        if (m_little)
            qToLittleEndian(v, b);
        else
            qToBigEndian(v, b);
        return QByteArray(b, 4);
    }

private:
    enum Kind { Plain, Pointer, MakerNote, Thumbnail };
    struct Entry
    {
        quint16 tag;
        quint16 type;
        quint32 count;
        QByteArray value;
        Kind kind;
        int subDir;
        QByteArray prefix;
    };
    struct Dir
    {
        QList<Entry> entries;
        int next = -1;
    };

    // Entry count, 12 bytes an entry, then the offset of the next directory.
    qint64 tableSize(int d) const { return 2 + 12 * m_dirs[d].entries.size() + 4; }

    // The caller has already moved m_cursor past this directory's table. Links are followed by
    // recursion, so they must not form a cycle.
    void place(int d, qint64 tableOffset)
    {
        m_offsets[d] = tableOffset;
        QList<Entry> &entries = m_dirs[d].entries;
        for (int i = 0; i < entries.size(); ++i) {
            Entry &e = entries[i];
            const QPair<int, int> key(d, i);
            if (e.kind == Plain && e.value.size() > 4) {
                m_valueOffsets[key] = m_cursor;
                // An odd length gets one byte of padding: 5 bytes move the cursor by 6.
                m_cursor += e.value.size() + (e.value.size() & 1);
            } else if (e.kind == Thumbnail) {
                m_valueOffsets[key] = m_cursor;
                m_cursor += e.value.size() + (e.value.size() & 1);
            } else if (e.kind == MakerNote) {
                m_valueOffsets[key] = m_cursor;
                const qint64 sub = m_cursor + e.prefix.size();
                // The note's count covers the prefix and the table right behind it, not the larger
                // values of that directory, which follow later. A 10-byte prefix and one entry
                // give 10 + 18 = 28.
                e.count = quint32(e.prefix.size() + tableSize(e.subDir));
                m_cursor = sub + tableSize(e.subDir);
                place(e.subDir, sub);
            }
        }
        // Sub-directories come in a second loop, so they lie behind this directory's own values.
        for (int i = 0; i < entries.size(); ++i) {
            if (entries[i].kind == Pointer) {
                const qint64 off = m_cursor;
                m_cursor += tableSize(entries[i].subDir);
                place(entries[i].subDir, off);
            }
        }
        if (m_dirs[d].next >= 0) {
            const qint64 off = m_cursor;
            m_cursor += tableSize(m_dirs[d].next);
            place(m_dirs[d].next, off);
        }
    }

    void writeDir(QByteArray &block, int d)
    {
        qint64 pos = m_offsets[d];
        const QList<Entry> &entries = m_dirs[d].entries;
        block.replace(int(pos), 2, u16(quint16(entries.size())));
        pos += 2;
        for (int i = 0; i < entries.size(); ++i, pos += 12) {
            const Entry &e = entries[i];
            const QPair<int, int> key(d, i);
            QByteArray field(4, '\0');
            if (e.kind == Pointer) {
                // Offsets count from the start of the block, also inside a maker note.
                field = u32(quint32(m_offsets[e.subDir]));
            } else if (e.kind == MakerNote || e.kind == Thumbnail || e.value.size() > 4) {
                field = u32(quint32(m_valueOffsets[key]));
                if (e.kind != MakerNote)
                    block.replace(int(m_valueOffsets[key]), int(e.value.size()), e.value);
                else
                    block.replace(int(m_valueOffsets[key]), int(e.prefix.size()), e.prefix);
            } else {
                // Up to four bytes sit in the field itself, left-aligned: a big-endian short 1
                // gives 00 01 00 00.
                field.replace(0, int(e.value.size()), e.value);
            }
            block.replace(int(pos), 2, u16(e.tag));
            block.replace(int(pos + 2), 2, u16(e.type));
            block.replace(int(pos + 4), 4, u32(e.kind == Thumbnail ? 1 : e.count));
            block.replace(int(pos + 8), 4, field);
        }
        const int nextDir = m_dirs[d].next;
        // The loop has left pos just behind the last entry; a link of 0 ends the chain.
        block.replace(int(pos), 4, u32(nextDir >= 0 ? quint32(m_offsets[nextDir]) : 0));
    }

    bool m_little;
    QList<Dir> m_dirs;
    QMap<int, qint64> m_offsets;
    // Keyed by directory index and entry index.
    QMap<QPair<int, int>, qint64> m_valueOffsets;
    qint64 m_cursor = 0;
};
