/*
 * Reads TIFF directories from a block of EXIF data and patches them in place. readHeader() has to
 * come first, with the device at the start of the block: it settles the byte order and fills the
 * main directory. The EXIF, GPS, maker-note, pose and following directories are each read when
 * asked for, from offsets found in their parent, and share its device and byte order. The device
 * is borrowed and must stay open for such calls and for writes. The setters change entries that
 * exist, within their stored size, so the offsets in the block stay valid.
 */
#include "fhtiffifd.h"

#include "fhtiffifdtext.h"

#include <QDebug>
#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
using FhTiffIFDText::invalidFormatMessage;
const char tiffDateTimeFormat[] = "yyyy:MM:dd HH:mm:ss";
const char exifDateFormat[] = "yyyy:MM:dd";
} // namespace

double rationalToDouble(const FhTiffRational &rational)
{
    // NaN fails ordered comparisons, so callers that test a range also drop undefined fractions.
    if (rational.denominator == 0)
        return std::numeric_limits<double>::quiet_NaN();
    return double(rational.numerator) / double(rational.denominator);
}

// ---------------------------------------------------------------------------
// Directory

FhTiffIFD::FhTiffIFD(QIODevice *device)
    : device(device)
{
}

FhTiffIFD::~FhTiffIFD()
{
    // The directory owns its entries; whatever leaves the map has to be deleted or inserted again.
    qDeleteAll(entries);
}

quint16 FhTiffIFD::toUInt16(const char *bytes) const
{
    return littleEndian ? qFromLittleEndian<quint16>(bytes) : qFromBigEndian<quint16>(bytes);
}

quint32 FhTiffIFD::toUInt32(const char *bytes) const
{
    return littleEndian ? qFromLittleEndian<quint32>(bytes) : qFromBigEndian<quint32>(bytes);
}

void FhTiffIFD::putUInt16(char *bytes, quint16 value) const
{
    if (littleEndian)
        qToLittleEndian<quint16>(value, bytes);
    else
        qToBigEndian<quint16>(value, bytes);
}

void FhTiffIFD::putUInt32(char *bytes, quint32 value) const
{
    if (littleEndian)
        qToLittleEndian<quint32>(value, bytes);
    else
        qToBigEndian<quint32>(value, bytes);
}

quint16 FhTiffIFD::readUInt16()
{
    if (!device)
        return 0xffff;
    const QByteArray b = device->read(2);
    if (b.size() < 2)
        return 0xffff;
    return toUInt16(b.constData());
}

quint32 FhTiffIFD::readUInt32()
{
    if (!device)
        return 0xffffffffu;
    const QByteArray b = device->read(4);
    if (b.size() < 4)
        return 0xffffffffu;
    return toUInt32(b.constData());
}

bool FhTiffIFD::isWritable() const
{
    // ReadWrite contains the WriteOnly bit, so the test accepts both modes; a read-only buffer, as
    // in setExifData, is refused.
    return device && device->isOpen() && (device->openMode() & QIODevice::WriteOnly);
}

bool FhTiffIFD::seekInside(qint64 position)
{
    if (!device || position < 0)
        return false;
    if (!device->isSequential() && position > device->size())
        return false;
    return device->seek(position);
}

bool FhTiffIFD::writeAt(qint64 position, const QByteArray &bytes)
{
    if (!isWritable()) {
        qDebug() << "Can not write EXIF data";
        return false;
    }
    if (bytes.isEmpty() || position < 0 || position + bytes.size() > device->size())
        return false; // patches never lengthen the block
    const qint64 back = device->pos();
    bool ok = device->seek(position) && device->write(bytes) == bytes.size();
    device->seek(back);
    return ok;
}

bool FhTiffIFD::readHeader()
{
    if (!device)
        return false;
    const QByteArray header = device->read(8);
    if (header.size() < 2)
        return false;
    if (header.startsWith("II"))
        littleEndian = true;
    else if (header.startsWith("MM"))
        littleEndian = false;
    else
        return false;
    // For example 49 49 2A 00 08 00 00 00: little-endian, the number 42, then the main directory
    // at offset 8.
    if (header.size() < 8 || toUInt16(header.constData() + 2) != 42)
        return false;
    const quint32 first = toUInt32(header.constData() + 4);
    if (!seekInside(first))
        return true; // a header without a readable directory: nothing to look up
    // A main directory that breaks off still counts as read: the entries before the break can be
    // looked up.
    readDirectory();
    return true;
}

