#pragma once
// A thin layer of our own over the XMP toolkit (reached through Exempi): one
// parsed XMP packet with the few property, array, language-alternative and
// serialisation calls the metadata mapping needs. Texts cross it as UTF-8.
// Toolkit failures are thrown as FhXmpError and caught by the mapper, so a
// half-read packet never takes the image read down with it.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

struct FhXmpError
{
    int code = 0;
    QString message;
};

namespace FhXmpNamespace {
extern const char dc[];
extern const char xmp[];
extern const char exif[];
extern const char photoshop[];
extern const char gpano[];
} // namespace FhXmpNamespace

class FhXmpDocument
{
public:
    enum ArrayForm { Unordered, Ordered, Alternative };

    // Starts the toolkit once per process and registers the panorama
    // namespace; thread-safe. Returns false when the toolkit cannot start.
    static bool initializeToolkit();

    // An empty packet gives an empty document; a packet that does not parse
    // throws.
    explicit FhXmpDocument(const QByteArray &packet = QByteArray());
    ~FhXmpDocument();

    FhXmpDocument(const FhXmpDocument &) = delete;
    FhXmpDocument &operator=(const FhXmpDocument &) = delete;

    bool hasProperty(const char *ns, const QString &name) const;
    // False (and text untouched) when the property does not exist.
    bool property(const char *ns, const QString &name, QString *text) const;
    void setProperty(const char *ns, const QString &name, const QString &text);
    void setPropertyDate(const char *ns, const QString &name, const QDateTime &dateTime);
    void deleteProperty(const char *ns, const QString &name);

    int countArrayItems(const char *ns, const QString &name) const;
    bool arrayItem(const char *ns, const QString &name, int index, QString *text) const;
    void setArrayItem(const char *ns, const QString &name, int index, const QString &text);
    void appendArrayItem(const char *ns, const QString &name, ArrayForm form, const QString &text);
    void setLocalizedText(const char *ns, const QString &name, const QString &text);

    // Paths of all properties of one namespace, top level only.
    QStringList propertyNames(const char *ns) const;

    QByteArray serialize(quint32 options, quint32 padding = 0) const;

private:
    void check(bool ok, const char *what) const;

    struct _Xmp *m_xmp = nullptr;
};
