/*
 * Runs Recordset against a real SQLite file and pins how it reads, moves, pages, adds, edits and
 * fails. The fixture fills one table through a Connection before each test; Execute hands out
 * read-only recordsets, so tests that write open theirs through openRs. Several tests then read
 * the result back with a separate query, because a value kept only in the recordset's memory would
 * otherwise look written. Expected failures go through errorOf, whose empty result means that
 * nothing was raised. The second namespace builds its own tables and follows single values: empty,
 * null, very large, or held after their recordset is gone.
 */
#include "DbTestFile.h"

namespace {

// GoogleTest makes a new instance for each test, so each one has its own directory, database and
// connection. That is why three tests can create a table called log and none drops anything.
class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cn = file.open();
        cn->Execute(QStringLiteral("create table app(FID text primary key, FCaption text, FOrder integer)"));
        // The key is padded to two digits and the caption is not: i = 3 gives "A03" and "App 3".
        // Sorting by FID therefore gives the same order as sorting by FOrder. The paging cases
        // depend on the count of 53, which is no multiple of 5.
        for (int i = 1; i <= 53; ++i)
            cn->Execute(QStringLiteral("insert into app values (?,?,?)"),
                        {QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("App %1").arg(i), i});
    }
    // The optimistic lock is what makes the result updatable; pass another lock to test a refusal.
    // The connection must be open at this point, but the returned pointer does not keep it alive.
    RecordsetPtr openRs(const QString &sql, int lock = Db::adLockOptimistic, const QVariantList &params = {})
    {
        auto rs = std::make_shared<Recordset>();
        rs->Open(sql, *cn, Db::adOpenStatic, lock, -1, params);
        return rs;
    }
    // Queries the database anew, so it shows what was stored and not what a recordset under test
    // remembers. No rows give an empty list and a null gives an empty string. Comparing with a
    // list of one also proves that exactly one row matched.
    QStringList column(const QString &sql, const QString &field, const QVariantList &params = {})
    {
        QStringList out;
        for (RecordsetPtr rs = cn->Execute(sql, params); !rs->Eof(); rs->MoveNext())
            out << rs->Fields(field).toString();
        return out;
    }

    // Must be declared before cn: members are destroyed in reverse order, so the connection goes
    // before the temporary directory that holds its file.
    DbTestFile file;
    std::unique_ptr<Connection> cn;
};

TEST_F(RecordsetTest, FieldsByNameWithoutRegardToCase)
{
    RecordsetPtr rs = cn->Execute(QStringLiteral("select FID, FCaption from app where FOrder=3"));
    EXPECT_EQ(rs->Fields(QStringLiteral("fid")).toString(), QStringLiteral("A03"));
    EXPECT_EQ(rs->Fields(QStringLiteral("FCAPTION")).toString(), QStringLiteral("App 3"));
    EXPECT_TRUE(rs->HasField(QStringLiteral("Fcaption")));
    // The where clause uses FOrder but the select list does not, so it is no field of the result.
    // Lookup covers the selected columns, not the table's.
    EXPECT_FALSE(rs->HasField(QStringLiteral("FOrder")));
    EXPECT_TRUE(errorOf([&] { rs->Fields(QStringLiteral("FOrder")); }).startsWith(QStringLiteral("Item cannot be found")));
    EXPECT_EQ(rs->FieldCount(), 2);
    // Field indexes start at 0, and the name comes back as written in the query, whatever case
    // callers look it up with.
    EXPECT_EQ(rs->FieldName(1), QStringLiteral("FCaption"));
}

