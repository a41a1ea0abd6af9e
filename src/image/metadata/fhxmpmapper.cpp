/*
 * Copies values between an XMP packet and a metadata record, in both directions. Import parses the
 * packet into a temporary document and touches a record field only when its property could be
 * read; several fields also depend on a setting. Export loads a start packet, overwrites or
 * removes the properties it handles and serialises the result, so other properties of that packet
 * are carried along. The static parse and format functions translate between signed decimal
 * numbers and XMP text forms, while the set helpers decide when an empty text is written.
 */
#include "fhxmpmapper.h"

#include "fhbuildinfo.h"
#include "fhimagemetadata.h"
#include "fhimagemetadatarecord.h"
#include "fhimageoptions.h"
#include "fhsettingkeys.h"
#include "fhxmpdocument.h"

#include <QDebug>
#include <cmath>
#include <cstdlib>

namespace {
namespace Ns = FhXmpNamespace;
using FhImageMetadataRecord::recordOf;

bool xmpSetting(const FhSettingKey<bool> &key)
{
    return FhImageOptions::current().readsMetadata(key);
}

QString creatorTool()
{
    return QStringLiteral("%1 %2").arg(QLatin1String(FhBuildInfo::applicationName),
                                       QLatin1String(FhBuildInfo::version));
}

// An existing but empty property still counts as read and gives an empty text. When the property
// is missing, the caller's text keeps its old value, so it may only be used after a true result.
bool readText(const FhXmpDocument &doc, const char *ns, const char *name, QString *text)
{
    QString value;
    if (!doc.property(ns, QLatin1String(name), &value))
        return false;
    *text = value.trimmed();
    return true;
}

// XMP arrays count from 1, so index 1 is the first item. For a language alternative such as
// dc:title this takes whatever text stands first, without looking at its language.
bool readFirstItem(const FhXmpDocument &doc, const char *ns, const char *name, QString *text)
{
    QString value;
    if (!doc.arrayItem(ns, QLatin1String(name), 1, &value))
        return false;
    *text = value.trimmed();
    return true;
}

// Only GPano properties are read here. The caller's value changes only when the whole text is a
// number, so one variable can serve several reads in a row.
bool readNumber(const FhXmpDocument &doc, const char *name, double *value)
{
    QString text;
    if (!readText(doc, Ns::gpano, name, &text))
        return false;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (ok)
        *value = v;
    return ok;
}

QString oneDecimal(double v)
{
    return QString::number(v, 'f', 1);
}
} // namespace

FhXmpMapper::FhXmpMapper()
{
    // Without a working toolkit no image could be read safely; give up early
    // and visibly rather than lose metadata silently.
    if (!FhXmpDocument::initializeToolkit()) {
        // std::exit ends the whole process, so code that holds a constructed mapper can rely on a
        // started toolkit.
        qCritical() << "XMP toolkit could not be initialised";
        std::exit(1);
    }
}

