/*
 * Table-driven checks of parseServerInfo on a line-based document, accepting either LF or CR LF
 * line ends. Each case says whether parsing succeeds and, if so, whether the server is accepted
 * and which host, port and announcement result. A marker line, either first or as the seventh
 * line, decides acceptance. An escaped "\n" in the announcement becomes a real line break, and the
 * port must be a number from 1 to 65535 with a non-blank host. A failed parse always sets the
 * error text.
 */
#include "net/channel_client/server_info.h"

#include <gtest/gtest.h>

namespace tessel::channel {
namespace {

TEST(ServerInfo, AcceptedDocumentsAndTheirChecks) {
    struct Case {
        const char* name;
        QByteArray document;
        bool parses;
        bool accepted;
        const char* host;
        int port;
        const char* announcement;
    };
    const Case cases[] = {
        {"marker on line 0, CR LF",
         ".tesl!4\r\n!Hello\\nall\r\nNo.\r\nchan.example.org\r\n7474\r\nupd.example.org/list\r\n", true, true,
         "chan.example.org", 7474, "Hello\nall"},
        {"marker on line 6 only", "x\nno announcement\nNo.\n127.0.0.1\n1\n\n.tesl!4\n", true, true,
         "127.0.0.1", 1, ""},
        {"refused: only line 2 counts", ".tesl!3\n\nServer closed for maintenance\n", true, false, "", 0, ""},
        {"empty document", "", true, false, "", 0, ""},
        {"port 0", ".tesl!4\n\n\nhost\n0\n", false, false, "", 0, ""},
        {"port 65536", ".tesl!4\n\n\nhost\n65536\n", false, false, "", 0, ""},
        {"port not a number", ".tesl!4\n\n\nhost\n74a\n", false, false, "", 0, ""},
        {"no host", ".tesl!4\n\n\n  \n7474\n", false, false, "", 0, ""},
        {"document cut after the host", ".tesl!4\n\n\nhost", false, false, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const std::optional<ServerInfo> info = parseServerInfo(c.document, &error);
        ASSERT_EQ(info.has_value(), c.parses) << error.toStdString();
        // A failed parse must explain itself; its other fields are not checked.
        if (!info) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        EXPECT_EQ(info->accepted, c.accepted);
        EXPECT_EQ(info->host, QString::fromUtf8(c.host));
        EXPECT_EQ(info->port, c.port);
        EXPECT_EQ(info->announcement, QString::fromUtf8(c.announcement));
    }
    // The refusal is the third line as it stands.
    EXPECT_EQ(parseServerInfo(".tesl!3\n\nServer closed\n")->refusal, QStringLiteral("Server closed"));
}

} // namespace
} // namespace tessel::channel
