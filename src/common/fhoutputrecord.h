#pragma once
// FhOutputRecord: what made a file an output derives from other files (a
// thumbnail, a node image, a floor plan's tiles, a picture of a
// transformation, a frame of a video). A derived file is reused only when
// the record kept beside it says which sources and settings made it, they
// all still give the same record, and the file still holds the bytes it was
// written with; file times alone decide nothing (a photo swapped for an
// older copy keeps an older time).
//
// A record is plain text: a "source" line per file (its name as seen from
// the record, size, time to the millisecond and a digest of its first and
// last 64 KiB) and the caller's setting lines. The kept record adds the
// digest of the derived file.
//
// A source's digest is taken again only when the file system says the file
// changed since it was last taken (size, modification or change time,
// inode): the change time moves with any write and cannot be set back, so
// a copy of the same size and time in its place is still read.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

namespace FhOutputRecord {

// One "source" line for a file, named relative to `from`.
QByteArray sourceLine(const QString &file, const QDir &from);
// The source lines of several files, then one line per setting.
QByteArray record(const QStringList &sourceFiles, const QStringList &settings, const QDir &from);

// True when `kept` is the record the files and settings give now. Each
// source's size and time are compared first, so a file that changed either
// is told without reading any content.
bool isRecord(const QByteArray &kept, const QStringList &sourceFiles, const QStringList &settings, const QDir &from);
// How many times the content of a source was sampled in this process (a
// digest is read again only when the file's size, times or inode moved
// since it was last read); for tests and benchmarks.
qint64 contentReads();

// The hidden file beside output that keeps its record: ".<name>.record".
QString recordFileName(const QString &output);
// True when output exists, its kept record is `record` and the file still
// holds the bytes the record was written for.
bool isCurrent(const QString &output, const QByteArray &record);
// Keeps `record` for output as it is on disk now (or for `bytes`, the
// content it is about to get); through the write journal. False when the
// record could not be written.
bool keep(const QString &output, const QByteArray &record);
bool keep(const QString &output, const QByteArray &record, const QByteArray &bytes);

// A copy is its source: the same size and the same first and last 64 KiB
// (whatever either file's time says).
bool isSameContent(const QString &copy, const QString &source);

// ---- what an output made -------------------------------------------------
// Removes a file an earlier run made that this run does not make, through
// the write journal: the file, the record kept beside it, and every folder
// below `top` that it leaves empty (a folder goes with its last file). A
// link or a folder in its place is left alone. False when the journal could
// not keep the file: the run is then to stop.
bool removeMade(const QString &file, const QString &top);
// The list kept beside an output's configuration file of every file the
// output's last run that counted made (its published files and the hidden
// records beside them): ".<name>.made". Never published.
QString madeListName(const QString &configuration);
// Removes (as removeMade) what the kept list names below its folder that
// `made` no longer has, then keeps `made` as the list (through the write
// journal). Without a kept list nothing is removed. Returns how many files
// were removed; ListNotWritten when the list could not be written,
// FileNotKept when the journal could not keep a file (its failure says why).
constexpr int ListNotWritten = -1;
constexpr int FileNotKept = -2;
int replaceMadeList(const QString &list, const QStringList &made);
// The files the kept list names, as absolute paths below its folder; names
// that climb out of it are dropped.
QStringList madeFiles(const QString &list);

} // namespace FhOutputRecord
