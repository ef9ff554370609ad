// The user-interface text table: how it is read, the hints made from it, and
// the table, pictures and help pages that design.dll ships.
#include "engine/base/picture_helpers.h"
#include "platform/data_libraries.h"
#include "ui/shell/command_table.h"
#include "ui/shell/ui_text_table.h"

#include <QTest>
#include <algorithm>
#include <map>
#include <set>

using namespace tessel;

namespace {

// Both loading the library and every resource query below name it by this same string.
const QString DesignLibrary = QStringLiteral("design.dll");

// An entry written as "component|image|caption|hint" for short expectations.
QStringList flatten(const std::vector<UiTextEntry>& entries) {
    // The caption and hint go in through one two-argument arg() call, so a "%" sequence inside a
    // caption is not taken as a place marker for the hint. The image is printed as its number,
    // with -1 where the entry has none.
    QStringList flat;
    for (const UiTextEntry& entry : entries)
        flat << QStringLiteral("%1|%2|%3|%4")
                    .arg(entry.component)
                    .arg(entry.image)
                    .arg(entry.caption, entry.hint);
    return flat;
}

// The component keys of a menu's entries and of their submenus, each with the
// command it runs (none for a submenu).
void collectKeys(const std::vector<MenuEntry>& entries, std::map<QString, std::optional<Command>>& keys) {
    // A separator has no key and is skipped. Any other entry is stored and then recursed into, so
    // nested submenus add their keys too. A key met twice keeps the command of its last
    // occurrence.
    for (const MenuEntry& entry : entries) {
        if (entry.isSeparator())
            continue;
        keys[entry.key] = entry.command;
        collectKeys(entry.items, keys);
    }
}

// Every component of the main window that takes texts from the table.
std::map<QString, std::optional<Command>> mainWindowComponents() {
    std::map<QString, std::optional<Command>> keys;
    // The menu bar's menus, the popup menus' items and the four tool drop-downs' items feed one
    // map. Popups and drop-downs contribute only their items, not their own keys.
    collectKeys(mainMenus(), keys);
    for (const MenuEntry& popup : popupMenus())
        collectKeys(popup.items, keys);
    for (const ToolDropDown* dropDown :
         {&newDropDown(), &copyDropDown(), &pasteDropDown(), &deleteDropDown()})
        collectKeys(dropDown->items, keys);
    // The equipment editor's colour menu: the eight dyes, a closing item and
    // the four scopes; and the tool button of the skill databases.
    for (const char16_t* key : {u"C3100", u"C3200", u"C3300", u"C3400", u"C3500", u"C3600", u"C3700",
                                u"C3800", u"C3999", u"C3910", u"C3921", u"C3922", u"C3930", u"ChangeSkillDB"})
        keys.emplace(QString::fromUtf16(key), std::nullopt);
    // These extra keys are added with emplace, so a key already collected from a menu keeps its
    // command. Those only listed here map to no command: the coverage check needs a row for them,
    // but the agreement check between rows of one command never sees them.
    return keys;
}

// The access key of a caption ("Save &As" gives 'a'), or none.
QChar accessKey(const QString& caption) {
    // The loop stops one character before the end, so a trailing "&" gives no key. A "&&" pair is
    // stepped over as a whole by the extra ++i. Example: in "Team Builds && &Online", the first
    // pair is skipped and the next "&" yields 'o'.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return caption[i + 1].toLower();
        ++i;
    }
    // A default QChar is null, which the duplicate check below treats as "no access key".
    return {};
}

// Loads design.dll from the data folder as soon as it is built and keeps the outcome in loaded.
// Each test can then fail with a message instead of querying a library that is not there.
class ShippedDesign {
public:
    ShippedDesign() : libraries(QStringLiteral(TESSEL_DATA_DIR)) { loaded = libraries.load(DesignLibrary); }
    DataLibraries libraries;
    bool loaded = false;
};

} // namespace

class UiTextTableTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data() {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QStringList>("expected");
        const QByteArray header = "Component;Image;Caption;Hint\r\n";
        // The first line is the header and is never a record. "END" closes the records.
        QTest::newRow("records between header and END")
            << header + "M1000;-1;&File;Files\r\nM1200;705;&Save;Save it\r\nEND"
            << QStringList{u"M1000|-1|&File|Files"_qs, u"M1200|705|&Save|Save it"_qs};
        // Tabs vanish everywhere while blanks stay. "Save\t &As" becomes "Save &As", and the image
        // field "706 " with its trailing blank still reads as 706.
        QTest::newRow("tabs removed anywhere in the line")
            << header + "\tM1300;\t706 ;Save\t &As;Save under\tanother name\r\nEND"
            << QStringList{u"M1300|706|Save &As|Save underanother name"_qs};
        // A line that ends early gives empty caption and hint. A missing image reads as -1, the
        // value for none.
        QTest::newRow("missing fields are empty")
            << header + "M1400;708\r\nM1500\r\nM1600;;E&xit\r\nEND"
            << QStringList{u"M1400|708||"_qs, u"M1500|-1||"_qs, u"M1600|-1|E&xit|"_qs};
        // Only plain decimals from 0 to 65535 count as images. 65535 passes, while -5, 65536, hex,
        // a fraction and letters all become -1.
        QTest::newRow("an image that is no resource number is none")
            << header +
                   "A;abc;a;h\r\nB;-5;b;h\r\nC;65536;c;h\r\nD;65535;d;h\r\nE;0x10;e;h\r\nF;1.5;f;h\r\nEND"
            << QStringList{u"A|-1|a|h"_qs,    u"B|-1|b|h"_qs, u"C|-1|c|h"_qs,
                           u"D|65535|d|h"_qs, u"E|-1|e|h"_qs, u"F|-1|f|h"_qs};
        // Only the first three semicolons separate fields. Everything after them, semicolons
        // included, stays in the hint.
        QTest::newRow("a hint keeps further separators")
            << header + "C2200;724;&Rename;Rename the file; or the tab;\r\nEND"
            << QStringList{u"C2200|724|&Rename|Rename the file; or the tab;"_qs};
        // The bytes are read as Windows-1252, not Latin-1: 0x85 and 0x96 become U+2026 and U+2013,
        // which Latin-1 would map to control characters.
        QTest::newRow("Windows-1252 text")
            << header + "M8800;750;&About tessel\xB2\x85;Caf\xE9 \x96 cr\xE8me\r\nEND"
            << QStringList{QStringLiteral("M8800|750|&About tessel\u00B2\u2026|Caf\u00E9 \u2013 cr\u00E8me")};
        // A tab-only line is empty once tabs are removed. A line whose component is empty is
        // dropped even though it has other fields.
        QTest::newRow("empty lines and lines without a component are left out")
            << header + "\r\n\t\r\n;5;caption;hint\r\nM2000;-1;&Edit;Edit\r\nEND"
            << QStringList{u"M2000|-1|&Edit|Edit"_qs};
        // LF line ends work as well. A header with fewer columns is still just skipped, and a line
        // break after END does no harm.
        QTest::newRow("LF line ends and a line break after END")
            << QByteArray("Component;Image\nM3000;-1;&View;View\nEND\n")
            << QStringList{u"M3000|-1|&View|View"_qs};
        // With no END, the final line is still dropped, so M5000 is lost.
        QTest::newRow("the last line is skipped even when it is a record")
            << header + "M4000;-1;&Selection;Files\r\nM5000;-1;&Connect;Online"
            << QStringList{u"M4000|-1|&Selection|Files"_qs};
        // Header and END alone, a lone line and no bytes at all each give an empty list rather
        // than an error.
        QTest::newRow("header and END only") << header + "END" << QStringList{};
        QTest::newRow("a single line") << QByteArray("M1000;-1;&File;Files") << QStringList{};
        QTest::newRow("empty") << QByteArray() << QStringList{};
    }
    void parse() {
        QFETCH(QByteArray, table);
        QFETCH(QStringList, expected);
        QCOMPARE(flatten(parseUiTextTable(table)), expected);
    }

    // expected is the combined hint, toolTip and statusTip are its two halves from splitHint. Each
    // row therefore checks both directions.
    void actionHint_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("statusTip");
        // The caption loses its access-key marker before it goes in front of the bar.
        QTest::newRow("access key removed")
            << u"Save &As…"_qs << u"Save under another name"_qs << u"Save As…|Save under another name"_qs
            << u"Save As…"_qs << u"Save under another name"_qs;
        QTest::newRow("a doubled & is one &")
            << u"Team Builds && &Online"_qs << u"Plan"_qs << u"Team Builds & Online|Plan"_qs
            << u"Team Builds & Online"_qs << u"Plan"_qs;
        QTest::newRow("a & at the end is dropped")
            << u"Copy&"_qs << u"Copy it"_qs << u"Copy|Copy it"_qs << u"Copy"_qs << u"Copy it"_qs;
        QTest::newRow("empty hint") << u"&File"_qs << QString() << u"File|"_qs << u"File"_qs << QString();
        // splitHint cuts at the first bar only. "Help|Help|more" gives "Help" for the tooltip and
        // "Help|more" for the status bar.
        QTest::newRow("a bar in the hint stays in the long part")
            << u"&Help"_qs << u"Help|more"_qs << u"Help|Help|more"_qs << u"Help"_qs << u"Help|more"_qs;
    }
    void actionHint() {
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QFETCH(QString, expected);
        QFETCH(QString, toolTip);
        QFETCH(QString, statusTip);
        // The round trip shows that the short part of actionHint's result is the cleaned caption
        // and the long part is the hint unchanged.
        const QString combined = tessel::actionHint(caption, hint);
        QCOMPARE(combined, expected);
        const auto [shortPart, longPart] = splitHint(combined);
        QCOMPARE(shortPart, toolTip);
        QCOMPARE(longPart, statusTip);
    }

    void splitHintWithoutBar() {
        // The skill database menu's hints come from outside and may lack the bar.
        QCOMPARE(splitHint(u"Skill data"_qs), std::make_pair(u"Skill data"_qs, u"Skill data"_qs));
        // A leading bar gives an empty short part.
        QCOMPARE(splitHint(u"|long"_qs), std::make_pair(QString(), u"long"_qs));
        QCOMPARE(splitHint(QString()), std::make_pair(QString(), QString()));
    }

    // Checks the table in design.dll against the main window's components in both directions, then
    // the pictures it names and the access keys of every menu.
    void shippedTableCoversTheMainWindow() {
        ShippedDesign design;
        QVERIFY2(design.loaded, "design.dll is not built");
        const std::optional<QByteArray> bytes =
            design.libraries.resource(DesignLibrary, QStringLiteral("CSV"), 1);
        QVERIFY2(bytes, "design.dll has no CSV 1");
        // Pins END as the very last line, with nothing after it.
        QVERIFY2(bytes->endsWith("\r\nEND"), "the table must end in a line END without a line break");
        const std::vector<UiTextEntry> entries = parseUiTextTable(*bytes);

        const std::map<QString, std::optional<Command>> components = mainWindowComponents();
        std::map<QString, int> seen;
        std::map<Command, const UiTextEntry*> byCommand;
        for (const UiTextEntry& entry : entries) {
            const QString what = entry.component;
            // Each row must name a component that mainWindowComponents collects.
            QVERIFY2(components.count(what), qPrintable(what + u" is no component of the main window"_qs));
            // seen counts rows per component, so a second row for one component fails here.
            QVERIFY2(++seen[what] == 1, qPrintable(what + u" is listed twice"_qs));
            QVERIFY2(!entry.caption.isEmpty(), qPrintable(what + u" has no caption"_qs));
            QVERIFY2(!entry.hint.isEmpty(), qPrintable(what + u" has no hint"_qs));
            // Caption and hint are joined with a bar by actionHint and split at it again. A bar of
            // their own would move text between tooltip and status bar.
            QVERIFY2(!entry.caption.contains(u'|') && !entry.hint.contains(u'|'),
                     qPrintable(what + u": a \"|\" would split the hint"_qs));
            // -1 means no picture. Any other number must be a 16 by 16 PNG in design.dll.
            if (entry.image != -1) {
                const std::optional<QImage> picture =
                    loadPictureResource(design.libraries, DesignLibrary, entry.image);
                QVERIFY2(picture, qPrintable(what + u": no PNG %1 in design.dll"_qs.arg(entry.image)));
                QCOMPARE(picture->size(), QSize(16, 16));
            }
            // Rows of one command set the same action: they must agree, or the
            // last one would win everywhere.
            const std::optional<Command> command = components.at(what);
            // Submenus and the extra keys added by hand run no command, so there is nothing to
            // agree with.
            if (!command)
                continue;
            // The first row of a command is kept. Each later row of that command is compared
            // against it, and its component is named in the message.
            const auto [first, inserted] = byCommand.emplace(*command, &entry);
            if (!inserted) {
                QVERIFY2(first->second->caption == entry.caption && first->second->hint == entry.hint,
                         qPrintable(what + u" and "_qs + first->second->component + u" differ for "_qs +
                                    commandName(*command)));
            }
        }
        // The other direction: every collected component needs a row.
        for (const auto& [key, command] : components)
            QVERIFY2(seen.count(key), qPrintable(key + u" is missing from the table"_qs));

        // Within one menu no two items share an access key.
        std::map<QString, QString> captions;
        // Captions by component, for the access-key check. Every key has a row by now, given the
        // check above.
        for (const UiTextEntry& entry : entries)
            captions[entry.component] = entry.caption;
        // A work list of item lists, each checked on its own: keys need only be unique within one
        // menu. Submenus are appended while it is walked, and the loop indexes by i rather than
        // iterating, so the appended lists are visited too.
        std::vector<std::pair<QString, const std::vector<MenuEntry>*>> menus = {
            {u"menu bar"_qs, &mainMenus()}};
        for (const MenuEntry& popup : popupMenus())
            menus.emplace_back(popup.key, &popup.items);
        for (const ToolDropDown* dropDown :
             {&newDropDown(), &copyDropDown(), &pasteDropDown(), &deleteDropDown()})
            menus.emplace_back(dropDown->key, &dropDown->items);
        for (size_t i = 0; i < menus.size(); ++i) {
            std::set<QChar> keys;
            for (const MenuEntry& item : *menus[i].second) {
                if (item.isSeparator())
                    continue;
                if (!item.items.empty())
                    menus.emplace_back(item.key, &item.items);
                // operator[] yields an empty caption for an unknown key. An empty caption has no
                // access key and passes.
                const QChar key = accessKey(captions[item.key]);
                // insert() reports false for a key this menu already holds.
                QVERIFY2(key.isNull() || keys.insert(key).second,
                         qPrintable(menus[i].first + u": access key of "_qs + item.key + u" used twice"_qs));
            }
        }
    }

    // Inclusive resource-number ranges and the side length every picture in the range must have.
    void shippedWindowPictures_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("size");
        QTest::newRow("small profession images") << 100 << 111 << 16;
        QTest::newRow("large profession images") << 300 << 311 << 32;
        QTest::newRow("skill list markers") << 400 << 417 << 16;
        QTest::newRow("small team file images") << 601 << 603 << 16;
        QTest::newRow("large team file images") << 611 << 613 << 32;
        QTest::newRow("tab images") << 801 << 805 << 16;
    }
    void shippedWindowPictures() {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, size);
        ShippedDesign design;
        QVERIFY2(design.loaded, "design.dll is not built");
        // Both ends count: 100 to 111 is twelve pictures.
        for (int id = first; id <= last; ++id) {
            const std::optional<QImage> picture = loadPictureResource(design.libraries, DesignLibrary, id);
            QVERIFY2(picture, qPrintable(u"no PNG %1"_qs.arg(id)));
            QCOMPARE(picture->size(), QSize(size, size));
            QVERIFY(picture->hasAlphaChannel());
            // Transparent corners and a solid centre: a picture lies on any
            // background and is not empty.
            QVERIFY2(qAlpha(picture->pixel(0, 0)) == 0, qPrintable(u"PNG %1: corner"_qs.arg(id)));
            // The centre is at size / 2, so (8, 8) for 16 and (16, 16) for 32. It must be at least
            // 192 opaque.
            QVERIFY2(qAlpha(picture->pixel(size / 2, size / 2)) >= 192,
                     qPrintable(u"PNG %1: centre"_qs.arg(id)));
        }
    }

    void shippedHelpPages() {
        ShippedDesign design;
        QVERIFY2(design.loaded, "design.dll is not built");
        // Help pages are the HTML resources 1 to 4, and each must exist.
        for (int page = 1; page <= 4; ++page) {
            const std::optional<QByteArray> html =
                design.libraries.resource(DesignLibrary, QStringLiteral("HTML"), page);
            QVERIFY2(html, qPrintable(u"no help page %1"_qs.arg(page)));
            // Each page needs at least one h2 heading. The byte check below rejects a zero byte as
            // well.
            QVERIFY(html->contains("<h2>"));
            // Plain ASCII (other characters as entities): the page reads the same
            // whatever encoding the help window assumes.
            QVERIFY2(std::all_of(html->begin(), html->end(), [](char c) { return c > 0; }),
                     qPrintable(u"help page %1 is not plain ASCII"_qs.arg(page)));
        }
    }
};

// QTEST_MAIN builds the application object before the tests run, and QImage decoding needs it.
QTEST_MAIN(UiTextTableTest)
#include "ui_text_table_test.moc"
