#pragma once
// Data-driven round trip over the property tables of the typed views: every
// row names a view class, a meta-object property, its element key, the value
// read from an empty element, a value to write, the exact text it stores and
// the value read back.

#include "domfixture.h"
#include "fhconfignode.h"

#include <QDomDocument>
#include <QMetaProperty>
#include <QtTest>

#include <functional>
#include <memory>

namespace ViewRoundTrip {

using Factory = std::function<FhConfigNode *(QDomNode)>;

inline void addColumns()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVariant>("reread");
}

// One row; reread defaults to the written value.
inline void row(const char *className, const char *property, const char *key, const QVariant &def,
                const QVariant &written, const QString &stored, const QVariant &reread = QVariant())
{
    QTest::addRow("%s::%s", className, property)
        << QString::fromLatin1(className) << QByteArray(property) << QString::fromLatin1(key) << def << written
        << stored << (reread.isValid() ? reread : written);
}

// The texts of all child elements named key, joined by "|" (lists and maps
// give one text per element or value).
inline QString storedText(const QDomElement &element, const QString &key)
{
    QStringList texts;
    for (QDomElement e = element.firstChildElement(key); !e.isNull(); e = e.nextSiblingElement(key))
        texts << e.text();
    return texts.join(QLatin1Char('|'));
}

using DomFixture::countChildren;

// Runs the current row against a view made by the factory of its class.
inline void check(const QHash<QString, Factory> &factories)
{
    QFETCH(QString, className);
    QFETCH(QByteArray, property);
    QFETCH(QString, key);
    QFETCH(QVariant, defaultValue);
    QFETCH(QVariant, written);
    QFETCH(QString, stored);
    QFETCH(QVariant, reread);

    QVERIFY2(factories.contains(className), qPrintable(className));
    QDomDocument doc;
    QDomElement element = doc.createElement(QStringLiteral("item"));
    doc.appendChild(element);
    std::unique_ptr<FhConfigNode> view(factories.value(className)(element));
    QCOMPARE(QString::fromLatin1(view->metaObject()->className()), className);

    const QMetaObject *mo = view->metaObject();
    const int index = mo->indexOfProperty(property.constData());
    QVERIFY2(index >= 0, property.constData());
    const QMetaProperty mp = mo->property(index);
    QVERIFY(mp.isReadable() && mp.isWritable());

    // Reading gives the default and creates nothing.
    const QString before = doc.toString();
    QCOMPARE(mp.read(view.get()), defaultValue);
    QCOMPARE(doc.toString(), before);
    QCOMPARE(countChildren(element, key), 0);

    QVERIFY(mp.write(view.get(), written));
    QCOMPARE(storedText(element, key), stored);
    QCOMPARE(mp.read(view.get()), reread);
}

// The order test: every row names a view class and its own properties, in
// declaration order, separated by spaces.
inline void addOrderColumns()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QStringList>("names");
}

inline void orderRow(const char *className, const char *names)
{
    QTest::newRow(className) << QString::fromLatin1(className) << QString::fromLatin1(names).split(QLatin1Char(' '));
}

// Compares the current row with the properties the class declares beyond FhConfigNode's.
inline void checkOrder(const QHash<QString, Factory> &factories)
{
    QFETCH(QString, className);
    QFETCH(QStringList, names);
    auto e = DomFixture::itemWith(QStringLiteral("x"), QString());
    std::unique_ptr<FhConfigNode> view(factories.value(className)(e->root));
    const QMetaObject *mo = view->metaObject();
    QCOMPARE(QString::fromLatin1(mo->className()), className);
    QStringList actual;
    for (int i = FhConfigNode::staticMetaObject.propertyCount(); i < mo->propertyCount(); ++i)
        actual << QString::fromLatin1(mo->property(i).name());
    QCOMPARE(actual, names);
}

template<class T>
Factory make()
{
    return [](QDomNode node) -> FhConfigNode * { return new T(node); };
}

} // namespace ViewRoundTrip