TEST_F(RecordsetTest, EmptyResultIsAtBothEnds)
{
    RecordsetPtr rs = cn->Execute(QStringLiteral("select * from app where 0=1"));
    EXPECT_TRUE(rs->Eof());
    EXPECT_TRUE(rs->Bof());
    EXPECT_EQ(rs->RecordCount(), 0);
    // The columns are known even without rows; the tests that add to a "where 0=1" result rely on
    // this.
    EXPECT_EQ(rs->FieldCount(), 3);
    rs->MoveFirst(); // allowed on no rows
    EXPECT_FALSE(errorOf([&] { rs->MoveNext(); }).isEmpty());
    EXPECT_FALSE(errorOf([&] { rs->Fields(QStringLiteral("FID")); }).isEmpty()) << "no current record";
    // With no current row the page property returns a position constant in place of a page number.
    EXPECT_EQ(rs->AbsolutePage(), Db::adPosBOF);
}

TEST_F(RecordsetTest, WalksForwardAndBack)
{
    RecordsetPtr rs = cn->Execute(QStringLiteral("select FID from app where FOrder <= 3 order by FOrder"));
    // A new result already stands on its first row, so reading needs no MoveFirst.
    EXPECT_FALSE(rs->Bof());
    rs->MoveLast();
    EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("A03"));
    // One step beyond the last row is legal and sets Eof; the next step from there is the error.
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_FALSE(errorOf([&] { rs->MoveNext(); }).isEmpty()) << "past the end";
    rs->MoveFirst();
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    // Move counts from the current position, here before the first row: 0 + 2 is row 2, "A02".
    // Counting from the first row would give "A03".
    rs->Move(2);
    EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("A02"));
    EXPECT_EQ(rs->AbsolutePosition(), 2);
}

struct PageCase {
    const char *name;
    // GoogleTest finds this by argument lookup and prints the case name in failure messages, where
    // it would otherwise dump the bytes of the struct.
    friend void PrintTo(const PageCase &c, std::ostream *os) { *os << c.name; }
    int pageSize;
    int page;
    const char *firstId;  // "" = past the end
    // Rows divided by page size, rounded up: 53 rows in pages of 5 make 10 full pages and one of
    // 3, so 11.
    int pageCount;
};

// Takes SetUp and the helpers from RecordsetTest and GetParam from the interface, so each case
// pages over a newly filled table.
class Paging : public RecordsetTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(Paging, AbsolutePageMakesItsFirstRowCurrent)
{
    const PageCase &c = GetParam();
    RecordsetPtr rs = cn->Execute(QStringLiteral("select * from app order by FOrder"));
    EXPECT_EQ(rs->PageSize(), 10) << "default";
    // Set before the page is chosen, because the page size decides where a page begins.
    rs->SetPageSize(c.pageSize);
    EXPECT_EQ(rs->PageCount(), c.pageCount);
    // Pages count from 1, and page p begins at row (p - 1) * size + 1. With size 5, page 2 begins
    // at row 6, "A06", and page 11 at row 51, "A51".
    rs->SetAbsolutePage(c.page);
    // Page 12 would begin at row 56 of 53. That is no error but leaves the recordset at Eof, where
    // there is no field to read, hence the early return.
    if (*c.firstId == 0) {
        EXPECT_TRUE(rs->Eof());
        EXPECT_EQ(rs->AbsolutePage(), Db::adPosEOF);
        return;
    }
    EXPECT_EQ(rs->Fields(QStringLiteral("FID")).toString(), QString::fromLatin1(c.firstId));
    EXPECT_EQ(rs->AbsolutePage(), c.page);
}

// ExactMultiple guards the rounding: 53 rows in a page of 53 are one page, with no empty second
// one. The lambda turns the case name into part of the test name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Paging,
                         ::testing::Values(PageCase{"FirstPage", 5, 1, "A01", 11},
                                           PageCase{"SecondPage", 5, 2, "A06", 11},
                                           PageCase{"LastPartialPage", 5, 11, "A51", 11},
                                           PageCase{"BeyondTheLastPage", 5, 12, "", 11},
                                           PageCase{"OnePageHoldsAll", 100, 1, "A01", 1},
                                           PageCase{"ExactMultiple", 53, 1, "A01", 1}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RecordsetTest, BadPageArgumentsAreErrors)
{
    RecordsetPtr rs = cn->Execute(QStringLiteral("select * from app"));
    EXPECT_FALSE(errorOf([&] { rs->SetPageSize(0); }).isEmpty());
    EXPECT_FALSE(errorOf([&] { rs->SetAbsolutePage(0); }).isEmpty());
    // A refused page number must leave the current row where it was, here the first.
    EXPECT_EQ(rs->AbsolutePosition(), 1) << "unchanged";
}

