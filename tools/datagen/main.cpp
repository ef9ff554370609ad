// tessel-datagen: draws the pictures of the data libraries and the icons of the
// skill databases. The build runs it; nothing it draws is copied from the game.
//
//   tessel-datagen --out DIR [--skills CSV] [--tables DIR]
//                  [--skilldata-out DIR [--database NAME]...]
//                  [--stamp FILE] [--contact-sheet PNG] [--item-sheet PNG]
//                  [--icon-sheet PNG]
//
// --out DIR          writes DIR/<library>/<TYPE>/<id>.<ext> for design, the
//                    skill picture libraries and the item and upgrade picture
//                    libraries img3 and img4 (their folders are replaced)
// --skills CSV       the skill database whose skills get pictures; when the file
//                    does not exist only the fixed pictures are drawn
// --tables DIR       the game tables of csv.dll: items (1.csv) and upgrades
//                    (2.csv) get pictures, attributes (6.csv) give weapons and
//                    runes their emblems; a missing table draws nothing of its own
// --skilldata-out    writes <name>.png, <name>.view.png and <name>.edit.png there
// --database NAME    a database to make icons for (repeatable; the six shipped
//                    databases when none is given)
// --stamp FILE       written last, when everything else succeeded
// --contact-sheet    a PNG showing a sample of the skill pictures, to look at them
// --item-sheet       the same for the item and upgrade pictures, at the sizes
//                    the equipment editor shows them
// --icon-sheet       the command icons and the pictures of the main window's
//                    image lists, at their size and enlarged

#include "command_icons.h"
#include "equipment_list.h"
#include "item_pictures.h"
#include "logo.h"
#include "pictures.h"
#include "skill_list.h"
#include "window_images.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

using namespace tessel::datagen;

