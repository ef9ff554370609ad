#pragma once

// What the browser's file list shows of one template file: its picture and
// the texts of the list's columns 1 to 4, decoded from the file.

#include "engine/browse/template_root.h"

#include <QString>
#include <array>

namespace tessel {

class AttributeTable;
class SkillEngine;
struct ItemDatabase;

// Pictures of the list: 0 to 10 are the professions.
inline constexpr int ErroneousTemplateImage = 11;
inline constexpr int TeslImage = 12;
inline constexpr int GtbImage = 13;
inline constexpr int MytImage = 14;
inline constexpr int TemplateImageCount = 15;

struct TemplateSummary {
    bool decoded = false; // the file was read and decoded
    int image = ErroneousTemplateImage;
    int stateImage = -1;            // skill rows: the secondary profession 0 to 10; else -1
    std::array<QString, 4> columns; // the list's columns 1 to 4
};

// What decoding needs. Every member is only read (team files are read with a
// silent message service of the call's own), so summaries may be made on
// worker threads as long as nobody changes these engines meanwhile.
struct SummaryEngines {
    const SkillEngine& skills; // skill table, campaigns, Team Builder names
    const ItemDatabase& items; // equipment codes, profession names
    const AttributeTable& attributes;
};

// The summary of a file of the root's folder. A file that cannot be read, is
// larger than its reader accepts (never read whole) or holds no code of the
// root's kind is an erroneous row ("Erroneous Template"; team files: "—").
TemplateSummary summarizeTemplateFile(const QString& path, TemplateRoot root, const SummaryEngines& engines);

} // namespace tessel
