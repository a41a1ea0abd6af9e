/*
 * Draws bytes from the system's generator and makes the sign-in pair from 32 of them.
 */
#include "fhoauthpkce.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

QByteArray secureRandomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator *generator = QRandomGenerator::system();
    for (int i = 0; i < count; ++i)
        bytes[i] = char(generator->bounded(256));
    return bytes;
}

FhPkcePair newPkcePair()
{
    const auto form = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
    FhPkcePair pair;
    pair.verifier = secureRandomBytes(32).toBase64(form);
    // The hash covers the verifier's Base64 text, not the 32 raw bytes, because the text is what
    // the service receives and hashes.
    pair.challenge = QCryptographicHash::hash(pair.verifier, QCryptographicHash::Sha256).toBase64(form);
    return pair;
}