TEST_F(RecordsetTest, AddNewThenUpdateInserts)
{
    // A condition that is never true fetches the columns without any rows, which is all an insert
    // needs.
    RecordsetPtr rs = openRs(QStringLiteral("select * from app where 0=1"));
    rs->AddNew();
    // The new row becomes current at once, although the query found nothing.
    EXPECT_FALSE(rs->Eof());
    rs->SetField(QStringLiteral("fid"), QStringLiteral("N1"));
    // The apostrophe would end the literal early if the value were pasted into the statement
    // unescaped.
    rs->SetField(QStringLiteral("FCaption"), QStringLiteral("it's new"));
    // Pending values can be read back before Update sends them.
    EXPECT_EQ(rs->Fields(QStringLiteral("FCaption")).toString(), QStringLiteral("it's new"));
    rs->Update();
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(QStringLiteral("FID")).toString(), QStringLiteral("N1"));
    EXPECT_EQ(column(QStringLiteral("select FCaption from app where FID=?"), QStringLiteral("FCaption"),
                     {QStringLiteral("N1")}),
              QStringList{QStringLiteral("it's new")});
}

TEST_F(RecordsetTest, RefusedInsertWritesNothingAndKeepsTheNewRow)
{
    cn->Execute(QStringLiteral("create table need(FName text not null, FNote text)"));
    RecordsetPtr rs = openRs(QStringLiteral("select * from need where 0=1"));
    rs->AddNew();
    rs->SetField(QStringLiteral("FNote"), QStringLiteral("no name"));
    // FName was never set, so SQLite refuses the row; its own message has to reach the caller
    // unchanged.
    EXPECT_EQ(errorOf([&] { rs->Update(); }), QStringLiteral("NOT NULL constraint failed: need.FName"));
    EXPECT_EQ(rs->EditMode(), Db::adEditAdd) << "the caller may mend it";
    rs->SetField(QStringLiteral("FName"), QStringLiteral("n"));
    rs->Update();
    // One row, not two: the refused attempt left nothing behind, and the second Update sent the
    // note kept from before together with the name.
    EXPECT_EQ(cn->Execute(QStringLiteral("select count(*) from need"))->Fields(0).toInt(), 1);
}

TEST_F(RecordsetTest, AddNewFillsAnIntegerKeyFromTheDatabase)
{
    cn->Execute(QStringLiteral("create table desk(FID integer primary key autoincrement, FName text)"));
    RecordsetPtr rs = openRs(QStringLiteral("select * from desk where 0=1"));
    for (const char *name : {"a", "b"}) {
        rs->AddNew();
        rs->SetField(QStringLiteral("FName"), QString::fromLatin1(name));
        rs->Update();
    }
    EXPECT_EQ(rs->RecordCount(), 2);
    // The database numbers the rows 1 and 2. The second number shows up without a new query, and
    // the row added last is still the current one.
    EXPECT_EQ(rs->Fields(QStringLiteral("FID")).toLongLong(), 2);
}

TEST_F(RecordsetTest, MovingOnWritesThePendingRow)
{
    RecordsetPtr rs = openRs(QStringLiteral("select * from app where FOrder in (1, 2) order by FOrder"));
    rs->SetField(QStringLiteral("FCaption"), QStringLiteral("first"));
    // No Update is called here; leaving an edited row saves it.
    rs->MoveNext();
    EXPECT_EQ(column(QStringLiteral("select FCaption from app where FOrder=1"), QStringLiteral("FCaption")),
              QStringList{QStringLiteral("first")});
}