namespace {

const QStringList& generatedLibraries() {
    static const QStringList libraries = {
        QStringLiteral("design"), QStringLiteral("img3"),  QStringLiteral("img4"),
        QStringLiteral("img9c"),  QStringLiteral("img9p"), QStringLiteral("img9f"),
        QStringLiteral("img9n"),  QStringLiteral("img9e"), QStringLiteral("img9r"),
    };
    return libraries;
}

const QStringList& shippedDatabases() {
    static const QStringList names = {
        QStringLiteral("de_classic_pve"),  QStringLiteral("de_classic_pvp"),
        QStringLiteral("en_classic_pve"),  QStringLiteral("en_classic_pvp"),
        QStringLiteral("en2_classic_pve"), QStringLiteral("en2_classic_pvp"),
    };
    return names;
}

// Skill id 0 names no skill; its place in the rest library holds the picture of
// every skill that has none of its own.
constexpr int FallbackPictureId = 0;
constexpr int PreviewPictureId = 878;
constexpr int EliteFrameId = 43;
constexpr int PlaceholderIconId = 65535;
// Item id 0 is the "previous item" a slot of an equipment template can hold.
constexpr int PreviousItemId = 0;

void fail(const QString& message) {
    std::fprintf(stderr, "tessel-datagen: %s\n", qPrintable(message));
    std::exit(1);
}

QByteArray encode(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (qstrcmp(format, "jpg") == 0)
        writer.setQuality(90);
    if (!writer.write(picture))
        fail(QStringLiteral("cannot encode a %1 picture: %2")
                 .arg(QLatin1String(format), writer.errorString()));
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Build outputs: a plain write is enough (the stamp, written last, tells a
    // complete run from a broken one).
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail(QStringLiteral("cannot write %1").arg(path));
}

class LibraryWriter {
public:
    explicit LibraryWriter(QString root) : root_(std::move(root)) {
        for (const QString& library : generatedLibraries()) {
            QDir folder(root_ + u'/' + library);
            if (folder.exists() && !folder.removeRecursively())
                fail(QStringLiteral("cannot clear %1").arg(folder.path()));
        }
    }
    void jpeg(const QString& library, int id, const QImage& picture) {
        write(library, QStringLiteral("JPG"), id, encode(picture, "jpg"), QStringLiteral("jpg"));
    }
    void png(const QString& library, int id, const QImage& picture) {
        write(library, QStringLiteral("PNG"), id, encode(picture, "png"), QStringLiteral("png"));
    }
    const std::map<QString, int>& counts() const { return counts_; }
    qint64 bytes() const { return bytes_; }

private:
    void write(const QString& library, const QString& type, int id, const QByteArray& bytes,
               const QString& ext) {
        // Two pictures under one number would leave only the last one.
        if (!written_.insert(QStringLiteral("%1/%2/%3").arg(library, type).arg(id)).second)
            fail(QStringLiteral("%1 %2 %3 is drawn twice").arg(library, type).arg(id));
        writeFile(QStringLiteral("%1/%2/%3/%4.%5").arg(root_, library, type).arg(id).arg(ext), bytes);
        ++counts_[library];
        bytes_ += bytes.size();
    }
    QString root_;
    std::set<QString> written_;
    std::map<QString, int> counts_;
    qint64 bytes_ = 0;
};

SkillLook lookOf(const SkillFacts& skill) {
    return {skill.name, skill.profession, skill.attribute, skill.type, skill.elite};
}

// The overlay a skill type shows in the program, for the contact sheet only.
int sheetOverlay(int type) {
    static const std::map<int, int> overlays = {
        {2, 20},  {3, 20},  {4, 20},  {5, 20},  {6, 20},  {7, 20},  {8, 20},  {9, 20},
        {10, 20}, {11, 20}, {12, 20}, {31, 20}, {13, 21}, {14, 22}, {24, 23}, {23, 24},
        {15, 25}, {16, 26}, {17, 27}, {18, 28}, {19, 28}, {32, 28}, {20, 29}, {21, 30},
        {25, 31}, {26, 32}, {27, 33}, {28, 34}, {29, 35}, {30, 36}, {33, 37}, {34, 38}};
    const auto it = overlays.find(type);
    return it == overlays.end() ? 0 : it->second;
}

QImage composedPicture(const SkillFacts& skill, const QImage& picture) {
    QImage result = picture.convertToFormat(QImage::Format_ARGB32);
    QPainter painter(&result);
    if (skill.elite)
        painter.drawImage(0, 0, drawEliteFrame());
    if (const int overlay = sheetOverlay(skill.type))
        painter.drawImage(skill.elite ? QRect(35, 5, 24, 24) : QRect(40, 0, 24, 24), drawOverlay(overlay));
    return result;
}

QImage smallPicture(const QImage& picture) {
    return picture.scaled(24, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage checkerboard(int size) {
    QImage board(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            board.setPixel(x, y, ((x / 8 + y / 8) % 2) ? 0xffc8c8c8 : 0xff9a9a9a);
    return board;
}

void writeContactSheet(const QString& path, const std::vector<SkillFacts>& skills,
                       const QStringList& databases) {
    // Up to 40 skills spread evenly over the list.
    const size_t wanted = 40;
    std::vector<SkillFacts> drawn;
    std::copy_if(skills.begin(), skills.end(), std::back_inserter(drawn),
                 [](const SkillFacts& skill) { return skill.id != FallbackPictureId; });
    std::vector<SkillFacts> sample;
    for (size_t i = 0; i < std::min(wanted, drawn.size()); ++i)
        sample.push_back(drawn[drawn.size() <= wanted ? i : i * drawn.size() / wanted]);
    std::vector<QImage> plain;
    std::vector<QImage> composed;
    for (const SkillFacts& skill : sample) {
        plain.push_back(drawSkillPicture(lookOf(skill)));
        composed.push_back(composedPicture(skill, plain.back()));
    }

    const int margin = 16;
    const int columns = 10;
    const int rows = int((sample.size() + columns - 1) / columns);
    const int width = margin * 2 + columns * 72;
    const int bigHeight = rows * 72;
    const int smallHeight = rows * 30;
    const int height = margin + bigHeight + margin + 2 * (smallHeight + margin) + 80 + margin + 64 + margin;
    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(QColor(0x3c, 0x3f, 0x44));
    QPainter painter(&sheet);
    const auto gridPosition = [&](size_t i, int top, int step) {
        return QPoint(margin + int(i % columns) * step, top + int(i / columns) * step);
    };

    // Skill pictures as a skill bar shows them (frame and overlay included).
    int y = margin;
    for (size_t i = 0; i < sample.size(); ++i)
        painter.drawImage(gridPosition(i, y, 72), composed[i]);
    y += bigHeight + margin;

    // At 24 pixels: plain and composed, on the dark and on a light background.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1)
            painter.fillRect(QRect(0, y - margin / 2, width, smallHeight + margin), QColor(0xe4, 0xe6, 0xea));
        for (size_t i = 0; i < sample.size(); ++i) {
            const QPoint at = gridPosition(i, y, 30);
            painter.drawImage(at, smallPicture(plain[i]));
            painter.drawImage(at + QPoint(columns * 30 + margin, 0), smallPicture(composed[i]));
        }
        y += smallHeight + margin;
    }

    // Overlays at their size and twice as large.
    int x = margin;
    for (int id : overlayIds()) {
        painter.drawImage(x + 12, y, drawOverlay(id));
        painter.drawImage(QRect(x, y + 28, 48, 48), drawOverlay(id));
        x += 38;
    }
    y += 80 + margin;

    // Frame, fixed pictures and the icons of the skill databases.
    x = margin;
    painter.drawImage(x, y, checkerboard(64));
    painter.drawImage(x, y, drawEliteFrame());
    x += 72;
    painter.drawImage(x, y, drawFallbackPicture());
    x += 72;
    painter.drawImage(x, y, drawPreviewPicture());
    painter.drawImage(x, y, drawEliteFrame());
    painter.drawImage(QRect(x + 35, y + 5, 24, 24), drawOverlay(24));
    x += 72;
    std::vector<QImage> icons{drawPlaceholderIcon()};
    for (const QString& name : databases)
        icons.push_back(drawDatabaseIcon(name));
    icons.push_back(drawWikiShowIcon());
    icons.push_back(drawWikiEditIcon());
    for (const QImage& icon : icons) {
        painter.drawImage(x + 16, y, icon);
        painter.drawImage(QRect(x, y + 18, 48, 48), icon);
        x += 54;
    }
    painter.end();
    writeFile(path, encode(sheet, "png"));
}

// The item, upgrade and attribute tables; a table that is missing stays empty.
struct EquipmentTables {
    std::vector<ItemFacts> items;
    std::vector<UpgradeFacts> upgrades;
    AttributeIndex attributes;
};

std::optional<QByteArray> readTable(const QString& path, const char* missing) {
    QFile file(path);
    if (!file.exists()) {
        std::printf("tessel-datagen: no table at %s; %s\n", qPrintable(path), missing);
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(path));
    return file.readAll();
}

void reportWarnings(const QString& path, const QStringList& warnings) {
    for (const QString& warning : warnings)
        std::fprintf(stderr, "tessel-datagen: %s: %s\n", qPrintable(path), qPrintable(warning));
}

EquipmentTables readEquipmentTables(const QString& folder) {
    EquipmentTables tables;
    const QString attributes = folder + QStringLiteral("/6.csv");
    if (const auto bytes = readTable(attributes, "weapons and runes get no attribute emblems")) {
        QStringList warnings;
        tables.attributes = indexAttributes(readAttributeTable(*bytes, &warnings));
        reportWarnings(attributes, warnings);
    }
    const QString items = folder + QStringLiteral("/1.csv");
    if (const auto bytes = readTable(items, "only the previous-item picture is drawn")) {
        QStringList warnings;
        tables.items = readItemTable(*bytes, &warnings);
        reportWarnings(items, warnings);
    }
    const QString upgrades = folder + QStringLiteral("/2.csv");
    if (const auto bytes = readTable(upgrades, "no upgrade pictures are drawn")) {
        QStringList warnings;
        tables.upgrades = readUpgradeTable(*bytes, &warnings);
        reportWarnings(upgrades, warnings);
    }
    return tables;
}

QImage itemPicture(const ItemFacts& item, const AttributeIndex& attributes) {
    return item.id == PreviousItemId ? drawPreviousItemPicture()
                                     : drawItemPicture(lookOfItem(item, attributes));
}

// Up to `wanted` entries, spread over the groups that key() gives and within
// each group over its entries; the result keeps the list's order.
template <typename Facts, typename Key>
std::vector<Facts> spread(const std::vector<Facts>& list, Key key, size_t wanted) {
    std::map<QString, std::vector<size_t>> groups;
    for (size_t i = 0; i < list.size(); ++i)
        groups[key(list[i])].push_back(i);
    std::vector<std::vector<size_t>> picks;
    const size_t perGroup = groups.empty() ? 0 : (wanted + groups.size() - 1) / groups.size();
    for (const auto& [name, members] : groups) {
        std::vector<size_t> chosen;
        const size_t count = std::min(perGroup, members.size());
        for (size_t k = 0; k < count; ++k)
            chosen.push_back(members[(2 * k + 1) * members.size() / (2 * count)]);
        picks.push_back(std::move(chosen));
    }
    std::set<size_t> taken;
    for (size_t round = 0; taken.size() < wanted; ++round) {
        bool any = false;
        for (const auto& chosen : picks) {
            if (round < chosen.size() && taken.size() < wanted) {
                taken.insert(chosen[round]);
                any = true;
            }
        }
        if (!any)
            break;
    }
    std::vector<Facts> result;
    for (size_t i : taken)
        result.push_back(list[i]);
    return result;
}

// A plain bilinear resize that samples the source at evenly spaced points, as a
// list that resizes pictures itself may show them: thin lines can fall between
// the samples.
QImage plainResize(const QImage& picture, int size) {
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    QImage target(size, size, QImage::Format_ARGB32);
    const double step = double(source.width() - 1) / size;
    for (int y = 0; y < size; ++y) {
        const double v = y * step;
        const int j = int(v);
        const int j1 = std::min(j + 1, source.height() - 1);
        for (int x = 0; x < size; ++x) {
            const double u = x * step;
            const int i = int(u);
            const int i1 = std::min(i + 1, source.width() - 1);
            const double fu = u - i;
            const double fv = v - j;
            const QRgb p[4] = {source.pixel(i, j), source.pixel(i1, j), source.pixel(i, j1),
                               source.pixel(i1, j1)};
            const double w[4] = {(1 - fu) * (1 - fv), fu * (1 - fv), (1 - fu) * fv, fu * fv};
            const auto blend = [&](int (*channel)(QRgb)) {
                double sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += channel(p[k]) * w[k];
                return std::clamp(int(std::lround(sum)), 0, 255);
            };
            target.setPixel(x, y, qRgba(blend(qRed), blend(qGreen), blend(qBlue), blend(qAlpha)));
        }
    }
    return target;
}

QImage smooth(const QImage& picture, int size) {
    return picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A sample of the item and upgrade pictures: at 64 pixels (panel and picker),
// items at 32 (rows) and upgrades at 16 (upgrade lines), each small size on a
// dark and a light background and once more as a plain resize shows it.
void writeItemSheet(const QString& path, const EquipmentTables& tables) {
    const size_t wanted = 24;
    std::vector<ItemFacts> items{ItemFacts{PreviousItemId, {}, 0, {}, {}}};
    for (const ItemFacts& item : spread(
             tables.items, [](const ItemFacts& item) { return item.typeCode; }, wanted - 1))
        items.push_back(item);
    const std::vector<UpgradeFacts> upgrades = spread(
        tables.upgrades, [](const UpgradeFacts& upgrade) { return upgrade.type; }, wanted);
    std::vector<QImage> itemPictures;
    for (const ItemFacts& item : items)
        itemPictures.push_back(itemPicture(item, tables.attributes));
    std::vector<QImage> upgradePictures;
    for (const UpgradeFacts& upgrade : upgrades)
        upgradePictures.push_back(drawUpgradePicture(lookOfUpgrade(upgrade, tables.attributes)));

    const int margin = 16;
    const int columns = 12;
    const int width = margin * 2 + columns * 72;
    const QColor dark(0x3c, 0x3f, 0x44);
    const QColor light(0xe4, 0xe6, 0xea);
    const auto bigRows = [&](const std::vector<QImage>& pictures) {
        return int((pictures.size() + columns - 1) / columns) * 72;
    };
    const int height = margin + bigRows(itemPictures) + 3 * (36 + margin) + margin +
                       bigRows(upgradePictures) + 3 * (20 + margin) + margin;
    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(dark);
    QPainter painter(&sheet);
    int y = margin;
    const auto big = [&](const std::vector<QImage>& pictures) {
        for (size_t i = 0; i < pictures.size(); ++i)
            painter.drawImage(margin + int(i % columns) * 72, y + int(i / columns) * 72, pictures[i]);
        y += bigRows(pictures) + margin;
    };
    const auto strips = [&](const std::vector<QImage>& pictures, int size, int step) {
        for (int pass = 0; pass < 3; ++pass) {
            if (pass == 1)
                painter.fillRect(QRect(0, y - margin / 2, width, step + margin), light);
            for (size_t i = 0; i < pictures.size(); ++i) {
                const QImage small = pass == 2 ? plainResize(pictures[i], size) : smooth(pictures[i], size);
                painter.drawImage(margin + int(i) * step, y, small);
            }
            y += step + margin;
        }
    };
    big(itemPictures);
    strips(itemPictures, 32, 36);
    y += margin;
    big(upgradePictures);
    strips(upgradePictures, 16, 20);
    painter.end();
    writeFile(path, encode(sheet, "png"));
}

// The command icons and the window images, each at its size on a light and a
// dark background and below enlarged to 64 pixels.
void writeIconSheet(const QString& path) {
    std::vector<QImage> pictures;
    for (int id : commandIconIds())
        pictures.push_back(drawCommandIcon(id));
    for (int id : windowImageIds())
        pictures.push_back(drawWindowImage(id));
    const int margin = 12;
    const int columns = 12;
    const int width = 76;
    const int height = 104;
    const int rows = int((pictures.size() + columns - 1) / columns);
    QImage sheet(margin * 2 + columns * width, margin * 2 + rows * height, QImage::Format_ARGB32);
    sheet.fill(QColor(0xe4, 0xe6, 0xea));
    QPainter painter(&sheet);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const QImage& picture = pictures[i];
        const int x = margin + int(i % columns) * width;
        const int y = margin + int(i / columns) * height;
        painter.fillRect(QRect(x + 34, y, 34, 34), QColor(0x3c, 0x3f, 0x44));
        painter.drawImage(x + 1, y + 1, picture);
        painter.drawImage(x + 35, y + 1, picture);
        painter.drawImage(QRect(x, y + 36, 64, 64), picture);
    }
    painter.end();
    writeFile(path, encode(sheet, "png"));
}

// Qt's notes about the session (no runtime folder on a build machine) say
// nothing about the pictures; everything else is passed on.
void filterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char** argv) {
    // Pictures are drawn off screen; no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(filterMessages);
    QGuiApplication app(argc, argv);
    QElapsedTimer timer;
    timer.start();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the pictures of Tessel's data libraries."));
    parser.addHelpOption();
    const QCommandLineOption outOption(
        QStringLiteral("out"), QStringLiteral("Folder of the library sources."), QStringLiteral("dir"));
    const QCommandLineOption skillsOption(QStringLiteral("skills"), QStringLiteral("Skill database (.csv)."),
                                          QStringLiteral("file"));
    const QCommandLineOption skilldataOption(QStringLiteral("skilldata-out"),
                                             QStringLiteral("Folder for the skill database icons."),
                                             QStringLiteral("dir"));
    const QCommandLineOption databaseOption(QStringLiteral("database"),
                                            QStringLiteral("Skill database to make icons for."),
                                            QStringLiteral("name"));
    const QCommandLineOption stampOption(QStringLiteral("stamp"), QStringLiteral("File written on success."),
                                         QStringLiteral("file"));
    const QCommandLineOption tablesOption(QStringLiteral("tables"),
                                          QStringLiteral("Folder of the item, upgrade and attribute tables."),
                                          QStringLiteral("dir"));
    const QCommandLineOption sheetOption(QStringLiteral("contact-sheet"),
                                         QStringLiteral("PNG showing a sample of the skill pictures."),
                                         QStringLiteral("file"));
    const QCommandLineOption itemSheetOption(QStringLiteral("item-sheet"),
                                             QStringLiteral("PNG showing a sample of the item pictures."),
                                             QStringLiteral("file"));
    const QCommandLineOption iconSheetOption(
        QStringLiteral("icon-sheet"), QStringLiteral("PNG showing the command icons and the window images."),
        QStringLiteral("file"));
    parser.addOptions({outOption, skillsOption, tablesOption, skilldataOption, databaseOption, stampOption,
                       sheetOption, itemSheetOption, iconSheetOption});
    parser.process(app);
    if (!parser.positionalArguments().isEmpty())
        fail(QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));

    std::vector<SkillFacts> skills;
    if (parser.isSet(skillsOption)) {
        const QString path = parser.value(skillsOption);
        QFile file(path);
        if (!file.exists()) {
            std::printf("tessel-datagen: no skill database at %s yet; only the fixed pictures are drawn\n",
                        qPrintable(path));
        } else if (!file.open(QIODevice::ReadOnly)) {
            fail(QStringLiteral("cannot read %1").arg(path));
        } else {
            QStringList warnings;
            skills = readSkillList(file.readAll(), &warnings);
            for (const QString& warning : warnings)
                std::fprintf(stderr, "tessel-datagen: %s: %s\n", qPrintable(path), qPrintable(warning));
        }
    }
    EquipmentTables tables;
    if (parser.isSet(tablesOption))
        tables = readEquipmentTables(parser.value(tablesOption));
    QStringList databases = parser.values(databaseOption);
    if (databases.isEmpty())
        databases = shippedDatabases();

    QStringList summary;
    if (parser.isSet(outOption)) {
        LibraryWriter out(parser.value(outOption));
        for (const SkillFacts& skill : skills) {
            if (skill.id != FallbackPictureId)
                out.jpeg(skillPictureLibrary(skill), skill.id, drawSkillPicture(lookOf(skill)));
        }
        out.jpeg(QStringLiteral("img9r"), FallbackPictureId, drawFallbackPicture());
        out.jpeg(QStringLiteral("design"), PreviewPictureId, drawPreviewPicture());
        out.png(QStringLiteral("design"), EliteFrameId, drawEliteFrame());
        out.png(QStringLiteral("design"), PlaceholderIconId, drawPlaceholderIcon());
        for (int id : overlayIds())
            out.png(QStringLiteral("design"), id, drawOverlay(id));
        for (int id : commandIconIds())
            out.png(QStringLiteral("design"), id, drawCommandIcon(id));
        for (int id : windowImageIds())
            out.png(QStringLiteral("design"), id, drawWindowImage(id));
        out.png(QStringLiteral("design"), LogoId, drawLogo());
        out.png(QStringLiteral("img3"), PreviousItemId, drawPreviousItemPicture());
        for (const ItemFacts& item : tables.items) {
            if (item.id != PreviousItemId)
                out.png(QStringLiteral("img3"), item.id, itemPicture(item, tables.attributes));
        }
        // The eight dye colours of the colour menu (2 blue to 9 gray); upgrade
        // pictures are numbered from 101 on.
        for (int tag = FirstDyeTag; tag <= LastDyeTag; ++tag)
            out.png(QStringLiteral("img4"), tag, drawDyePicture(tag, 64));
        // Upgrades that share a picture get it once, from the first of them.
        std::set<int> icons;
        for (const UpgradeFacts& upgrade : tables.upgrades) {
            if (upgrade.iconIndex >= FirstDyeTag && upgrade.iconIndex <= LastDyeTag)
                fail(QStringLiteral("upgrade %1 takes the picture number of a dye").arg(upgrade.iconIndex));
            if (icons.insert(upgrade.iconIndex).second)
                out.png(QStringLiteral("img4"), upgrade.iconIndex,
                        drawUpgradePicture(lookOfUpgrade(upgrade, tables.attributes)));
        }
        QStringList counts;
        for (const auto& [library, count] : out.counts())
            counts << QStringLiteral("%1 %2").arg(library).arg(count);
        summary << QStringLiteral("%1 skills, %2 items, %3 upgrades; pictures by library: %4; %5 KiB")
                       .arg(skills.size())
                       .arg(tables.items.size())
                       .arg(tables.upgrades.size())
                       .arg(counts.join(QStringLiteral(", ")))
                       .arg(out.bytes() / 1024);
    }
    if (parser.isSet(skilldataOption)) {
        const QString folder = parser.value(skilldataOption);
        for (const QString& name : databases) {
            writeFile(folder + u'/' + name + QStringLiteral(".png"), encode(drawDatabaseIcon(name), "png"));
            writeFile(folder + u'/' + name + QStringLiteral(".view.png"), encode(drawWikiShowIcon(), "png"));
            writeFile(folder + u'/' + name + QStringLiteral(".edit.png"), encode(drawWikiEditIcon(), "png"));
        }
        summary << QStringLiteral("icons of %1 databases").arg(databases.size());
    }
    if (parser.isSet(sheetOption)) {
        writeContactSheet(parser.value(sheetOption), skills, databases);
        summary << QStringLiteral("contact sheet %1").arg(parser.value(sheetOption));
    }
    if (parser.isSet(itemSheetOption)) {
        writeItemSheet(parser.value(itemSheetOption), tables);
        summary << QStringLiteral("item sheet %1").arg(parser.value(itemSheetOption));
    }
    if (parser.isSet(iconSheetOption)) {
        writeIconSheet(parser.value(iconSheetOption));
        summary << QStringLiteral("icon sheet %1").arg(parser.value(iconSheetOption));
    }
    if (parser.isSet(stampOption))
        writeFile(parser.value(stampOption), summary.join(u'\n').toUtf8() + '\n');

    std::printf("tessel-datagen: %s in %lld ms\n", qPrintable(summary.join(QStringLiteral("; "))),
                static_cast<long long>(timer.elapsed()));
    return 0;
}
