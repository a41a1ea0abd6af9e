#pragma once
// One-line property declarations for the typed views. Each line publishes a
// meta-object property and its typed accessors over one child element, so the
// element key and the default of every property stand in exactly one place.
// moc expands these macros, so the properties reach the meta-object as usual.

#include "fhconfignode.h"
#include "fhenumtables.h"

#include <QColor>
#include <QDateTime>
#include <QStringList>
#include <QVariantMap>

// The epoch as local time: the default of date-time properties.
#define HLV_EPOCH QDateTime::fromMSecsSinceEpoch(0)

#define HLV_PROPERTY_STRING(name, setter, key, def) \
    Q_PROPERTY(QString name READ name WRITE setter) \
public: \
    QString name() const { return FhConfigNode::getString(QByteArrayLiteral(key), QStringLiteral(def)); } \
    void setter(const QString &value) { FhConfigNode::setString(QByteArrayLiteral(key), value); }

#define HLV_PROPERTY_INT(name, setter, key, def) \
    Q_PROPERTY(int name READ name WRITE setter) \
public: \
    int name() const { return FhConfigNode::getInt(QByteArrayLiteral(key), def); } \
    void setter(int value) { FhConfigNode::setInt(QByteArrayLiteral(key), value); }

// An integer whose reads and writes are both reduced to 1 or 0.
#define HLV_PROPERTY_INTBOOL(name, setter, key, def) \
    Q_PROPERTY(int name READ name WRITE setter) \
public: \
    int name() const { return FhConfigNode::getInt(QByteArrayLiteral(key), def) != 0 ? 1 : 0; } \
    void setter(int value) { FhConfigNode::setInt(QByteArrayLiteral(key), value != 0 ? 1 : 0); }

#define HLV_PROPERTY_BOOL(name, setter, key, def) \
    Q_PROPERTY(bool name READ name WRITE setter) \
public: \
    bool name() const { return FhConfigNode::getBool(QByteArrayLiteral(key), def); } \
    void setter(bool value) { FhConfigNode::setBool(QByteArrayLiteral(key), value); }

#define HLV_PROPERTY_DOUBLE(name, setter, key, def) \
    Q_PROPERTY(double name READ name WRITE setter) \
public: \
    double name() const { return FhConfigNode::getDouble(QByteArrayLiteral(key), def); } \
    void setter(double value) { FhConfigNode::setDouble(QByteArrayLiteral(key), value); }

// Single precision, stored with the double encoding.
#define HLV_PROPERTY_FLOAT(name, setter, key, def) \
    Q_PROPERTY(float name READ name WRITE setter) \
public: \
    float name() const { return float(FhConfigNode::getDouble(QByteArrayLiteral(key), double(def))); } \
    void setter(float value) { FhConfigNode::setDouble(QByteArrayLiteral(key), double(value)); }

#define HLV_PROPERTY_COLOR(name, setter, key, def) \
    Q_PROPERTY(QColor name READ name WRITE setter) \
public: \
    QColor name() const { return FhConfigNode::getColor(QByteArrayLiteral(key), def); } \
    void setter(const QColor &value) { FhConfigNode::setColor(QByteArrayLiteral(key), value); }

#define HLV_PROPERTY_DATETIME(name, setter, key, def) \
    Q_PROPERTY(QDateTime name READ name WRITE setter) \
public: \
    QDateTime name() const { return FhConfigNode::getDateTime(QByteArrayLiteral(key), def); } \
    void setter(const QDateTime &value) { FhConfigNode::setDateTime(QByteArrayLiteral(key), value); }

#define HLV_PROPERTY_STRINGLIST(name, setter, key) \
    Q_PROPERTY(QStringList name READ name WRITE setter) \
public: \
    QStringList name() const { return FhConfigNode::getStringList(QByteArrayLiteral(key)); } \
    void setter(const QStringList &value) { FhConfigNode::setStringList(QByteArrayLiteral(key), value); }

#define HLV_PROPERTY_MAP(name, setter, key) \
    Q_PROPERTY(QVariantMap name READ name WRITE setter) \
public: \
    QVariantMap name() const { return FhConfigNode::getMap(QByteArrayLiteral(key)); } \
    void setter(const QVariantMap &value) { FhConfigNode::setMap(QByteArrayLiteral(key), value); }

// An enumerated property stored as the keyword of its vocabulary table: a
// missing element reads as defText, a text that is no keyword as fallback.
#define HLV_PROPERTY_ENUM(name, setter, key, table, defText, fallback) \
    Q_PROPERTY(int name READ name WRITE setter) \
public: \
    int name() const { return ::getEnumProperty(*this, QByteArrayLiteral(key), FhEnumTable::table, QStringLiteral(defText), fallback); } \
    void setter(int value) { ::setEnumProperty(*this, QByteArrayLiteral(key), FhEnumTable::table, value); }

// An integer property whose accessors are written out in the .cpp file
// (keyword encodings and other rules of their own).
#define HLV_PROPERTY_CUSTOM_INT(name, setter) \
    Q_PROPERTY(int name READ name WRITE setter) \
public: \
    int name() const; \
    void setter(int value);

#define HLV_PROPERTY_CUSTOM_STRING(name, setter) \
    Q_PROPERTY(QString name READ name WRITE setter) \
public: \
    QString name() const; \
    void setter(const QString &value);
