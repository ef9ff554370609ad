// A quest rotation table of csv.dll (which a program update replaces): any
// bytes are refused or give a rotation whose menu has its ten days, whatever
// the clock says.
#include "engine/skills/zaishen_rotation.h"

#include <QByteArray>
#include <QTimeZone>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace zu = tessel::ZaishenUtils;
    if (size < sizeof(qint64))
        return 0;
    qint64 now = 0;
    std::memcpy(&now, data, sizeof now);
    const QByteArray table(reinterpret_cast<const char*>(data + sizeof now),
                           static_cast<qsizetype>(size - sizeof now));
    const tessel::Result<zu::Rotation> rotation = zu::parseRotation(table);
    if (!rotation)
        return 0;
    if (rotation->entries.isEmpty())
        std::abort();
    const zu::Rotations rotations{*rotation, *rotation, *rotation, *rotation};
    const zu::MenuModel model = zu::buildMenuModel(rotations, now, QTimeZone::utc());
    if (model.dates.size() != zu::DayCount || model.columns.size() != std::size_t(zu::KindCount))
        std::abort();
    for (const zu::MenuColumn& column : model.columns)
        if (column.entries.size() != std::size_t(zu::DayCount))
            std::abort();
    return 0;
}
