#pragma once
// Moves values between an XMP packet and an image's metadata record: Dublin
// Core, XMP basic, EXIF-in-XMP GPS values and the GPano panorama properties.
// Stateless; every metadata record holds one. The first one made in the
// process starts the XMP toolkit.

#include <QByteArray>
#include <QString>

class FhImage;
class FhImageMetadata;
class FhXmpDocument;

class FhXmpMapper
{
public:
    FhXmpMapper();

    // False when the toolkit reported an error; values set before it stay.
    bool importXmp(const QByteArray &packet, FhImage *image);
    bool importXmp(const QByteArray &packet, FhImageMetadata &record);
    // Empty when the toolkit reported an error, so writers embed no XMP.
    QByteArray exportXmp(const QByteArray &startPacket, FhImage *image);
    QByteArray exportXmp(const QByteArray &startPacket, const FhImageMetadata &record);

    static double parseRational(const QString &text, bool *ok);
    static double parseCoordinate(const QString &text, bool *ok);
    static QString formatCoordinate(double degrees, bool isLatitude);
    // Heading in tenths of a degree, brought into 0 .. 3600.
    static int headingTenths(double heading);

    static void setPropertyText(FhXmpDocument &doc, const char *ns, const QString &name, const QString &text);
    static void setDefaultLanguageText(FhXmpDocument &doc, const char *ns, const QString &name, const QString &text);
    static void setFirstArrayItem(FhXmpDocument &doc, const char *ns, const QString &name, const QString &text,
                                  int arrayForm);

    // Serialisation options of written packets: compact format, read-only packet.
    static constexpr quint32 serializeOptions = 96;
};
