// The search panel of the catalogue control and its search tab.
#include "CatalogueFixture.h"
#include "catalogue/AppInfo.h"
#include "catalogue/AppList.h"
#include "catalogue/OutlineShape.h"
#include "shared/modGlobal.h"
#include "widgets/NaviBar.h"
#include "widgets/Pagination.h"
#include "widgets/PictureBox.h"
#include <QLineEdit>
#include <QTest>

namespace {

using AppListSearch = CatalogueFixture;

// Follows a keyword from the box to the tiles: Enter or a click on the button trims and keeps the
// text, adds or reuses the tab keysearchresult, and loads its matches from page 1. The placeholder
// is ordinary text in the box, so the control itself has to tell it from a keyword. The last two
// tests leave the results aside at first and check the look of the box by focus and the mouse
// capture of the button.
const QString Placeholder = QStringLiteral("请输入搜索关键字");

// Selecting everything first makes the new text replace what the box holds, the placeholder
// included, even if no focus event arrives because the control is not in an active window.
void typeAndEnter(AppList &list, const QString &text)
{
    QLineEdit *box = list.txtKeyWord();
    box->setFocus();
    box->selectAll();
    // Typed as an input method would commit it: the key helpers know ASCII only.
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        box->insert(text);
    QTest::keyClick(box, Qt::Key_Return);
}

QColor textColour(const QLineEdit *box) { return box->palette().color(QPalette::Text); }

} // namespace

// Without a keyword kept from before there is nothing to search, so neither the tabs nor the
// selection may change.
TEST_P(AppListSearch, EnterOnThePlaceholderBeforeAnySearchDoesNothing)
{
    auto list = NewControl();
    const QStringList tabs = TabNames(*list);
    const QString selected = Selected(*list);
    QTest::keyClick(list->txtKeyWord(), Qt::Key_Return);
    EXPECT_EQ(list->txtKeyWord()->text(), Placeholder);
    EXPECT_EQ(TabNames(*list), tabs);
    EXPECT_EQ(Selected(*list), selected);
    EXPECT_TRUE(list->KeyWord().isEmpty());
}

TEST_P(AppListSearch, FirstSearchAddsTheTabLastAndShowsTheMatches)
{
    auto list = NewControl();
    const int before = list->tabBar()->AllData().Count();
    typeAndEnter(*list, QStringLiteral("  助手  "));
    EXPECT_EQ(list->KeyWord(), QStringLiteral("助手")) << "without the blanks around it";
    ASSERT_EQ(list->tabBar()->AllData().Count(), before + 1);
    // Items are counted from 1, so the new last tab has the old count plus one.
    const auto tab = list->tabBar()->AllData().Item(qint16(before + 1));
    EXPECT_EQ(tab->Name(), QStringLiteral("keysearchresult"));
    EXPECT_EQ(tab->Caption(), QStringLiteral("搜索结果"));
    EXPECT_EQ(tab->Tag(), QStringLiteral("searchresult"));
    EXPECT_EQ(Selected(*list), QStringLiteral("keysearchresult"));
    QStringList got = ShownIds(*list);
    // Sorted because the test is about which apps match, not about their order.
    got.sort();
    EXPECT_EQ(got, (QStringList{QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("1012")}));
}