bool FhXmpMapper::importXmp(const QByteArray &packet, FhImageMetadata &record)
{
    try {
        FhXmpDocument doc(packet);
        QString text;

        if (readText(doc, Ns::xmp, "CreatorTool", &text))
            record.camera = text;
        if (xmpSetting(FhMetadataSettings::xmpReadTitle) && readFirstItem(doc, Ns::dc, "title", &text))
            record.title = text;
        // The embedded description is recorded whatever the setting says; the setting only decides
        // whether it also becomes the visible description.
        if (readFirstItem(doc, Ns::dc, "description", &text)) {
            record.embeddedDescription = text;
            if (xmpSetting(FhMetadataSettings::xmpReadDescription))
                record.description = text;
        }
        if (xmpSetting(FhMetadataSettings::xmpReadCopyright) && readFirstItem(doc, Ns::dc, "rights", &text))
            record.copyright = text;
        if (xmpSetting(FhMetadataSettings::xmpReadAuthor) && readFirstItem(doc, Ns::dc, "creator", &text))
            record.author = text;
        if (xmpSetting(FhMetadataSettings::xmpReadSource)) {
            if (readText(doc, Ns::dc, "source", &text))
                record.source = text;
            // The Photoshop source is a fallback for an empty field. A source the record already
            // held before this call blocks it too.
            if (record.source.isEmpty() && readText(doc, Ns::photoshop, "Source", &text))
                record.source = text;
        }
        // Passing nullptr only asks whether item 1 exists; no text is fetched.
        if (xmpSetting(FhMetadataSettings::xmpReadTags) && doc.arrayItem(Ns::dc, QStringLiteral("subject"), 1, nullptr)) {
            const int n = doc.countArrayItems(Ns::dc, QStringLiteral("subject"));
            for (int i = 1; i <= n; ++i) {
                QString item;
                if (doc.arrayItem(Ns::dc, QStringLiteral("subject"), i, &item))
                    record.tags.append(item.trimmed());
            }
            // Tags are added to those already in the record, so importing the same packet twice
            // would double them without this step. The items were trimmed before, so "sea " and
            // "sea" merge as well.
            record.tags.removeDuplicates();
        }
        if (xmpSetting(FhMetadataSettings::xmpReadGps)) {
            bool ok = false;
            QString ref;
            // A coordinate is negative when its reference names the negative
            // side, whatever sign it was written with.
            const auto readCoordinate = [&](const char *name, const char *refName, const char *negativeSide,
                                            double *value) {
                if (!readText(doc, Ns::exif, name, &text))
                    return;
                const double v = parseCoordinate(text, &ok);
                if (!ok)
                    return;
                // Without a reference property the sign found by parseCoordinate stands: "33,30S"
                // stays -33.5. With the reference "South", a plain "33,30" also becomes -33.5, and
                // fabs keeps an already negative value from flipping back.
                const bool negative = readText(doc, Ns::exif, refName, &ref)
                                      && ref.compare(QLatin1String(negativeSide), Qt::CaseInsensitive) == 0;
                *value = negative ? -std::fabs(v) : v;
            };
            readCoordinate("GPSLatitude", "GPSLatitudeRef", "south", &record.latitude);
            readCoordinate("GPSLongitude", "GPSLongitudeRef", "west", &record.longitude);
            // This must come before the GPano block, whose PoseHeadingDegrees replaces the heading
            // when both are present.
            if (readText(doc, Ns::exif, "GPSImgDirection", &text)) {
                const double v = parseRational(text, &ok);
                if (ok)
                    record.heading = v;
            }
            if (readText(doc, Ns::exif, "GPSAltitude", &text)) {
                double v = parseRational(text, &ok);
                if (ok) {
                    // The altitude text carries no sign of its own when written by exportXmp;
                    // reference "1" marks a height below sea level. "1234/100" with reference "1"
                    // gives -12.34.
                    if (readText(doc, Ns::exif, "GPSAltitudeRef", &ref) && ref == QLatin1String("1"))
                        v = -v;
                    record.altitude = v;
                }
            }
        }
        if (readText(doc, Ns::xmp, "CreateDate", &text))
            record.captureDateTime = QDateTime::fromString(text, Qt::ISODate);

        // The comparison is case-sensitive, and with any other projection none of the panorama
        // values below are read.
        if (readText(doc, Ns::gpano, "ProjectionType", &text) && text == QLatin1String("equirectangular")) {
            double v = 0;
            if (readNumber(doc, "PoseHeadingDegrees", &v))
                record.heading = v;
            // Pitch and roll outside the open range -360 to 360 are ignored, leaving the record's
            // earlier value.
            if (readNumber(doc, "PosePitchDegrees", &v) && v > -360 && v < 360)
                record.pitch = v;
            if (readNumber(doc, "PoseRollDegrees", &v) && v > -360 && v < 360)
                record.roll = v;
            if (readNumber(doc, "InitialViewHeadingDegrees", &v))
                record.initialViewHeading = v;
            if (readNumber(doc, "InitialViewPitchDegrees", &v))
                record.initialViewPitch = v;
            if (readNumber(doc, "InitialHorizontalFOVDegrees", &v))
                record.initialHorizontalFov = v;
            double w = 0, h = 0;
            // Width and height are taken as a pair: if either is missing or not a number, the
            // record keeps its old size. Fractions are cut off by the int conversion.
            if (readNumber(doc, "CroppedAreaImageWidthPixels", &w) && readNumber(doc, "CroppedAreaImageHeightPixels", &h))
                record.croppedAreaSize = QSize(int(w), int(h));
            if (readNumber(doc, "FullPanoWidthPixels", &w) && readNumber(doc, "FullPanoHeightPixels", &h)) {
                record.fullPanoramaSize = QSize(int(w), int(h));
                // A full panorama is expected to be twice as wide as high, such as 4000 x 2000.
                // Another ratio is only logged; the size is kept.
                if (int(w) != 2 * int(h))
                    qDebug() << "No real equi!";
            }
            if (readNumber(doc, "CroppedAreaLeftPixels", &w) && readNumber(doc, "CroppedAreaTopPixels", &h))
                record.croppedAreaOffset = QPoint(int(w), int(h));
        }
        return true;
    } catch (const FhXmpError &error) {
        qDebug() << error.message;
        return false;
    }
}