bool FhTiffIFD::readDirectory()
{
    // Stays 0 when the read fails below, so nextDirectory() then finds nothing.
    nextDirectoryOffset = 0;
    if (!device || device->atEnd())
        return false;
    const quint16 n = readUInt16();
    if (n > maxEntries) {
        qDebug().nospace() << "EXIF IFD Entries: RLY? " << n;
        return false;
    }
    for (int i = 0; i < n; ++i) {
        auto *e = new FhTiffIFDEntry(this);
        e->entryPosition = device->pos();
        e->tag = readUInt16();
        e->type = readUInt16();
        e->count = readUInt32();
        e->valueField = device->read(4);
        // An entry takes 12 bytes: tag 2, type 2, count 4, value field 4. The loop relies on
        // readData() leaving the device right behind them, where the next entry starts.
        e->readData();
        // A type without a size or an excessive count ends the reading; entries already inserted
        // stay available.
        if (FhTiffIFDEntry::typeSize(e->type) == 0 || e->count > maxValues) {
            delete e;
            return false;
        }
        // When a tag occurs twice the later entry wins, and the earlier one is deleted because the
        // map would lose its only pointer.
        delete entries.value(e->tag, nullptr);
        entries.insert(e->tag, e);
        // Also false after the last entry when no next-directory offset follows, so such a
        // directory counts as incomplete.
        if (device->atEnd())
            return false;
    }
    nextDirectoryOffset = readUInt32();
    return true;
}

// The result is never null: a bad offset gives an empty directory, a broken one the entries read
// so far. Callers that need to know pass complete, as poseDirectory() does.
QSharedPointer<FhTiffIFD> FhTiffIFD::subDirectoryAt(qint64 offset, bool *complete)
{
    QSharedPointer<FhTiffIFD> dir(new FhTiffIFD(device));
    dir->littleEndian = littleEndian;
    bool ok = false;
    if (seekInside(offset))
        ok = dir->readDirectory();
    if (complete)
        *complete = ok;
    return dir;
}

QSharedPointer<FhTiffIFD> FhTiffIFD::exifDirectory()
{
    FhTiffIFDEntry *e = entry(FhTiffTag::ExifIfd);
    if (!e)
        return {};
    return subDirectoryAt(e->offset());
}

QSharedPointer<FhTiffIFD> FhTiffIFD::gpsDirectory()
{
    FhTiffIFDEntry *e = entry(FhTiffTag::GpsIfd);
    if (!e)
        return {};
    return subDirectoryAt(e->offset());
}

QSharedPointer<FhTiffIFD> FhTiffIFD::nextDirectory()
{
    if (nextDirectoryOffset == 0)
        return {};
    return subDirectoryAt(nextDirectoryOffset);
}

QSharedPointer<FhTiffIFD> FhTiffIFD::makerNoteDirectory()
{
    FhTiffIFDEntry *e = entry(FhTiffTag::MakerNote);
    if (!e)
        return {};
    // The note is expected as a name, two zero bytes and one more byte, then a directory. With a
    // five-letter name n is 5 and the directory starts 8 bytes into the data. The size test leaves
    // out notes with too little behind the name.
    const int n = e->data.indexOf('\0');
    if (n <= 0 || n >= e->data.size() - 10 || e->data.at(n + 1) != '\0')
        return {};
    return subDirectoryAt(e->dataPosition + n + 3);
}

QSharedPointer<FhTiffIFD> FhTiffIFD::poseDirectory(bool *complete)
{
    if (complete)
        *complete = false;
    FhTiffIFDEntry *e = entry(FhTiffTag::PoseDirectory);
    if (!e)
        return {};
    return subDirectoryAt(e->offset(), complete);
}

QByteArray FhTiffIFD::thumbnail()
{
    FhTiffIFDEntry *start = entry(FhTiffTag::JpegInterchangeFormat);
    FhTiffIFDEntry *length = entry(FhTiffTag::JpegInterchangeFormatLength);
    if (!start || !length || !device)
        return QByteArray();
    const qint64 back = device->pos();
    // Empty but not null, which sets an unreadable offset apart from missing entries.
    QByteArray bytes("");
    // What the tag claims, as far as the bytes left hold it.
    if (seekInside(start->offset()))
        bytes = device->read(std::min({qint64(length->integer()), maxValueBytes, device->size() - device->pos()}));
    device->seek(back);
    return bytes;
}

FhTiffIFDEntry *FhTiffIFD::entry(quint16 tag) const
{
    return entries.value(tag, nullptr);
}

