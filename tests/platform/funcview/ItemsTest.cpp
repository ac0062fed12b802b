#include "PaneFixture.h"
#include "platform/error/OrbaError.h"

TEST(FuncViewItems, KeysAreUniqueAndLookedUpExactly)
{
    FuncView fv;
    FuncViewItems &items = fv.Items();
    FuncViewItem *a = items.Add("A1");
    EXPECT_EQ(a->Key(), "A1");
    EXPECT_EQ(a->Name(), "A1") << "a new item is named after its key";
    a->SetName("other");
    EXPECT_EQ(a->Key(), "A1");
    // Add has to throw to pass: FAIL leaves the test if it returns normally. The count afterwards
    // shows that the refused key added nothing.
    try {
        items.Add("A1");
        FAIL() << "second item under one key";
    } catch (const OrbaError &e) {
        EXPECT_EQ(e.number(), 457);
    }
    EXPECT_EQ(items.Count(), 1);
    EXPECT_TRUE(items.Exists("A1"));
    EXPECT_FALSE(items.Exists("a1"));
    EXPECT_EQ(items.Item("A1"), a);
    EXPECT_EQ(items.Item("nope"), nullptr);
    EXPECT_NE(items.Add("a1"), nullptr) << "keys differing in case are different keys";
}

TEST(FuncViewItems, RemoveKeepsOrderLookupsAndSelection)
{
    FuncView fv;
    FvItems &items = fv.ItemList();
    for (const char *k : {"a", "b", "c", "d"})
        items.Add(k);
    // Removing "b" moves "d" from index 3 to 2. A selection kept as a bare index would then point
    // past the end, so the list has to adjust it.
    items.SetSelectedIndex(3); // "d"
    items.Remove("b");
    ASSERT_EQ(items.Count(), 3);
    EXPECT_EQ(items.ItemAt(1)->Key(), "c");
    EXPECT_EQ(items.Item("d"), items.ItemAt(2));
    ASSERT_NE(items.SelectedItem(), nullptr);
    EXPECT_EQ(items.SelectedItem()->Key(), "d") << "selection follows its item";

    items.Remove("missing"); // nothing happens
    EXPECT_EQ(items.Count(), 3);

    items.Remove("d");
    EXPECT_EQ(items.SelectedItem(), nullptr) << "removing the selected item leaves none selected";
    // Indexes outside the list, on either side, give null and no error.
    EXPECT_EQ(items.ItemAt(5), nullptr);
    EXPECT_EQ(items.ItemAt(-1), nullptr);

    items.SetSelectedIndex(0);
    items.Clear();
    EXPECT_EQ(items.Count(), 0);
    EXPECT_EQ(items.SelectedItem(), nullptr);
    EXPECT_FALSE(items.Exists("a"));
    EXPECT_NE(items.Add("a"), nullptr) << "a cleared key can be used again";
}

TEST(FuncViewItems, InfoValuesKeepTheirOrderAndDefaults)
{
    FuncView fv;
    FuncViewItem *item = fv.Items().Add("k");
    item->SetInfo("FID", 7);
    item->SetInfo("FClassName", "frmX");
    item->SetInfo("ExistsDesk", 0);
    // Setting a key again replaces its value but keeps its place, so "FID" is still first in the
    // list of keys below.
    item->SetInfo("FID", 8);
    EXPECT_EQ(item->Info("FID").toInt(), 8);
    EXPECT_TRUE(item->Info("none").isNull());
    // The second argument is returned only for a missing key; the next line passes one for a key
    // that exists and gets the stored text.
    EXPECT_EQ(item->Info().GetValue("none", 3).toInt(), 3);
    EXPECT_EQ(item->Info().GetValue("FClassName", 3).toString(), "frmX");
    auto &bag = static_cast<FvInfoBag &>(item->Info());
    EXPECT_EQ(bag.Keys(), QStringList({"FID", "FClassName", "ExistsDesk"}));
}

TEST(FuncViewItems, DeskMarkIsOneOnlyForTheValueOne)
{
    // One item takes all the values in turn. The text "1" counts like the number, while 2 does
    // not, so the mark is a comparison with one and not a test for nonzero.
    struct Case { const char *name; QVariant value; bool onDesk; } cases[] = {
        {"missing", QVariant(), false}, {"integer 1", 1, true}, {"integer 0", 0, false},
        {"text 1", "1", true}, {"text x", "x", false}, {"2", 2, false},
    };
    FuncView fv;
    auto *item = static_cast<FvItem *>(fv.Items().Add("k"));
    for (const auto &c : cases) {
        item->SetInfo("ExistsDesk", c.value);
        EXPECT_EQ(item->OnDesk(), c.onDesk) << c.name;
    }
}

TEST(FuncViewItems, WriteOnlyValuesAreKeptAndTheIconFallsBackToTheFile)
{
    FuncView fv;
    auto *item = static_cast<FvItem *>(fv.Items().Add("k"));
    item->SetOpenParam("p");
    item->SetOpenAction(2);
    item->SetState(5);
    EXPECT_EQ(item->OpenParam(), "p");
    EXPECT_EQ(item->OpenAction(), 2);
    EXPECT_EQ(item->State(), 5);

    const QString path = QDir::temp().filePath("fv_icon_test.png");
    ASSERT_TRUE(SolidIcon(Qt::red, 32).save(path));
    item->SetImagePath(path);
    EXPECT_EQ(item->Icon().size(), QSize(32, 32));
    item->SetImagePath(QString(path).replace(QLatin1Char('/'), QLatin1Char('\\')));
    EXPECT_EQ(item->Icon().size(), QSize(32, 32)) << "backslashes separate folders too";
    // The two pictures differ in size, 16 against 32, so the size tells which one was used.
    item->SetPicture(SolidIcon(Qt::green, 16));
    EXPECT_EQ(item->Icon().size(), QSize(16, 16)) << "the picture wins over the file";
    QFile::remove(path);
}

TEST(FuncViewMenu, EntriesAreWalkedInOrder)
{
    FuncView fv;
    FuncViewMenu &menu = fv.Menu();
    menu.Add("Open")->SetCaption("打开应用");
    menu.Add("Link")->SetCaption("创建快捷方式");
    menu.Add("Delete")->SetEnabled(false);
    ASSERT_EQ(menu.Count(), 3);
    EXPECT_EQ(menu.At(1)->Key(), "Link");
    // Index 3 equals the count and is the first one out of range. Menu is called again here and
    // must return the same menu.
    EXPECT_EQ(fv.Menu().At(3), nullptr);
    EXPECT_FALSE(static_cast<FvMenuItem *>(menu.At(2))->Enabled());
    EXPECT_EQ(static_cast<FvMenuItem *>(menu.At(0))->Caption(), "打开应用");
}