// An empty start packet is valid and gives a document holding just what is written here.
QByteArray FhXmpMapper::exportXmp(const QByteArray &startPacket, const FhImageMetadata &record)
{
    try {
        FhXmpDocument doc(startPacket);
        // The time is taken once so that both dates in the packet are identical.
        const QDateTime now = QDateTime::currentDateTime();
        doc.setPropertyDate(Ns::xmp, QStringLiteral("MetadataDate"), now);
        doc.setPropertyDate(Ns::xmp, QStringLiteral("ModifyDate"), now);
        if (record.captureDateTime.isValid())
            doc.setProperty(Ns::xmp, QStringLiteral("CreateDate"), record.captureDateTime.toString(Qt::ISODate));
        doc.setProperty(Ns::xmp, QStringLiteral("CreatorTool"), creatorTool());

        // For these five fields an empty record text clears a value the start packet already has,
        // but does not create a new property.
        setDefaultLanguageText(doc, Ns::dc, QStringLiteral("title"), record.title);
        setDefaultLanguageText(doc, Ns::dc, QStringLiteral("description"), record.description);
        setDefaultLanguageText(doc, Ns::dc, QStringLiteral("rights"), record.copyright);
        setFirstArrayItem(doc, Ns::dc, QStringLiteral("creator"), record.author, FhXmpDocument::Ordered);
        setPropertyText(doc, Ns::dc, QStringLiteral("source"), record.source);

        // Latitude and longitude both exactly 0 stand for no position. A point with just one of
        // them at 0, for instance on the equator, is still written.
        if (record.latitude != 0 || record.longitude != 0) {
            doc.setProperty(Ns::exif, QStringLiteral("GPSLatitude"), formatCoordinate(record.latitude, true));
            doc.setProperty(Ns::exif, QStringLiteral("GPSLongitude"), formatCoordinate(record.longitude, false));
            // Altitudes of -1000 or lower mean unknown; the old altitude is then removed so that
            // it does not stay beside the new position. Otherwise the sign goes into the reference
            // and the amount into hundredths: -12.34 becomes "1" and "1234/100".
            if (record.altitude > -1000) {
                doc.setProperty(Ns::exif, QStringLiteral("GPSAltitudeRef"),
                                record.altitude >= 0 ? QStringLiteral("0") : QStringLiteral("1"));
                doc.setProperty(Ns::exif, QStringLiteral("GPSAltitude"),
                                QStringLiteral("%1/100").arg(std::llround(std::fabs(record.altitude) * 100)));
            } else {
                doc.deleteProperty(Ns::exif, QStringLiteral("GPSAltitudeRef"));
                doc.deleteProperty(Ns::exif, QStringLiteral("GPSAltitude"));
            }
            doc.setProperty(Ns::exif, QStringLiteral("ExifVersion"), QStringLiteral("0230"));
            doc.setProperty(Ns::exif, QStringLiteral("GPSImgDirection"),
                            QStringLiteral("%1/10").arg(headingTenths(record.heading)));
            doc.setProperty(Ns::exif, QStringLiteral("GPSImgDirectionRef"), QStringLiteral("T"));
            doc.setProperty(Ns::exif, QStringLiteral("GPSVersionID"), QStringLiteral("2.3.0.0"));
            doc.setProperty(Ns::exif, QStringLiteral("GPSMapDatum"), QStringLiteral("WGS84"));
            if (record.gpsDateTime.isValid())
                doc.setProperty(Ns::exif, QStringLiteral("GPSTimeStamp"), record.gpsDateTime.toString(Qt::ISODate));
        }

        // Since tags are appended one by one, the old array has to go first; otherwise removed
        // tags would survive and kept ones would appear twice.
        doc.deleteProperty(Ns::dc, QStringLiteral("subject"));
        for (const QString &tag : record.tags)
            doc.appendArrayItem(Ns::dc, QStringLiteral("subject"), FhXmpDocument::Unordered, tag);

        if (record.writePanoramaTags) {
            auto set = [&doc](const char *name, const QString &value) {
                doc.setProperty(Ns::gpano, QLatin1String(name), value);
            };
            set("ProjectionType", QStringLiteral("equirectangular"));
            set("UsePanoramaViewer", QStringLiteral("true"));
            set("PoseHeadingDegrees", oneDecimal(record.heading));
            set("PosePitchDegrees", oneDecimal(record.pitch));
            set("PoseRollDegrees", oneDecimal(record.roll));
            // An initial field of view of 1 degree or less counts as not set, and the initial view
            // is then left out as a group.
            if (record.initialHorizontalFov > 1) {
                set("InitialViewHeadingDegrees", oneDecimal(record.initialViewHeading));
                set("InitialViewPitchDegrees", oneDecimal(record.initialViewPitch));
                set("InitialViewRollDegrees", QStringLiteral("0"));
                set("InitialHorizontalFOVDegrees", oneDecimal(record.initialHorizontalFov));
            }
            set("FullPanoWidthPixels", QString::number(record.fullPanoramaSize.width()));
            set("FullPanoHeightPixels", QString::number(record.fullPanoramaSize.height()));
            set("CroppedAreaImageWidthPixels", QString::number(record.croppedAreaSize.width()));
            set("CroppedAreaImageHeightPixels", QString::number(record.croppedAreaSize.height()));
            set("CroppedAreaLeftPixels", QString::number(record.croppedAreaOffset.x()));
            set("CroppedAreaTopPixels", QString::number(record.croppedAreaOffset.y()));
        } else {
            // The names are collected into a list before anything is deleted, so the deletions do
            // not disturb the walk. This keeps panorama tags of the start packet from surviving
            // when the record does not want them.
            const QStringList names = doc.propertyNames(Ns::gpano);
            for (const QString &name : names)
                doc.deleteProperty(Ns::gpano, name);
        }
        return doc.serialize(serializeOptions, 0);
    } catch (const FhXmpError &error) {
        qDebug() << error.message;
        return QByteArray();
    }
}

