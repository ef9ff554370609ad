/*
 * Checks the title import end to end: how the character-database address is read from settings,
 * how the query URL carries a character name or an id, how a semicolon-separated reply is
 * validated and mapped to ranks, and how a real HTTP exchange with a local test server turns
 * status codes, timeouts, oversized bodies and bad data into errors. The address, URL and parsing
 * tests call the free functions directly. The fixture's import helper chains titleQueryUrl and
 * startTitleImport through a fresh HttpClient and waits for the single answer, so each service
 * case is one complete request and reply.
 */
#include "await_answer.h"
#include "http_test_server.h"
#include "net/title_import.h"
#include "settings/ini_file.h"
#include "settings/service_addresses.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

namespace tessel {
namespace {

using namespace std::chrono_literals;
using test::HttpTestServer;
using test::ReceivedRequest;
using test::TestResponse;

// A stored value is trimmed, loses its query and fragment, gets a trailing slash and has its
// scheme and host lower-cased. A missing or empty key falls back to the default, and anything that
// is not http or https with a host yields an empty URL.
TEST(WebServiceAddress, StoredOrDefaultAndAlwaysAFolder) {
    const struct {
        const char* stored;   // nullptr: no key
        const char* expected; // empty: invalid
    } cases[] = {
        {nullptr, "https://tessel-gw.github.io/mycharacters/"},
        {"", "https://tessel-gw.github.io/mycharacters/"},
        {"  http://127.0.0.1:8080/chars  ", "http://127.0.0.1:8080/chars/"},
        {"http://mirror.example/gw/?x=1#top", "http://mirror.example/gw/"},
        {"HTTPS://Mirror.Example", "https://mirror.example/"},
        {"ftp://mirror.example/", ""},
        {"file:///etc/", ""},
        {"mirror.example/gw", ""},
        {"http:///nohost", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        // A fresh IniFile per case, so a value written for one case cannot leak into the next.
        IniFile ini;
        if (c.stored)
            ini.writeString(ServicesSection, webServiceKey(WebService::CharacterDatabase),
                            QString::fromLatin1(c.stored));
        const QUrl url = webServiceAddress(ini, WebService::CharacterDatabase);
        EXPECT_EQ(url.toString().toStdString(), std::string(c.expected));
    }
    // A service with nothing stored returns its own default, checked here for a second service.
    EXPECT_EQ(webServiceAddress(IniFile(), WebService::SkillPictures).toString(),
              defaultWebServiceAddress(WebService::SkillPictures));
}

TEST(TitleImport, TheQueryCarriesTheNameAsOneValue) {
    const QUrl service(QStringLiteral("http://chars.example/gw/"));
    const struct {
        QString name;
        quint64 id;
        const char* query; // as sent
    } cases[] = {
        {QStringLiteral("Mhenlo Of Tyria"), 0, "v=titlequery&charname=Mhenlo%20Of%20Tyria"},
        {QStringLiteral("A&charid=1"), 0, "v=titlequery&charname=A%26charid%3D1"},
        {QStringLiteral("x+y#z%"), 0, "v=titlequery&charname=x%2By%23z%25"},
        {{}, 1234567, "v=titlequery&charid=1234567"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        // The service folder gets character_ajax.php appended. The name, or the id when the name
        // is empty, becomes the second of exactly two query items, with space, &, =, +, # and %
        // percent-encoded so that none of them can start a new item.
        const QUrl url = titleQueryUrl(service, {c.name, c.id});
        EXPECT_EQ(url.toString(QUrl::RemoveQuery),
                  QStringLiteral("http://chars.example/gw/character_ajax.php"));
        EXPECT_EQ(url.query(QUrl::FullyEncoded).toStdString(), std::string(c.query));
        const QUrlQuery items(url);
        EXPECT_EQ(items.queryItems().size(), 2);
        if (!c.name.isEmpty()) {
            // Decoding the raw encoded value must give back the name unchanged, so the encoding
            // round-trips.
            EXPECT_EQ(QUrl::fromPercentEncoding(
                          items.queryItemValue(QStringLiteral("charname"), QUrl::FullyEncoded).toLatin1()),
                      c.name);
        }
    }
    // Without a service address there is no usable URL.
    EXPECT_FALSE(titleQueryUrl(QUrl(), {QStringLiteral("A B"), 0}).isValid());
}

TEST(TitleImport, RepliesAreCheckedWholeBeforeAnyRankIsUsed) {
    // Fields: id, Lightbringer (max 8), Sunspear (10), Asura, Deldrimor, Ebon
    // Vanguard, Norn (10 each), Kurzick, Luxon (12 each).
    const struct {
        const char* body;
        bool ok;
        // The reply order differs from the array order. In "4711;1;2;3;4;5;6;7;8" Luxon is the
        // last field (8) but takes the first slot, Kurzick 7 the second, then Sunspear 2,
        // Lightbringer 1 and the four tracks of 10 in reply order, giving {8, 7, 2, 1, 3, 4, 5,
        // 6}.
        std::array<int, TitleTrackCount>
            ranks; // Luxon, Kurzick, Sunspear, Lightbringer, Asura, Deldrimor, Ebon Vanguard, Norn
    } cases[] = {
        {"4711;1;2;3;4;5;6;7;8", true, {8, 7, 2, 1, 3, 4, 5, 6}},
        {"4711;8;10;10;10;10;10;12;12\r\n", true, {12, 12, 10, 8, 10, 10, 10, 10}},
        {" 9 ; 0;0;0;0;0;0;0;0 ", true, {}},
        {"4711;1;2;3;4;5;6;7", false, {}},     // eight fields
        {"4711;1;2;3;4;5;6;7;8;9", false, {}}, // ten
        {"4711;1;2;3;4;5;6;7;8;", false, {}},  // a trailing separator is a tenth field
        {"", false, {}},
        {"<html>Not found</html>", false, {}},
        {"4711;9;2;3;4;5;6;7;8", false, {}},  // Lightbringer above 8
        {"4711;1;2;3;4;5;6;7;13", false, {}}, // Luxon above 12
        {"4711;-1;2;3;4;5;6;7;8", false, {}}, // negative
        {"4711;1;2;3;x;5;6;7;8", false, {}},  // no number
        {"4711;1;2;3;4.5;5;6;7;8", false, {}},
        {"4711;1;2;3;;5;6;7;8", false, {}}, // empty
        {"4711;1;2;3;99999999999999999999;5;6;7;8", false, {}},
        {"abc;1;2;3;4;5;6;7;8", false, {}}, // the id is no number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // Whitespace around fields and a trailing line break are tolerated. A wrong field count,
        // an out-of-range rank or a non-number rejects the whole reply with the one
        // InvalidTitleDataText message.
        const Result<ImportedTitles> titles = parseTitleReply(QByteArray(c.body));
        // The error text is printed so that an unexpected refusal shows its reason.
        ASSERT_EQ(titles.ok(), c.ok) << titles.error().toStdString();
        if (!c.ok) {
            EXPECT_EQ(titles.error(), InvalidTitleDataText);
            continue;
        }
        // An all-zero reply compares equal to a value-initialised array, whose slots are all 0.
        EXPECT_EQ(titles->ranks, c.ranks);
    }
    // The id stays text, exactly as sent.
    EXPECT_EQ(parseTitleReply("4711;1;2;3;4;5;6;7;8")->characterId, QStringLiteral("4711"));
}

class TitleImportServiceTest : public testing::Test {
protected:
    // Runs the import through a client and waits for its answer.
    Result<ImportedTitles> import(const TitleQuery& query, const HttpLimits& limits = titleQueryLimits()) {
        // The client is local, so awaitAnswer has to deliver the answer before the client goes out
        // of scope.
        HttpClient client;
        return test::awaitAnswer<ImportedTitles>([&](auto done) {
            startTitleImport(client, titleQueryUrl(service(), query), std::move(done), limits);
        });
    }
    // Every request URL is built under /chars/ on the test server, which is why the routed target
    // starts with that path.
    QUrl service() const { return server_.url(QStringLiteral("/chars/")); }

    HttpTestServer server_;
};

TEST_F(TitleImportServiceTest, AnswersOfTheService) {
    const QByteArray target = "/chars/character_ajax.php?v=titlequery&charname=Some%20One";
    // Its 120 s delay far exceeds the 500 ms total timeout of the quick limits, so the client
    // gives up first and reports a timeout.
    TestResponse slow{200, {}, "1;1;1;1;1;1;1;1;1"};
    slow.delay = 120s;
    HttpLimits quick = titleQueryLimits();
    quick.totalTimeout = 500ms;
    const struct {
        const char* name;
        TestResponse response;
        HttpLimits limits;
        QString error; // a part of it; empty: success
    } cases[] = {
        {"good", {200, {}, "123;1;2;3;4;5;6;7;8\n"}, titleQueryLimits(), {}},
        {"server error", {500, {}, "123;1;2;3;4;5;6;7;8"}, titleQueryLimits(), QStringLiteral("HTTP 500")},
        {"not found", {404, {}, {}}, titleQueryLimits(), QStringLiteral("HTTP 404")},
        {"too slow", slow, quick, QStringLiteral("timed out")},
        {"too large",
         {200, {}, QByteArray(64 * 1024, '1')},
         titleQueryLimits(),
         QStringLiteral("larger than")},
        {"wrong field count", {200, {}, "123;1;2;3"}, titleQueryLimits(), InvalidTitleDataText},
        {"rank out of range", {200, {}, "123;1;2;3;4;5;6;7;80"}, titleQueryLimits(), InvalidTitleDataText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The route on the same target is replaced for each case, so every case sees only its own
        // response.
        server_.route(target, c.response);
        const Result<ImportedTitles> titles = import({QStringLiteral("Some One"), 0}, c.limits);
        // A 500 reply fails even though its body would parse, so the status is checked before the
        // data.
        EXPECT_EQ(titles.ok(), c.error.isEmpty()) << titles.error().toStdString();
        // An empty expected error is contained in any string, so this check also passes on
        // success.
        EXPECT_TRUE(titles.error().contains(c.error)) << titles.error().toStdString();
        if (titles.ok()) {
            EXPECT_EQ(titles->characterId, QStringLiteral("123"));
            // Luxon is the reply's last field, 8 in the good body.
            EXPECT_EQ(titles->ranks[static_cast<std::size_t>(TitleTrack::Luxon)], 8);
        }
    }
}

TEST_F(TitleImportServiceTest, ANameCannotChangeTheRequest) {
    // The fallback answers every target, so the checks rest on what the server recorded, not on
    // routing.
    server_.fallback([](const ReceivedRequest&) { return TestResponse{200, {}, "5;0;0;0;0;0;0;0;0"}; });
    ASSERT_TRUE(import({QStringLiteral("Evil&charid=1&v=x"), 0}).ok());
    ASSERT_TRUE(import({{}, 42}).ok());
    const QList<ReceivedRequest> requests = server_.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].method, "GET");
    // The injected & and = arrive encoded, so the whole text stays inside one charname value and
    // no extra v or charid item appears.
    EXPECT_EQ(requests[0].target,
              "/chars/character_ajax.php?v=titlequery&charname=Evil%26charid%3D1%26v%3Dx");
    const QUrlQuery items(QUrl::fromEncoded(requests[0].target).query(QUrl::FullyEncoded));
    EXPECT_EQ(items.queryItems().size(), 2);
    EXPECT_EQ(items.queryItemValue(QStringLiteral("v")), QStringLiteral("titlequery"));
    EXPECT_FALSE(items.hasQueryItem(QStringLiteral("charid")));
    // With an empty name the id is sent in place of a charname item.
    EXPECT_EQ(requests[1].target, "/chars/character_ajax.php?v=titlequery&charid=42");
}

} // namespace
} // namespace tessel
