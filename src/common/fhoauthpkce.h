#pragma once
// What the loopback sign-ins share: secure random bytes for states and the
// PKCE (S256) verifier with its challenge. Each client keeps its own state
// text form, as its service knows it.

#include <QByteArray>

// Bytes from the system's secure generator; a state or verifier derived
// from the clock could be guessed.
QByteArray secureRandomBytes(int count);

struct FhPkcePair
{
    QByteArray verifier;  // 43 URL-safe Base64 characters of 32 random bytes
    QByteArray challenge; // URL-safe Base64 of the verifier's SHA-256, no padding
};

FhPkcePair newPkcePair();