double FhXmpMapper::parseRational(const QString &text, bool *ok)
{
    bool dummy = false;
    // The reference lets the code below set the result without testing for null, since ok is
    // optional.
    bool &result = ok ? *ok : dummy;
    result = false;
    if (text.size() < 2)
        return 0;
    const QStringList parts = text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() == 2) {
        bool ok1 = false, ok2 = false;
        const double a = parts[0].toDouble(&ok1);
        const double b = parts[1].toDouble(&ok2);
        result = ok1 && ok2;
        return b == 0 ? 0 : a / b;
    }
    return text.toDouble(&result);
}

// Reads three layouts: "33,30.5" as degrees and decimal minutes, "12,30,36" as degrees, minutes
// and seconds, and "12/1 30/1 36/1" as fractions. The last two both give 12 + 0.5 + 0.01 = 12.51.
// A lone value without commas or spaces is not accepted, so ok stays false.
double FhXmpMapper::parseCoordinate(const QString &input, bool *ok)
{
    bool dummy = false;
    bool &result = ok ? *ok : dummy;
    result = false;
    // The length check also protects text.back() below, which must not be called on an empty
    // string.
    if (input.size() < 2)
        return 0;
    QString text = input;
    QChar letter;
    // The letter has to be cut off before splitting, or the last number would not parse.
    if (text.back().isLetter()) {
        letter = text.back();
        text.chop(1);
    }
    double value = 0;
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.size() == 2) {
        bool ok1 = false, ok2 = false;
        // Degrees are cut to whole numbers because the minutes carry the fraction.
        const double d = std::trunc(parts[0].toDouble(&ok1));
        const double m = parts[1].toDouble(&ok2);
        value = d + m / 60.0;
        result = ok1 && ok2;
    } else if (parts.size() >= 3) {
        bool ok1 = false, ok2 = false, ok3 = false;
        const double d = std::trunc(parts[0].toDouble(&ok1));
        const double m = std::trunc(parts[1].toDouble(&ok2));
        const double s = std::trunc(parts[2].toDouble(&ok3));
        value = d + m / 60.0 + s / 3600.0;
        result = ok1 && ok2 && ok3;
    } else if (parts.size() == 1) {
        const QStringList pieces = parts[0].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (pieces.size() >= 2) {
            // Each piece is n/d; returns false when a piece is malformed.
            auto piece = [](const QString &p, double scale, double *out, bool *shaped) {
                // Empty parts are kept on purpose of the shape test: "30/" still has two parts and
                // then fails as a number, while "30" is reported as not shaped.
                const QStringList nd = p.split(QLatin1Char('/'));
                *shaped = nd.size() == 2;
                if (!*shaped)
                    return false;
                bool okN = false, okD = false;
                const double n = std::trunc(nd[0].toDouble(&okN));
                const double d = std::trunc(nd[1].toDouble(&okD));
                *out = d != 0 ? n / (d * scale) : 0;
                return okN && okD;
            };
            double part = 0;
            bool shaped = false;
            // The first piece holds the degrees and must be a proper fraction; without it the
            // later pieces are not looked at.
            bool good = piece(pieces[0], 1, &part, &shaped) && shaped;
            value = part;
            const double scales[2] = {60, 3600};
            for (int i = 1; good && i < 3 && i < pieces.size(); ++i) {
                bool readOk = piece(pieces[i], scales[i - 1], &part, &shaped);
                if (!shaped)
                    continue; // not of the form n/d: skipped
                // A piece that has a slash but unreadable numbers fails the whole coordinate,
                // unlike one without a slash.
                good = readOk;
                if (good)
                    value += part;
            }
            result = good;
        }
    }
    if (letter == QLatin1Char('S') || letter == QLatin1Char('W'))
        value = -value;
    return value;
}

