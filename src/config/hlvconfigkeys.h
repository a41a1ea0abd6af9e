#pragma once

#include <QByteArray>

// Attribute and tag names that several views of the project document read
// and write: spelled once, so that the views cannot drift apart.
namespace HlvConfigKeys {

inline const QByteArray TypeKey = QByteArrayLiteral("type");
inline const QByteArray TitleKey = QByteArrayLiteral("title");
inline const char *const ClipTag = "clip";
inline const QByteArray MapProviderKey = QByteArrayLiteral("mapprovider");
inline const QByteArray MapStyleKey = QByteArrayLiteral("mapstyle");
inline const QByteArray MapUrlTemplateKey = QByteArrayLiteral("mapurltemplate");
inline const QByteArray StyleUrlKey = QByteArrayLiteral("styleurl");
inline const QByteArray MapLimitsKey = QByteArrayLiteral("maplimits");

} // namespace HlvConfigKeys