TEST_F(RecordsetTest, EditedFieldsUpdateTheRowByItsKey)
{
    RecordsetPtr rs = openRs(QStringLiteral("select FID, FCaption from app where FOrder >= 52 order by FOrder"));
    // The edit is made on the second row, A53, so a write that always hit the first row of the
    // result would be noticed.
    rs->MoveNext();
    rs->SetField(QStringLiteral("FCaption"), QStringLiteral("renamed"));
    rs->Update();
    EXPECT_EQ(rs->Fields(QStringLiteral("FCaption")).toString(), QStringLiteral("renamed"));
    EXPECT_EQ(rs->Fields(QStringLiteral("FID")).toString(), QStringLiteral("A53")) << "untouched fields stay";
    rs->MovePrevious();
    EXPECT_EQ(rs->Fields(QStringLiteral("FCaption")).toString(), QStringLiteral("App 52")) << "other rows stay";
    EXPECT_EQ(column(QStringLiteral("select FID from app where FCaption='renamed'"), QStringLiteral("FID")),
              QStringList{QStringLiteral("A53")});
    // Still 53 rows: the edit changed a row and did not insert one.
    EXPECT_EQ(cn->Execute(QStringLiteral("select count(*) from app"))->Fields(0).toInt(), 53);
}

TEST_F(RecordsetTest, TableWithoutKeyIsUpdatedByOriginalValues)
{
    cn->Execute(QStringLiteral("create table log(FUserID integer, FName text, FNote text)"));
    cn->Execute(QStringLiteral("insert into log values (1, 'a', null), (1, 'b', null), (2, 'a', null)"));
    // Neither column is enough alone: FUserID 1 fits two rows and FName 'a' fits two, and only
    // both together single out one. The note starts as null, which SQL never matches with "=", so
    // a search that includes it has to test for null.
    RecordsetPtr rs = openRs(QStringLiteral("select * from log where FUserID=? and FName=?"), Db::adLockOptimistic,
                             {1, QStringLiteral("a")});
    rs->SetField(QStringLiteral("FNote"), QStringLiteral("seen"));
    rs->Update();
    EXPECT_EQ(column(QStringLiteral("select FUserID || FName as k from log where FNote='seen'"), QStringLiteral("k")),
              QStringList{QStringLiteral("1a")});
}

TEST_F(RecordsetTest, AmbiguousRowWithoutKeyIsNotWritten)
{
    cn->Execute(QStringLiteral("create table log(FName text, FNote text)"));
    cn->Execute(QStringLiteral("insert into log values ('a', null), ('a', null)"));
    RecordsetPtr rs = openRs(QStringLiteral("select * from log"));
    rs->SetField(QStringLiteral("FNote"), QStringLiteral("x"));
    // Without a key the two identical rows cannot be told apart. The change is refused with the
    // number of matches, and the count below shows that neither row kept it.
    EXPECT_TRUE(errorOf([&] { rs->Update(); }).contains(QStringLiteral("2 rows")));
    EXPECT_EQ(cn->Execute(QStringLiteral("select count(*) from log where FNote is not null"))->Fields(0).toInt(), 0);
}

TEST_F(RecordsetTest, RowChangedMeanwhileIsNotFound)
{
    cn->Execute(QStringLiteral("create table log(FName text, FNote text)"));
    cn->Execute(QStringLiteral("insert into log values ('a', null)"));
    RecordsetPtr rs = openRs(QStringLiteral("select * from log"));
    // Changes the row behind the recordset's back. It still holds 'a' as the original name, which
    // now fits no row, so Update has to report this and not pass silently.
    cn->Execute(QStringLiteral("update log set FName='b'"));
    rs->SetField(QStringLiteral("FNote"), QStringLiteral("x"));
    EXPECT_TRUE(errorOf([&] { rs->Update(); }).startsWith(QStringLiteral("Row cannot be located")));
}

struct NotUpdatableCase {
    const char *name;
    friend void PrintTo(const NotUpdatableCase &c, std::ostream *os) { *os << c.name; }
    QString sql;
    int lock;
};