// Produces the form parseCoordinate reads back: -33.5 as a latitude gives "33,30.000000S". The
// sign is carried by the letter alone, and 0 counts as north or east.
QString FhXmpMapper::formatCoordinate(double degrees, bool isLatitude)
{
    const double x = std::fabs(degrees);
    const double whole = std::floor(x);
    const QChar letter = degrees < 0 ? QLatin1Char(isLatitude ? 'S' : 'W') : QLatin1Char(isLatitude ? 'N' : 'E');
    return QStringLiteral("%1,%2%3").arg(qint64(whole)).arg((x - whole) * 60, 0, 'f', 6).arg(letter);
}

// Fractions of a tenth are dropped toward zero. -10.5 gives -105 and then 3495; 370 gives 3700 and
// then 100.
int FhXmpMapper::headingTenths(double heading)
{
    int n = int(heading * 10);
    if (n < 0) {
        n %= 3600;
        if (n < 0)
            n += 3600;
    } else if (n > 3600) {
        // The shift by one maps full turns to 3600 rather than 0, so 720 degrees gives 3600 just
        // as 360 does.
        n = ((n - 3601) % 3600) + 1;
    }
    return n;
}

void FhXmpMapper::setPropertyText(FhXmpDocument &doc, const char *ns, const QString &name, const QString &text)
{
    if (doc.hasProperty(ns, name) || !text.isEmpty())
        doc.setProperty(ns, name, text);
}

void FhXmpMapper::setDefaultLanguageText(FhXmpDocument &doc, const char *ns, const QString &name,
                                         const QString &text)
{
    if (doc.arrayItem(ns, name, 1, nullptr) || !text.isEmpty())
        doc.setLocalizedText(ns, name, text);
}

// Replaces only item 1 of an existing array and leaves further items, such as second authors, in
// place. The array form matters only when the array is created; it is an int because the header
// merely forward-declares FhXmpDocument and cannot name its enum.
void FhXmpMapper::setFirstArrayItem(FhXmpDocument &doc, const char *ns, const QString &name, const QString &text,
                                    int arrayForm)
{
    if (doc.arrayItem(ns, name, 1, nullptr))
        doc.setArrayItem(ns, name, 1, text);
    else if (!text.isEmpty())
        doc.appendArrayItem(ns, name, FhXmpDocument::ArrayForm(arrayForm), text);
}

bool FhXmpMapper::importXmp(const QByteArray &packet, FhImage *image)
{
    // An image without a record gives the same result as a toolkit error, and the packet is not
    // parsed.
    FhImageMetadataSPtr record = recordOf(image);
    return record ? importXmp(packet, *record) : false;
}

QByteArray FhXmpMapper::exportXmp(const QByteArray &startPacket, FhImage *image)
{
    FhImageMetadataSPtr record = recordOf(image);
    return record ? exportXmp(startPacket, *record) : QByteArray();
}
