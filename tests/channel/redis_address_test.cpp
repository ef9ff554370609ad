/*
 * Checks RedisAddress::parse on redis URLs. Good ones yield host, port, password and database: the
 * port defaults to 6379 and the database to 0, the password is percent-decoded, and brackets
 * around an IPv6 host are dropped. Bad ones return nothing and always leave a non-empty error
 * text.
 */
#include "redis_channel_store.h"

#include <gtest/gtest.h>

using namespace tessel::channeld;

TEST(RedisAddressTest, AddressesAreReadWithTheirPartsAndBadOnesRefused) {
    // Expected parts per URL; an empty password means none was given.
    const struct {
        const char* url;
        const char* host;
        int port;
        const char* password;
        int database;
    } good[] = {
        {"redis://127.0.0.1", "127.0.0.1", 6379, "", 0},
        {"redis://cache.example.org:6380", "cache.example.org", 6380, "", 0},
        {"redis://:s%40cret@10.1.2.3:7000/2", "10.1.2.3", 7000, "s@cret", 2},
        {"redis://[::1]:6379/", "::1", 6379, "", 0},
    };
    for (const auto& c : good) {
        QString error;
        const auto address = RedisAddress::parse(QString::fromLatin1(c.url), &error);
        // The error text is printed only to explain a failure; on success it is not checked.
        ASSERT_TRUE(address) << c.url << ": " << error.toStdString();
        EXPECT_EQ(address->host, QString::fromLatin1(c.host)) << c.url;
        EXPECT_EQ(address->port, c.port) << c.url;
        EXPECT_EQ(address->password, QByteArray(c.password)) << c.url;
        EXPECT_EQ(address->database, c.database) << c.url;
    }
    // Refused: an empty string, no scheme, a wrong scheme, no host, port 0 or above 65535, a
    // non-numeric or negative database, and a query string.
    for (const char* bad : {"", "127.0.0.1:6379", "http://127.0.0.1", "redis://", "redis://host:0",
                            "redis://host:99999", "redis://host/x", "redis://host/-1", "redis://host?db=1"}) {
        QString error;
        EXPECT_FALSE(RedisAddress::parse(QString::fromLatin1(bad), &error)) << bad;
        EXPECT_FALSE(error.isEmpty()) << bad;
    }
}