class NotUpdatable : public RecordsetTest, public ::testing::WithParamInterface<NotUpdatableCase> {};

// Each query returns at least one row, so the refusal cannot come from a missing current row. The
// grp table exists for the join but is created for every case.
TEST_P(NotUpdatable, AddNewAndSetFieldAreRefused)
{
    cn->Execute(QStringLiteral("create table grp(FGroupID integer, FName text)"));
    cn->Execute(QStringLiteral("insert into grp values (1, 'g')"));
    RecordsetPtr rs = openRs(GetParam().sql, GetParam().lock);
    EXPECT_TRUE(errorOf([&] { rs->AddNew(); }).contains(QStringLiteral("does not support updating")));
    // The first column differs from case to case, FID or n, so its name is taken from the result.
    EXPECT_TRUE(errorOf([&] { rs->SetField(rs->FieldName(0), 1); }).contains(QStringLiteral("does not support updating")));
}

// The first two cases fail by their lock on a plain one-table query; the last two have an
// updatable lock but rows that belong to no single table row.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotUpdatable,
    ::testing::Values(NotUpdatableCase{"ReadOnlyLock", QStringLiteral("select * from app"), Db::adLockReadOnly},
                      NotUpdatableCase{"UnspecifiedLock", QStringLiteral("select * from app"), Db::adLockUnspecified},
                      NotUpdatableCase{"Join", QStringLiteral("select a.FID, g.FName from app a, grp g"),
                                       Db::adLockOptimistic},
                      NotUpdatableCase{"Expression", QStringLiteral("select count(*) as n from app"),
                                       Db::adLockOptimistic}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RecordsetTest, ExecuteGivesReadOnlyRows)
{
    RecordsetPtr rs = cn->Execute(QStringLiteral("select * from app"));
    EXPECT_EQ(rs->LockType(), Db::adLockReadOnly);
    EXPECT_FALSE(errorOf([&] { rs->AddNew(); }).isEmpty());
}

TEST_F(RecordsetTest, OpenOnATableName)
{
    // Opened by hand because openRs fixes the argument after the lock at -1, while a bare table
    // name is passed with 2 here.
    auto rs = std::make_shared<Recordset>();
    rs->Open(QStringLiteral("app"), *cn, Db::adOpenStatic, Db::adLockReadOnly, 2);
    EXPECT_EQ(rs->RecordCount(), 53);
    EXPECT_FALSE(errorOf([&] { rs->Open(QStringLiteral("app"), *cn); }).isEmpty()) << "already open";
    rs->Close();
    EXPECT_EQ(rs->State(), Db::adStateClosed);
    // After Close even the row count raises an error; it does not fall back to 0.
    EXPECT_FALSE(errorOf([&] { rs->RecordCount(); }).isEmpty());
}

TEST_F(RecordsetTest, UpdateAfterTheConnectionClosedIsAnError)
{
    RecordsetPtr rs = openRs(QStringLiteral("select * from app"));
    // Destroys the Connection while the recordset lives on. SetField still works because it
    // touches only the row in memory; Update needs the database and must raise an error, not use
    // the dead object.
    cn.reset();
    rs->SetField(QStringLiteral("FCaption"), QStringLiteral("x"));
    EXPECT_FALSE(errorOf([&] { rs->Update(); }).isEmpty());
    EXPECT_EQ(rs->Fields(QStringLiteral("FID")).toString(), QStringLiteral("A01")) << "rows stay readable";
}

} // namespace