QString FhTiffIFD::text(quint16 tag) const
{
    FhTiffIFDEntry *e = entry(tag);
    if (!e)
        return QString();
    QString s = QString::fromLatin1(e->data);
    // Stored texts end in a NUL, and setText() pads with more; left in, they would spoil date
    // parsing.
    s.remove(QChar(0));
    return s;
}

QDateTime FhTiffIFD::dateTimeOriginal() const
{
    if (!hasEntry(FhTiffTag::DateTimeOriginal))
        return {};
    return QDateTime::fromString(text(FhTiffTag::DateTimeOriginal).trimmed(), tiffDateTimeFormat);
}

QDateTime FhTiffIFD::dateTimeDigitized() const
{
    if (!hasEntry(FhTiffTag::DateTimeDigitized))
        return {};
    return QDateTime::fromString(text(FhTiffTag::DateTimeDigitized).trimmed(), tiffDateTimeFormat);
}

int FhTiffIFD::orientation() const
{
    FhTiffIFDEntry *e = entry(FhTiffTag::Orientation);
    return e ? int(e->integer()) : -1;
}

int FhTiffIFD::colorSpace() const
{
    FhTiffIFDEntry *e = entry(FhTiffTag::ColorSpace);
    return e ? int(e->integer()) : 0;
}

QList<FhTiffRational> FhTiffIFD::whitePoint() const
{
    FhTiffIFDEntry *e = entry(FhTiffTag::WhitePoint);
    return e ? e->rationals() : QList<FhTiffRational>();
}

QList<FhTiffRational> FhTiffIFD::primaryChromaticities() const
{
    FhTiffIFDEntry *e = entry(FhTiffTag::PrimaryChromaticities);
    return e ? e->rationals() : QList<FhTiffRational>();
}

QList<FhTiffRational> FhTiffIFD::yCbCrCoefficients() const
{
    FhTiffIFDEntry *e = entry(FhTiffTag::YCbCrCoefficients);
    return e ? e->rationals() : QList<FhTiffRational>();
}

double FhTiffIFD::gpsCoordinate(const FhTiffIFDEntry *e) const
{
    // Three unsigned rationals (TIFF type 5) of 8 bytes each: degrees, minutes, seconds.
    if (!e || e->count != 3 || e->type != 5 || e->data.size() != 24) {
        qDebug() << invalidFormatMessage;
        return 0;
    }
    const char *d = e->data.constData();
    double value = 0;
    const double divisors[3] = {1, 60, 3600};
    for (int i = 0; i < 3; ++i) {
        // 48/1, 30/1, 3600/100 gives 48 + 30/60 + 36/3600 = 48.51. A part with denominator 0 adds
        // nothing. The result is unsigned; signedGpsCoordinate() adds the hemisphere.
        const quint32 num = toUInt32(d + i * 8);
        const quint32 den = toUInt32(d + i * 8 + 4);
        if (den != 0)
            value += double(num) / (double(den) * divisors[i]);
    }
    return value;
}

int FhTiffIFD::gpsTimeOfDay(const FhTiffIFDEntry *e) const
{
    if (!e || e->count != 3 || e->type != 5 || e->data.size() != 24) {
        qDebug() << invalidFormatMessage;
        // -1 makes an invalid QTime, so gpsDateTime() returns nothing for a malformed entry.
        return -1;
    }
    const char *d = e->data.constData();
    // Milliseconds per hour, minute and second: 10/1, 30/1, 1550/100 gives 36000000 + 1800000 +
    // 15500 = 37815500.
    const double factors[3] = {3600000, 60000, 1000};
    qint64 ms = 0;
    for (int i = 0; i < 3; ++i) {
        const quint32 num = toUInt32(d + i * 8);
        const quint32 den = toUInt32(d + i * 8 + 4);
        if (den != 0)
            ms = qint64(double(ms) + double(num) * factors[i] / double(den));
    }
    return int(ms);
}

namespace {
// The coordinate under tag, negated when the reference entry refTag starts
// with the letter negative ('S', 'W'); 0 without the coordinate.
double signedGpsCoordinate(const FhTiffIFD &ifd, quint16 tag, quint16 refTag, char negative)
{
    FhTiffIFDEntry *e = ifd.entry(tag);
    if (!e)
        return 0;
    double v = ifd.gpsCoordinate(e);
    FhTiffIFDEntry *ref = ifd.entry(refTag);
    if (ref && !ref->data.isEmpty() && ref->data.at(0) == negative)
        v = -v;
    return v;
}
} // namespace

