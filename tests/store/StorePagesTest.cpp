// The detail and order pages, and the record of page requests.
#include "store/StorePages.h"
#include "support/StoreFixture.h"

#include "platform/http/HttpRequest.h"
#include <gtest/gtest.h>

namespace {

QString getPage(const QString &url, int *status = nullptr)
{
    HttpRequest req;
    req.setTimeouts(5000, 5000, 5000, 5000);
    req.open(QStringLiteral("GET"), url, false);
    req.send();
    if (status)
        *status = req.status();
    return QString::fromUtf8(req.responseBody());
}

} // namespace

TEST(StorePages, DetailPageEchoesEveryQueryValueAndOffersBothTargets)
{
    StoreFixture store;
    store.AddPackage(QStringLiteral("1001.rar"), 321);
    const QString query = QStringLiteral("app=1001&Sales=1260&State=2&OperateURL=OperateApp&LoginURL=LoginIn&Version=1.2"
                                         "&UpdateDate=2024-05-12&appCode=HX_Attend&appVersion=1.0");
    int status = 0;
    const QString html = getPage(store.BaseUrl() + "/detail?" + query, &status);
    EXPECT_EQ(status, 200);
    for (const char *shown : {"<td id=\"app\">1001</td>", "1001.rar，321 字节", "<th>Sales</th><td>1260</td>",
                              "<th>State</th><td>2</td>", "<th>Version</th><td>1.2</td>",
                              "<th>UpdateDate</th><td>2024-05-12</td>", "<th>appCode</th><td>HX_Attend</td>",
                              "<th>appVersion</th><td>1.0</td>", "href=\"OperateApp\"", "href=\"LoginIn\""}) {
        SCOPED_TRACE(shown);
        EXPECT_TRUE(html.contains(QString::fromUtf8(shown)));
    }
    const QList<StoreServer::Call> pages = store.Server().PageRequests();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].path, "/detail");
    EXPECT_EQ(pages[0].query, query);
    EXPECT_TRUE(store.Server().Calls().isEmpty()) << "a page is no API call";
}

TEST(StorePages, OrderPageAndUnknownPaths)
{
    StoreFixture store;
    int status = 0;
    const QString html = getPage(store.BaseUrl() + "/order?app=1003&x=%3Cscript%3E", &status);
    EXPECT_EQ(status, 200);
    EXPECT_TRUE(html.contains("href=\"OperateApp\""));
    EXPECT_TRUE(html.contains("href=\"LoginIn\""));
    EXPECT_TRUE(html.contains(QString::fromUtf8("<td id=\"package\">无</td>")));
    EXPECT_TRUE(html.contains("&lt;script&gt;"));
    EXPECT_FALSE(html.contains("<script>"));

    getPage(store.BaseUrl() + "/OperateApp?y=1", &status);
    EXPECT_EQ(status, 404);
    const QList<StoreServer::Call> pages = store.Server().PageRequests();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[1].path, "/OperateApp");
    EXPECT_EQ(pages[1].query, "y=1");
}

TEST(StorePages, PackageFactsStayInTheirFolder)
{
    StoreFixture store;
    store.AddPackage(QStringLiteral("A.rar"), 5);
    for (const char *id : {"../A", "sub/A", "..", ".A", ""}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(StorePages::FactsOf(QString::fromLatin1(id), store.Dir()).hasPackage);
    }
    EXPECT_TRUE(StorePages::FactsOf(QStringLiteral("A"), store.Dir()).hasPackage);
}

TEST(StorePages, PackageLineShowsAnIdWithAPercentSignAsItIs)
{
    StoreFixture store;
    for (const char *id : {"v%1", "v%2", "%1%2"}) {
        SCOPED_TRACE(id);
        store.AddPackage(QString::fromLatin1(id) + ".rar", 321);
        const QString html = StorePages::DetailPage(StorePages::FactsOf(QString::fromLatin1(id), store.Dir()), {});
        EXPECT_TRUE(html.contains(QStringLiteral("<td id=\"package\">%1.rar，321 字节</td>").arg(QString::fromLatin1(id))))
            << html.toStdString();
    }
}
