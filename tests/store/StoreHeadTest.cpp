// The store reads each request head itself before the HTTP library does: a Range in a unit other
// than bytes is ignored wherever and however it is written in the head, a bytes range in any
// letter case is answered, and a head too long for any real client is dropped.
#include "RawClient.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr qint64 Size = 1000;

struct HeadCase {
    const char *name;
    const char *rangeLine; // the Range field line, without its line end
    int filler;            // header lines of 100 bytes before it
    const char *status;
    qint64 first;
    qint64 length;
};

void PrintTo(const HeadCase &c, std::ostream *os)
{
    *os << c.name;
}

std::string request(const HeadCase &c)
{
    std::string head = "GET /packages/app.rar HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (int i = 0; i < c.filler; ++i)
        head += "X-Filler-" + std::to_string(1000 + i) + ": " + std::string(84, 'v') + "\r\n";
    return head + c.rangeLine + "\r\n\r\n";
}

class StoreHeadTest : public ::testing::TestWithParam<HeadCase> {
protected:
    StoreFixture store;
};

TEST_P(StoreHeadTest, AnswersWhatTheHeadAsks)
{
    const HeadCase &c = GetParam();
    store.AddPackage(QStringLiteral("app.rar"), Size);
    const std::string got = RawClient::Ask(store.Server().Port(), request(c));
    const size_t headEnd = got.find("\r\n\r\n");
    ASSERT_NE(headEnd, std::string::npos) << got.substr(0, 200);
    EXPECT_EQ(got.substr(0, got.find("\r\n")), c.status);
    const QByteArray body = QByteArray::fromStdString(got.substr(headEnd + 4));
    EXPECT_EQ(body, StoreFixture::PackageBytes(c.first, c.length));
}

INSTANTIATE_TEST_SUITE_P(
    Heads, StoreHeadTest,
    ::testing::Values(HeadCase{"OtherUnit", "Range: items=0-5", 0, "HTTP/1.1 200 OK", 0, Size},
                      HeadCase{"FieldNameInSmallLetters", "range: items=0-5", 0, "HTTP/1.1 200 OK", 0, Size},
                      HeadCase{"EmptyValue", "Range:", 0, "HTTP/1.1 200 OK", 0, Size},
                      HeadCase{"OtherUnitAfterALongHead", "Range: items=0-5", 200, "HTTP/1.1 200 OK", 0, Size},
                      HeadCase{"UnitInCapitalsAfterALongHead", "Range: Bytes=0-5", 200,
                               "HTTP/1.1 206 Partial Content", 0, 6},
                      HeadCase{"TabsAroundTheValue", "Range:\tBYTES=10-15\t", 0, "HTTP/1.1 206 Partial Content", 10,
                               6},
                      HeadCase{"NoSpaceAfterTheColon", "Range:bytes=-4", 0, "HTTP/1.1 206 Partial Content", 996,
                               4}),
    [](const ::testing::TestParamInfo<HeadCase> &info) { return std::string(info.param.name); });

TEST(StoreHeadLimit, AHeadFarLongerThanAnyClientSendsIsDroppedUnanswered)
{
    StoreFixture store;
    store.AddPackage(QStringLiteral("app.rar"), Size);
    const HeadCase huge{"Huge", "Range: bytes=0-5", 700, "", 0, 0};
    EXPECT_EQ(RawClient::Ask(store.Server().Port(), request(huge)), "");
}

} // namespace
