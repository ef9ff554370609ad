// Addresses from data files, links and skills: only http and https reach the
// web browser, properly encoded.
#include "engine/skills/skill_databases.h"
#include "engine/skills/skill_tables.h"
#include "ui/shell/skill_links.h"
#include "ui/shell/web_address.h"

#include <QTest>

using namespace tessel;

class WebAddressTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void onlyWebAddressesPass_data() {
        QTest::addColumn<QString>("text");
        // Blanks become %20, quotes %22, and letters beyond ASCII are encoded as UTF-8 bytes.
        QTest::addColumn<QString>("expected"); // empty: refused
        QTest::newRow("https") << QStringLiteral("https://wiki.guildwars.com/wiki/Zaishen_Mission")
                               << QStringLiteral("https://wiki.guildwars.com/wiki/Zaishen_Mission");
        QTest::newRow("blanks and quotes are encoded")
            << QStringLiteral("http://example.org/wiki/\"Fire\" Storm")
            << QStringLiteral("http://example.org/wiki/%22Fire%22%20Storm");
        QTest::newRow("letters beyond ASCII") << QStringLiteral("https://wiki.example.org/wiki/H\u00e4rte")
                                              << QStringLiteral("https://wiki.example.org/wiki/H%C3%A4rte");
        // Other schemes, a bare program path, an http address with no host and empty text are all
        // refused.
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << QString();
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << QString();
        QTest::newRow("a program") << QStringLiteral("/usr/bin/xterm") << QString();
        QTest::newRow("no host") << QStringLiteral("http:///path") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void onlyWebAddressesPass() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QUrl url = webAddress(text);
        // An invalid result is compared as an empty string. FullyEncoded shows the percent
        // encoding the rows expect.
        QCOMPARE(url.isValid() ? url.toString(QUrl::FullyEncoded) : QString(), expected);
    }

    // The display name carries quotes while wikiName does not. Only wikiShow is set in the
    // settings, so the edit link comes out empty.
    void skillLinksName() {
        SkillRecord skill;
        skill.id = 1018;
        skill.name = QStringLiteral("\"Finale of Restoration\"");
        skill.wikiName = QStringLiteral("Finale of Restoration");
        SkillDatabaseSettings database;
        database.wikiShow = QStringLiteral("https://wiki.example.org/wiki/%wikistr%");
        // The %wikistr% placeholder takes the display name: blanks become underscores and the
        // quotes are encoded.
        QCOMPARE(skillLinkAddress(SkillLink::WikiPage, skill, database),
                 QStringLiteral("https://wiki.example.org/wiki/%22Finale_of_Restoration%22"));
        QCOMPARE(skillLinkAddress(SkillLink::WikiEdit, skill, database), QString());
        // The link to the fixed wiki host uses wikiName, so it has no quotes.
        QCOMPARE(skillLinkAddress(SkillLink::GuildWarsWiki, skill, database),
                 QStringLiteral("https://wiki.guildwars.com/wiki/Finale_of_Restoration"));
        // The lookup link ends in the skill's number.
        QVERIFY(
            skillLinkAddress(SkillLink::SkillLookup, skill, database).endsWith(QStringLiteral("Skill_1018")));
        // Every link that produces an address must pass webAddress. WikiEdit, empty here, is left
        // out.
        for (const SkillLink link : {SkillLink::WikiPage, SkillLink::GuildWarsWiki, SkillLink::SecondWiki,
                                     SkillLink::BuildSearch, SkillLink::SkillLookup})
            QVERIFY(webAddress(skillLinkAddress(link, skill, database)).isValid());
    }
};

// No widgets are built, so the test needs no GUI application.
QTEST_GUILESS_MAIN(WebAddressTest)
#include "web_address_test.moc"
