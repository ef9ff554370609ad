#pragma once

#include <QString>

namespace tessel {

class DataLibraries;
class MessageService;
struct BaseTables;

inline const QString BaseEngineCaption = QStringLiteral("tessel Engine SDK (Base)");

// Checks that every data library is there (in the fixed order, stopping at the
// first missing one), loads them, and reads the attribute and replacement
// tables. On failure the message has been shown and the start must end.
bool startBaseEngine(DataLibraries& libraries, BaseTables& tables, MessageService& messages);

// The four parts of a data library's version ("2.0.0.0"), or "unknown" when the
// file carries none.
QString fileVersionText(const QString& file);

} // namespace tessel