// Six apps match the first keyword, which makes two pages of five and one. Going to page 2 before
// searching again is what makes the return to page 1 visible.
TEST_P(AppListSearch, SecondSearchOnTheSelectedTabReloadsAtPageOne)
{
    for (int i = 0; i < 6; ++i)
        AddApp(QString::number(6001 + i), 1, QStringLiteral("记账工具%1").arg(i), 200 + i);
    auto list = NewControl();
    typeAndEnter(*list, QStringLiteral("记账"));
    ASSERT_EQ(list->Pagination()->PageCount(), 2);
    list->Pagination()->RefreshUI(2);
    typeAndEnter(*list, QStringLiteral("发票"));
    EXPECT_EQ(Selected(*list), QStringLiteral("keysearchresult"));
    EXPECT_EQ(ShownIds(*list), QStringList{QStringLiteral("1002")});
    // Find gives the tab's place counted from 1; equal to the count, it says the search tab is
    // still the last.
    EXPECT_EQ(list->tabBar()->AllData().Find(QStringLiteral("keysearchresult")), list->tabBar()->AllData().Count())
        << "one search tab";

    // An empty box searches the last keyword again, from page 1.
    typeAndEnter(*list, QStringLiteral("记账"));
    list->Pagination()->RefreshUI(2);
    typeAndEnter(*list, QString());
    EXPECT_EQ(list->KeyWord(), QStringLiteral("记账"));
    EXPECT_EQ(list->Pagination()->SelPage(), 1);
    EXPECT_EQ(ShownIds(*list).size(), 5);
}

// Nothing is typed the second time. The control keeps the keyword apart from the tab, so going
// back to the tab repeats the search for it.
TEST_P(AppListSearch, SearchTabClickedAgainLaterSearchesTheKeptKeyword)
{
    auto list = NewControl();
    typeAndEnter(*list, QStringLiteral("云备份"));
    ClickTab(*list, TabNames(*list).value(0));
    EXPECT_NE(Selected(*list), QStringLiteral("keysearchresult"));
    ClickTab(*list, QStringLiteral("keysearchresult"));
    EXPECT_EQ(ShownIds(*list), QStringList{QStringLiteral("1010")});
}

