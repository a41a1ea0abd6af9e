#pragma once
// The bodies of Google's sign-in replies as FhGoogleOAuth reads them: the
// token reply of a grant or a refresh (or its error) and the profile reply.
// Kept apart from the network callbacks so that they can be read alone.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include "fhgoogletokenreply.h"
#include "fhgoogleprofilereply.h"