namespace {

TEST(RecordsetValues, EmptyTextEmptyBytesAndNullStayApart)
{
    DbTestFile file;
    auto cn = file.open();
    cn->Execute(QStringLiteral("create table v(k integer, t text, b blob)"));
    // Row 1 holds empty values, row 2 nulls and row 3 zero bytes. The explicit lengths 3 and 2
    // matter, as a plain C string would end at its first zero.
    cn->Execute(QStringLiteral("insert into v values (1, '', x''), (2, null, null), (3, ?, ?)"),
                {QString::fromUtf8("a\0b", 3), QByteArray("\0\1", 2)});
    RecordsetPtr rs = cn->Execute(QStringLiteral("select t, b, typeof(t) as tt from v order by k"));
    // An empty text keeps its type, while a null arrives as an invalid QVariant. SQLite returns a
    // null pointer for an empty blob as well, so the pointer alone cannot tell the two apart.
    EXPECT_EQ(rs->Fields(QStringLiteral("t")).typeId(), QMetaType::QString);
    EXPECT_TRUE(rs->Fields(QStringLiteral("t")).toString().isEmpty());
    EXPECT_EQ(rs->Fields(QStringLiteral("b")).typeId(), QMetaType::QByteArray);
    EXPECT_TRUE(rs->Fields(QStringLiteral("b")).toByteArray().isEmpty());
    rs->MoveNext();
    EXPECT_FALSE(rs->Fields(QStringLiteral("t")).isValid());
    EXPECT_FALSE(rs->Fields(QStringLiteral("b")).isValid());
    rs->MoveNext();
    EXPECT_EQ(rs->Fields(QStringLiteral("t")).toString(), QString::fromUtf8("a\0b", 3));
    EXPECT_EQ(rs->Fields(QStringLiteral("b")).toByteArray(), QByteArray("\0\1", 2));
}

// Many large values, read twice in a row so the second result reuses what the first released.
TEST(RecordsetValues, LargeResultsKeepEveryByte)
{
    DbTestFile file;
    auto cn = file.open();
    cn->Execute(QStringLiteral("create table pic(id integer primary key, caption text, image blob)"));
    // Length and content both depend on i: picture 0 has 40000 bytes beginning 0, 7, 14, and
    // picture 1 has 40001 beginning 1, 8, 15. A swapped, shortened or overwritten blob cannot
    // match.
    auto picture = [](int i) {
        QByteArray b(40000 + i, '\0');
        for (int k = 0; k < b.size(); ++k)
            b[k] = char((k * 7 + i) & 0xff);
        return b;
    };
    // One transaction for all inserts; otherwise SQLite would commit each of the 120 to disk
    // separately.
    cn->BeginTrans();
    for (int i = 0; i < 120; ++i)
        cn->Execute(QStringLiteral("insert into pic(caption, image) values (?, ?)"),
                    {QStringLiteral("图 %1").arg(i), picture(i)});
    cn->CommitTrans();
    for (int round = 0; round < 2; ++round) {
        RecordsetPtr rs = cn->Execute(QStringLiteral("select * from pic order by id"));
        // Checked first because the loop below stops at Eof and would accept a result that is too
        // short.
        ASSERT_EQ(rs->RecordCount(), 120);
        for (int i = 0; !rs->Eof(); rs->MoveNext(), ++i) {
            ASSERT_EQ(rs->Fields(QStringLiteral("caption")).toString(), QStringLiteral("图 %1").arg(i));
            ASSERT_EQ(rs->Fields(QStringLiteral("image")).toByteArray(), picture(i)) << "row " << i;
        }
    }
}

TEST(RecordsetValues, ValuesOutliveTheirRecordset)
{
    DbTestFile file;
    auto cn = file.open();
    QVariant text, bytes;
    {
        // The recordset ends with this block, and the two values must not point into storage it
        // owned.
        RecordsetPtr rs = cn->Execute(QStringLiteral("select 'kept' as t, x'0102' as b"));
        text = rs->Fields(QStringLiteral("t"));
        bytes = rs->Fields(QStringLiteral("b"));
    }
    // A query of the same shape is likely to reuse the released memory, so a value that still
    // pointed there would now read "other". Holding the result keeps that memory in use during the
    // checks.
    RecordsetPtr other = cn->Execute(QStringLiteral("select 'other' as t, x'0304' as b"));
    EXPECT_EQ(text.toString(), QStringLiteral("kept"));
    EXPECT_EQ(bytes.toByteArray(), QByteArray("\x01\x02", 2));
}

} // namespace
