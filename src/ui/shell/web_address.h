#pragma once

#include <QString>
#include <QUrl>

namespace tessel {

// An address that came from a data file, a link or a setting, made into a URL
// that a web browser may be given: http or https with a host, every character
// outside the URL syntax percent-encoded. Anything else gives an invalid URL.
QUrl webAddress(const QString& text);

// Opens the address in the user's web browser; false (and nothing opened) for
// anything that is not an http or https address.
bool openWebAddress(const QString& text);

} // namespace tessel
