#pragma once
// Base of every typed view over a project or skin document. A view wraps one
// element and reads and writes its properties: a property is a direct child
// element whose text is the value. The document owns the elements; a view only
// holds a shared DOM handle, so deleting a view leaves its element in place.
// Every read and write goes straight to the DOM; nothing is cached, unless
// the view is asked to index its element's children (indexChildren()).

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QDomElement>
#include <QDomNode>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>

// In a view that owns a key behind a typed getter (a rule for its missing
// value, a reading of its own), the generic getters are private, so that
// the typed getter is the one road to the key through that view.
#define FH_CONFIG_GENERIC_GETTERS_PRIVATE \
private: \
    using FhConfigNode::getString; \
    using FhConfigNode::getBytes; \
    using FhConfigNode::getInt; \
    using FhConfigNode::getBool; \
    using FhConfigNode::getDouble; \
    using FhConfigNode::getColor; \
    using FhConfigNode::getDate; \
    using FhConfigNode::getDateTime; \
    using FhConfigNode::getVariant; \
    using FhConfigNode::getStringList; \
    using FhConfigNode::getMap; \
    using FhConfigNode::getBase64Map; \
    using FhConfigNode::value;

class FhConfigNode : public QObject
{
    Q_OBJECT
public:
    // Stream version of the Base64 maps; project files carry values in it,
    // so it is fixed instead of following the Qt libraries in use.
    static constexpr int Base64MapStreamVersion = 20;

    explicit FhConfigNode(QDomNode node);
    ~FhConfigNode() override;

    // The wrapped element (a null node for a view over nothing).
    QDomNode node() const { return m_node; }
    QDomElement element() const { return m_node.toElement(); }

    // Get-or-create: the first direct child element named key; a missing one is
    // appended, empty, as the last child. The only read path that creates.
    QDomNode child(const QByteArray &key);
    // Plain look-up beside child(): the first direct child element named key,
    // or a null element; never creates.
    QDomElement existingChild(const QByteArray &key) const;

    QString getString(const QByteArray &key, const QString &def = QString()) const;
    QByteArray getBytes(const QByteArray &key, const QByteArray &def = QByteArray()) const;
    int getInt(const QByteArray &key, int def = 0) const;
    // Boolean encoding: the integer read with 1 or 0 as default, non-zero is true.
    bool getBool(const QByteArray &key, bool def = false) const;
    double getDouble(const QByteArray &key, double def = 0.0) const;
    QColor getColor(const QByteArray &key, const QColor &def = QColor()) const;
    QDate getDate(const QByteArray &key, const QDate &def = QDate()) const;
    QDateTime getDateTime(const QByteArray &key, const QDateTime &def = QDateTime()) const;
    QVariant getVariant(const QByteArray &key, const QVariant &def = QVariant()) const;
    QStringList getStringList(const QByteArray &key, const QStringList &def = QStringList()) const;
    QVariantMap getMap(const QByteArray &key) const;
    QVariantMap getBase64Map(const QByteArray &key) const;

    void setString(const QByteArray &key, const QString &value);
    void setBytes(const QByteArray &key, const QByteArray &value);
    void setInt(const QByteArray &key, int value);
    void setBool(const QByteArray &key, bool value);
    void setDouble(const QByteArray &key, double value);
    void setColor(const QByteArray &key, const QColor &value);
    void setDate(const QByteArray &key, const QDate &value);
    void setDateTime(const QByteArray &key, const QDateTime &value);
    void setVariant(const QByteArray &key, const QVariant &value);
    void setStringList(const QByteArray &key, const QStringList &values);
    void setMap(const QByteArray &key, const QVariantMap &map);
    void setBase64Map(const QByteArray &key, const QVariantMap &map);

    // From now on the view finds its properties through an index of its
    // element's children, made in one walk, instead of a walk per property:
    // for a view that reads or writes a whole element at once (a skin
    // element's hundred properties). Children appended or removed meanwhile,
    // through this view or any other handle, are noticed; a child inserted
    // before others from outside is not, so only the view that alone changes
    // its element while it lives asks for this.
    void indexChildren();

    // The wrapped element as indented XML text, for diagnostics.
    QString toString() const;

    // Any property by key, for script engines handed a view.
    Q_INVOKABLE QString value(QByteArray id) const;
    Q_INVOKABLE QString value(QString id) const;

    // Replaces the fixed child views by fresh ones over the same elements.
    virtual void reload();
    virtual void clearChildren();
    virtual void buildChildren();

    // The value encodings as pure text functions, shared with code that writes
    // the same formats outside a view.
    static QString encodeDouble(double value);
    static double decodeDouble(const QString &text, double def);
    static int decodeInt(const QString &text, int def);
    static QString encodeColor(const QColor &color);
    static QColor decodeColor(const QString &text, const QColor &def);
    static QString encodeBase64Variant(const QVariant &value);
    static QVariant decodeBase64Variant(const QString &text);

protected:
    // The index of indexChildren() made in a walk the view makes anyway:
    // startIndex(), noteChild() for each child element in document order,
    // then finishIndex().
    void startIndex();
    void noteChild(const QDomElement &child, const QString &tag);
    void finishIndex();

private:
    struct ChildIndex;
    // The first direct child element named tag, through the index when there is one.
    QDomElement firstChildNamed(const QString &tag) const;
    // Tells the index of a child this view has just appended after a look-up.
    void noteAppended(const QDomElement &child, const QString &tag);

    QDomNode m_node;
    std::unique_ptr<ChildIndex> m_index;
};