double FhTiffIFD::gpsLatitude() const
{
    return signedGpsCoordinate(*this, FhTiffTag::GpsLatitude, FhTiffTag::GpsLatitudeRef, 'S');
}

double FhTiffIFD::gpsLongitude() const
{
    return signedGpsCoordinate(*this, FhTiffTag::GpsLongitude, FhTiffTag::GpsLongitudeRef, 'W');
}

double FhTiffIFD::gpsAltitude() const
{
    FhTiffIFDEntry *e = entry(FhTiffTag::GpsAltitude);
    // The same number as FhImageMetadata::unknownAltitude, so setExifData takes it for unknown.
    if (!e)
        return -1000000;
    double v = rationalToDouble(e->rational());
    FhTiffIFDEntry *ref = entry(FhTiffTag::GpsAltitudeRef);
    // Altitudes are stored without a sign; reference 1 means below sea level.
    if (ref && ref->integer() == 1)
        v = -v;
    return v;
}

double FhTiffIFD::gpsImgDirection() const
{
    FhTiffIFDEntry *e = entry(FhTiffTag::GpsImgDirection);
    return e ? rationalToDouble(e->rational()) : 0;
}

QDateTime FhTiffIFD::gpsDateTime() const
{
    FhTiffIFDEntry *timeEntry = entry(FhTiffTag::GpsTimeStamp);
    FhTiffIFDEntry *dateEntry = entry(FhTiffTag::GpsDateStamp);
    if (!timeEntry || !dateEntry)
        return {};
    const int ms = gpsTimeOfDay(timeEntry);
    QString dateText = QString::fromLatin1(dateEntry->data);
    dateText.remove(QChar(0));
    // Some cameras write the year with two digits padded by zeros.
    if (dateText.size() == 10 && dateText.startsWith(QLatin1String("00")))
        dateText[0] = QLatin1Char('2');
    // Here "0015:06:01" has become "2015:06:01"; text that does not match the format gives an
    // invalid date.
    const QDate date = QDate::fromString(dateText, exifDateFormat);
    const QTime time = QTime::fromMSecsSinceStartOfDay(ms);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

double FhTiffIFD::poseHeading() const
{
    FhTiffIFDEntry *e = entry(FhTiffTag::PoseHeading);
    return e ? rationalToDouble(e->rational()) : 0;
}

QList<FhTiffRational> FhTiffIFD::poseAngles() const
{
    FhTiffIFDEntry *e = entry(FhTiffTag::PoseAngles);
    return e ? e->rationals() : QList<FhTiffRational>();
}

// ---------------------------------------------------------------------------
// Writes

void FhTiffIFD::setText(quint16 tag, const QString &value)
{
    FhTiffIFDEntry *e = entry(tag);
    if (!e)
        return;
    // Inline texts may have fewer characters than their 4-byte field.
    const int length = int(qMin<qint64>(e->data.size(), e->count));
    if (length <= 0)
        return;
    // In a 10-byte entry "Sunset view" is cut to "Sunset vie" and the last byte then becomes NUL,
    // leaving "Sunset vi". Shorter texts are filled with NULs, so nothing of the old text remains.
    // Characters outside Latin-1 are lost here.
    QByteArray bytes = value.trimmed().toLatin1().left(length);
    if (bytes.size() < length)
        bytes.append(QByteArray(length - bytes.size(), '\0'));
    bytes[length - 1] = '\0';
    e->data.replace(0, length, bytes);
    e->write();
}

void FhTiffIFD::setDateTimeEntry(quint16 tag, const QDateTime &dateTime)
{
    FhTiffIFDEntry *e = entry(tag);
    if (!e || !dateTime.isValid())
        return;
    const QByteArray text = dateTime.toString(tiffDateTimeFormat).toLatin1();
    // 19 characters and a NUL: an entry of another size is left as it is, since it could not be
    // patched without changing its length.
    if (e->data.size() != text.size() + 1)
        return;
    e->data.replace(0, text.size(), text);
    e->write();
}

void FhTiffIFD::setPixelSize(quint32 width, quint32 height)
{
    if (FhTiffIFDEntry *e = entry(FhTiffTag::PixelXDimension)) {
        e->setInteger(width);
        e->write();
    }
    if (FhTiffIFDEntry *e = entry(FhTiffTag::PixelYDimension)) {
        e->setInteger(height);
        e->write();
    }
}

void FhTiffIFD::setGpsCoordinate(quint16 tag, double degrees)
{
    const bool latitude = tag == FhTiffTag::GpsLatitude;
    FhTiffIFDEntry *e = entry(tag);
    if (!e || e->count != 3 || e->type != 5 || e->data.size() != 24)
        return;
    // 48.51 becomes 48/1, 30/1 and 3600/100: whole degrees, whole minutes, and seconds to two
    // places. The sign goes into the reference entry, as the fractions are written without one.
    double x = std::fabs(degrees);
    QList<FhTiffRational> parts;
    parts.append({qint32(std::floor(x)), 1});
    x = (x - std::floor(x)) * 60;
    parts.append({qint32(std::floor(x)), 1});
    parts.append({qint32(std::lround((x - std::floor(x)) * 60 * 100)), 100});
    e->setRationals(parts);
    e->write();
    FhTiffIFDEntry *ref = entry(latitude ? FhTiffTag::GpsLatitudeRef : FhTiffTag::GpsLongitudeRef);
    if (!ref || ref->data.isEmpty())
        return;
    const char letter = degrees < 0 ? (latitude ? 'S' : 'W') : (latitude ? 'N' : 'E');
    ref->data[0] = letter;
    ref->write();
}

void FhTiffIFD::moveEntry(quint16 from, quint16 to)
{
    // take() leaves the entry in no map, so each way out below has to insert it again or it would
    // leak.
    FhTiffIFDEntry *e = entries.take(from);
    if (!e)
        return;
    e->renumber(to);
    if (e->tag != to) { // the renumbering could not be written
        entries.insert(from, e);
        return;
    }
    delete entries.value(to, nullptr);
    entries.insert(to, e);
}

void FhTiffIFD::setGpsAltitude(double metres)
{
    const bool hasAltitude = hasEntry(FhTiffTag::GpsAltitude);
    if (!hasAltitude && !hasEntry(FhTiffTag::HiddenGpsAltitude))
        return;
    // An altitude hidden by hideGpsAltitude() gets its own tag back, so it can be patched like any
    // other.
    if (!hasAltitude)
        moveEntry(FhTiffTag::HiddenGpsAltitude, FhTiffTag::GpsAltitude);
    if (!hasEntry(FhTiffTag::GpsAltitudeRef) && hasEntry(FhTiffTag::HiddenGpsAltitudeRef))
        moveEntry(FhTiffTag::HiddenGpsAltitudeRef, FhTiffTag::GpsAltitudeRef);
    if (FhTiffIFDEntry *e = entry(FhTiffTag::GpsAltitude)) {
        // Hundredths of a metre without sign: -12.5 becomes 1250/100 with reference 1, which
        // gpsAltitude() turns back into -12.5.
        e->setRational(qint32(std::llround(std::fabs(metres) * 100)), 100);
        e->write();
    }
    if (FhTiffIFDEntry *ref = entry(FhTiffTag::GpsAltitudeRef)) {
        // The reference is one byte, the first of the value field in either byte order, so it is
        // set without conversion.
        ref->valueField = QByteArray(4, '\0');
        ref->valueField[0] = char(metres <= 0 ? 1 : 0);
        ref->data = ref->valueField;
        ref->write();
    }
}

void FhTiffIFD::hideGpsAltitude()
{
    if (!hasEntry(FhTiffTag::GpsAltitude))
        return;
    // Renumbering hides the altitude without removing the entry, which would move the rest of the
    // directory; setGpsAltitude() can bring it back.
    moveEntry(FhTiffTag::GpsAltitude, FhTiffTag::HiddenGpsAltitude);
    if (hasEntry(FhTiffTag::GpsAltitudeRef))
        moveEntry(FhTiffTag::GpsAltitudeRef, FhTiffTag::HiddenGpsAltitudeRef);
}

void FhTiffIFD::writeThumbnail(const QByteArray &bytes)
{
    FhTiffIFDEntry *start = entry(FhTiffTag::JpegInterchangeFormat);
    FhTiffIFDEntry *length = entry(FhTiffTag::JpegInterchangeFormatLength);
    if (!start || !length)
        return;
    const qint64 n = length->integer();
    // The length entry is not changed, so the bytes are cut or filled up to exactly that many.
    // 3000 new bytes in a 5000-byte slot are followed by 2000 zeros; empty bytes clear the slot.
    QByteArray padded = bytes.left(n);
    if (padded.size() < n)
        padded.append(QByteArray(n - padded.size(), '\0'));
    writeAt(start->offset(), padded);
}
