#pragma once
// Addresses the cloud service hands us (a project's public page) reach the
// system browser only as web pages: any other scheme could start a program
// or open a local file, so it is logged and dropped.

#include <QString>

// True when the address was handed to the browser.
bool openCloudAddress(const QString &address);