// Quotes in a keyword are matched as characters. The third keyword would be true for all rows as
// part of a statement, but as a value it matches none.
TEST_P(AppListSearch, KeywordIsAValueNeverStatementText)
{
    struct Case {
        const char *name;
        QString keyword;
        QStringList expected;
    };
    AddApp(QStringLiteral("7001"), 1, QStringLiteral("O'Brien 工具"), 300);
    AddApp(QStringLiteral("7002"), 1, QStringLiteral("100%满意"), 301);
    AddApp(QStringLiteral("7003"), 1, QStringLiteral("100 分"), 302);
    // "%" stands for any run of characters and "_" for exactly one. After "100", app 7002 has a
    // percent sign and 7003 has a blank, so both patterns find both apps.
    const Case cases[] = {
        {"Quote", QStringLiteral("O'Brien"), {QStringLiteral("7001")}},
        {"QuoteAlone", QStringLiteral("'"), {QStringLiteral("7001")}},
        {"StatementText", QStringLiteral("x' or '1'='1"), {}},
        // "%" and "_" keep their pattern meaning.
        {"Percent", QStringLiteral("100%"), {QStringLiteral("7002"), QStringLiteral("7003")}},
        {"Underscore", QStringLiteral("100_"), {QStringLiteral("7002"), QStringLiteral("7003")}},
    };
    auto list = NewControl();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        typeAndEnter(*list, c.keyword);
        QStringList got = ShownIds(*list);
        got.sort();
        EXPECT_EQ(got, c.expected);
        // State 2 is the text for no matches. The cases share one control, so the Percent case
        // also shows that the list comes back after an empty result.
        EXPECT_EQ(list->ListState(), c.expected.isEmpty() ? 2 : 1);
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_P(AppListSearch, TestAppsStayOutOfBothHalvesOfTheMatch)
{
    // Matched by its description only: the test-app filter applies to that half too.
    AddApp(QStringLiteral("7101"), 1, QStringLiteral("内部"), 310,
           {{QStringLiteral("FDescription"), QStringLiteral("独特描述")}, {QStringLiteral("FIsTest"), 1}});
    // The counterpart without the test mark: it shows that the description is searched at all, so
    // the absence of 7101 means something.
    AddApp(QStringLiteral("7102"), 1, QStringLiteral("公开"), 311,
           {{QStringLiteral("FDescription"), QStringLiteral("独特描述")}});
    auto list = NewControl();
    typeAndEnter(*list, QStringLiteral("独特"));
    EXPECT_EQ(ShownIds(*list), QStringList{QStringLiteral("7102")});
}

// The box has three looks: grey italic with the placeholder, dark upright while it has the focus,
// and grey upright when it is left with a keyword in it. The outline's colour follows the focus
// alone.
TEST_P(AppListSearch, KeywordBoxLooksByFocus)
{
    // Focus events reach a widget in the active window only, so the window is activated before the
    // control is put into it.
    frameWindow->activateWindow();
    auto list = NewControl(false);
    list->setParent(frameWindow.get());
    list->show();
    QLineEdit *box = list->txtKeyWord();
    OutlineShape *frame = list->shpSearch();
    EXPECT_EQ(textColour(box), QColor(203, 206, 212));
    EXPECT_TRUE(box->font().italic());
    EXPECT_EQ(frame->BorderColor(), QColor(194, 199, 206));

    box->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(box->hasFocus());
    EXPECT_TRUE(box->text().isEmpty()) << "the placeholder goes";
    EXPECT_EQ(textColour(box), QColor(51, 51, 51));
    EXPECT_FALSE(box->font().italic());
    EXPECT_EQ(frame->BorderColor(), QColor(85, 180, 214));

    box->insert(QStringLiteral("税务"));
    list->tabBar()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(box->text(), QStringLiteral("税务")) << "a typed keyword stays";
    EXPECT_FALSE(box->font().italic()) << "upright";
    EXPECT_EQ(textColour(box), QColor(203, 206, 212));
    EXPECT_EQ(frame->BorderColor(), QColor(194, 199, 206));

    // Left empty, the box takes its placeholder and the italic back; this is the way out that
    // differs from leaving it with a keyword.
    box->setFocus();
    box->clear();
    list->tabBar()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(box->text(), Placeholder);
    EXPECT_TRUE(box->font().italic());
    list.reset();
}

// The button grabs the mouse when the pointer enters, so it also hears the move that leaves it.
// That move, at x = 30 on a button 22 wide, is what ends the hover and releases the grab.
TEST_P(AppListSearch, SearchButtonHoverTakesAndGivesBackTheCapture)
{
    auto list = NewControl();
    list->setParent(frameWindow.get());
    list->show();
    PictureBox *button = list->picSearch();
    ASSERT_EQ(button->size(), QSize(22, 22));
    EXPECT_EQ(button->toolTip(), QStringLiteral("搜索"));
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseMove(button, QPoint(10, 10));
    EXPECT_TRUE(list->SearchHover());
    EXPECT_EQ(QWidget::mouseGrabber(), button);
    // The 22 x 22 hover look reaches the corner; the 20 x 20 normal look leaves a 1-pixel rim.
    const QImage hover = button->Image();
    QTest::mouseMove(button, QPoint(30, 10));
    EXPECT_FALSE(list->SearchHover());
    EXPECT_NE(QWidget::mouseGrabber(), button);
    const QImage normal = button->Image();
    EXPECT_NE(hover, normal);

    // A click searches and ends the capture without repainting; the next move hovers again.
    typeAndEnter(*list, QStringLiteral("快递"));
    list->txtKeyWord()->setText(QStringLiteral("工资"));
    QTest::mouseMove(button, QPoint(10, 10));
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_FALSE(list->SearchHover());
    EXPECT_NE(QWidget::mouseGrabber(), button);
    EXPECT_EQ(list->KeyWord(), QStringLiteral("工资"));
    EXPECT_EQ(ShownIds(*list), QStringList{QStringLiteral("1005")});
    QTest::mouseMove(button, QPoint(11, 11));
    EXPECT_TRUE(list->SearchHover());
    // Destroyed while the button still holds the mouse: the grab has to end with it, or later
    // mouse events would have no way to other widgets.
    list.reset();
    EXPECT_FALSE(QWidget::mouseGrabber());
}

INSTANTIATE_TEST_SUITE_P(Dialects, AppListSearch, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param == 1 ? "Access" : "SqlServer"; });
