/*
 * Pins down the contract of the tab list: positions count from 1, and Add numbers a new tab with
 * its position while AddObj keeps the number it is given. Remove closes the gap and renumbers what
 * follows; Find goes by name. Tabs are held through shared pointers, so the tests keep some of
 * them to tell one object from another with equal fields.
 */
#include "widgets/CNaviItems.h"
#include <QStringList>
#include <gtest/gtest.h>

namespace {
CNaviItems three()
{
    CNaviItems list;
    list.Add("k_1", "总账");
    list.Add("k_2", "报表");
    list.Add("k_3", "出纳");
    return list;
}
} // namespace

TEST(CNaviItems, NewTabIsEmpty)
{
    CNaviItem t;
    EXPECT_EQ(t.Index(), 0);
    EXPECT_TRUE(t.Name().isEmpty() && t.Caption().isEmpty() && t.Tag().isEmpty());
    EXPECT_EQ(t.Left() + t.Top() + t.Width() + t.Height(), 0.f);
    EXPECT_EQ(t.Status(), 0);
}

TEST(CNaviItems, AddNumbersAndRemoveRenumbers)
{
    // The new tab gets 4; once position 2 is removed, the tabs from 3 and 4 move down to 2 and 3.
    CNaviItems list = three();
    const CNaviItemPtr fourth = list.Add("k_other", "其它");
    EXPECT_EQ(fourth->Index(), 4);
    EXPECT_EQ(fourth->Name(), "k_other");
    EXPECT_EQ(fourth->Caption(), "其它");
    // Taken before the removal, so the check below proves that the same object moved.
    const CNaviItemPtr third = list.Item(3);
    list.Remove(2);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Item(2), third);
    EXPECT_EQ(third->Index(), 2);
    EXPECT_EQ(list.Item(3), fourth);
    EXPECT_EQ(fourth->Index(), 3) << "that tab stands at position 3 and has Index 3";
}

TEST(CNaviItems, OutOfRangeGivesNoObjectAndChangesNothing)
{
    CNaviItems empty;
    EXPECT_EQ(empty.Item(1), nullptr);
    EXPECT_EQ(empty.Item(0), nullptr);
    empty.Remove(1);
    CNaviItems list = three();
    // The nearest values outside 1..3, plus a negative one.
    for (qint16 i : {qint16(0), qint16(-1), qint16(4)}) {
        EXPECT_EQ(list.Item(i), nullptr) << i;
        list.Remove(i);
        EXPECT_EQ(list.Count(), 3) << i;
    }
    EXPECT_EQ(list.Item(3)->Index(), 3);
}

TEST(CNaviItems, FindIsExactAndTakesTheLowestPosition)
{
    CNaviItems list = three();
    // A duplicate name at position 4, which Find must pass over in favour of 2.
    list.Add("k_2", "again");
    EXPECT_EQ(list.Find("k_2"), 2);
    EXPECT_EQ(list.Find("K_2"), -1) << "letter case counts";
    EXPECT_EQ(list.Find("keyupdatelist"), -1);
    EXPECT_EQ(list.Find(""), -1);
}

TEST(CNaviItems, AddObjKeepsTheIndexAndClearEmpties)
{
    CNaviItems list = three();
    auto foreign = std::make_shared<CNaviItem>();
    // Chosen to differ from the position 4 it will take, which shows that AddObj does not
    // renumber.
    foreign->SetIndex(9);
    list.AddObj(foreign);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Item(4)->Index(), 9);
    EXPECT_EQ(list.Find(""), 4);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(foreign->Index(), 9) << "a tab kept elsewhere survives Clear";
}

TEST(CNaviItems, CopyItemCopiesAllNineFields)
{
    CNaviItem a, b;
    b.SetIndex(5);
    b.SetName("n");
    b.SetCaption("c");
    b.SetTag("t");
    b.SetLeft(1.5f);
    b.SetTop(2.5f);
    b.SetWidth(30);
    b.SetHeight(12);
    b.SetStatus(2);
    // The target comes first. Checking both objects afterwards also catches a copy in the wrong
    // direction, which would reset b.
    CNaviItems::CopyItem(a, b);
    for (const CNaviItem *x : {&a, &b}) {
        EXPECT_EQ(x->Index(), 5);
        EXPECT_EQ(x->Name(), "n");
        EXPECT_EQ(x->Caption(), "c");
        EXPECT_EQ(x->Tag(), "t");
        EXPECT_EQ(x->Left(), 1.5f);
        EXPECT_EQ(x->Top(), 2.5f);
        EXPECT_EQ(x->Width(), 30.f);
        EXPECT_EQ(x->Height(), 12.f);
        EXPECT_EQ(x->Status(), 2);
    }
}

TEST(CNaviItems, EnumeratesInListOrder)
{
    CNaviItems list = three();
    QStringList names;
    for (const CNaviItemPtr &t : list)
        names << t->Name();
    EXPECT_EQ(names, QStringList({"k_1", "k_2", "k_3"}));
}
