/*
 * Runs Connection against real SQLite files, from parsing the connection string through Open and
 * Execute to the Recordset that comes back. Tests make their own temporary files, so they share no
 * data. Failures are caught through errorOf, which gives the raised text, and an empty text means
 * that nothing was raised. Two parameterised suites cover bad connection strings and bad
 * statements, and the remaining tests pin state changes, value binding, row counts, locking and
 * refused writes. The busy timeout override is shared by all connections, so a test that sets it
 * must put it back.
 */
#include "DbTestFile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <sqlite3.h>
#include <functional>

namespace {

struct BadStringCase {
    const char *name;
    // GoogleTest finds this by argument lookup and prints the name in its messages instead of the
    // bytes of the struct.
    friend void PrintTo(const BadStringCase &c, std::ostream *os) { *os << c.name; }
    QString connectionString;
    // A part of the message, compared without regard to case, so the rest of the wording may
    // change.
    const char *expectedText;
};

class BadConnectionString : public ::testing::TestWithParam<BadStringCase> {};

TEST_P(BadConnectionString, RaisesAClearError)
{
    const BadStringCase &c = GetParam();
    Connection cn;
    // Setting the string must not raise, even when it is bad; the call stands outside errorOf, so
    // an error here would fail the test. The checks belong to Open.
    cn.SetConnectionString(c.connectionString);
    const QString err = errorOf([&] { cn.Open(); });
    EXPECT_TRUE(err.contains(QString::fromUtf8(c.expectedText), Qt::CaseInsensitive)) << err.toStdString();
    EXPECT_EQ(cn.State(), Db::adStateClosed);
}

// A key with nothing behind it counts as missing, as EmptyDataSource shows. Pieces without a
// usable key, as in ";;==;", are passed over, so that string ends in the same error as an empty
// one.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadConnectionString,
    ::testing::Values(BadStringCase{"Empty", QString(), "no Provider"},
                      BadStringCase{"NoProvider", QStringLiteral("Data Source=/tmp/x.db"), "no Provider"},
                      BadStringCase{"UnknownProvider", QStringLiteral("Provider=SQLOLEDB;Data Source=srv"),
                                    "Provider cannot be found"},
                      BadStringCase{"NoDataSource", QStringLiteral("Provider=SQLite"), "no Data Source"},
                      BadStringCase{"EmptyDataSource", QStringLiteral("Provider=SQLite;Data Source="),
                                    "no Data Source"},
                      BadStringCase{"Garbage", QStringLiteral(";;==;"), "no Provider"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Connection, MissingFileIsAnErrorAndNothingIsCreated)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("absent.db"));
    Connection cn;
    cn.SetConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + path);
    EXPECT_EQ(errorOf([&] { cn.Open(); }), QStringLiteral("unable to open database file"));
    // SQLite by itself creates a missing file when it opens one. Open has to prevent that, or a
    // mistyped path would quietly give a new, empty database.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(cn.State(), Db::adStateClosed);
}

TEST(Connection, FileThatIsNoDatabaseGivesTheDriversText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("junk.db"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The content lacks the header that SQLite files start with. SQLite looks at it on first
    // access and not when the file is opened, so Open must read something for the error to appear
    // this early.
    f.write(QByteArray(4096, 'x'));
    f.close();
    Connection cn;
    cn.SetConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + path);
    EXPECT_EQ(errorOf([&] { cn.Open(); }), QStringLiteral("file is not a database"));
    EXPECT_EQ(cn.State(), Db::adStateClosed);
}

TEST(Connection, KeysAreCaseBlindAndValuesMayBeQuoted)
{
    DbTestFile file;
    Connection cn;
    // Mixes what the parser must accept: blanks around keys and values, keys and provider in any
    // case, a quoted value and a semicolon at the end.
    cn.SetConnectionString(QStringLiteral(" provider = sqlite ; DATA SOURCE=\"%1\" ;").arg(file.path()));
    cn.Open();
    EXPECT_EQ(cn.State(), Db::adStateOpen);
    EXPECT_EQ(cn.DataSource(), QFileInfo(file.path()).absoluteFilePath());
}

TEST(Connection, QuotedDataSourceMayHoldSemicolonsAndQuotes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a;b 'c'.db"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A file of zero bytes is a valid empty SQLite database. It has to exist, because Open does
    // not create one.
    f.close();
    QString quoted = path;
    // Inside single quotes a quote is written twice, so a;b 'c'.db goes into the string as 'a;b
    // ''c''.db'. Without the outer quotes the value would end at the semicolon.
    quoted.replace(u'\'', QLatin1String("''"));
    Connection cn;
    cn.SetConnectionString(QStringLiteral("Data Source='%1';Provider=SQLite").arg(quoted));
    cn.Open();
    EXPECT_EQ(cn.DataSource(), path);
}

TEST(Connection, AWrittenPartReadsBackAsItStands)
{
    // Most of these values hold something that means more than itself in a connection string: a
    // semicolon, a quote, an equals sign, blanks at the ends, or a whole second Data Source. Each
    // must come back unchanged and must not disturb the Provider part.
    for (const QString &value : {QStringLiteral("/plain/c.db"), QStringLiteral("/a;b/c.db"),
                                 QStringLiteral("/x;Data Source=/y.db"), QStringLiteral("\"quoted\".db"),
                                 QStringLiteral("'single"), QStringLiteral(" padded "), QStringLiteral("/a=b/\"c\";d")}) {
        const QString cs = QStringLiteral("Provider=SQLite;") + Db::ConnectionStringPart(QStringLiteral("Data Source"), value);
        bool present = false;
        // The part was written as "Data Source" and is looked up as "data source", so this also
        // covers keys in another case.
        EXPECT_EQ(Db::ConnectionStringValue(cs, QStringLiteral("data source"), &present).toStdString(),
                  value.toStdString()) << cs.toStdString();
        EXPECT_TRUE(present);
        EXPECT_EQ(Db::ConnectionStringValue(cs, QStringLiteral("Provider")), QStringLiteral("SQLite"));
    }
    EXPECT_EQ(Db::ConnectionStringPart(QStringLiteral("Data Source"), QStringLiteral("/plain/c.db")),
              QStringLiteral("Data Source=/plain/c.db")) << "quoted only where needed";
}

TEST(Connection, PathWithBlanksAndNonAsciiLetters)
{
    QTemporaryDir dir;
    // In an SQLite URI, # starts the fragment, ? starts the parameters and %20 is a blank. If the
    // path were read as a URI without escaping, a different file would be opened.
    const QString path = dir.filePath(QStringLiteral("公司 数据#1%20?.db"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    Connection cn;
    cn.SetConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + path);
    cn.Open();
    // The write makes SQLite really touch the disk, so a file under a wrong name would show up in
    // the listing below.
    cn.Execute(QStringLiteral("create table t(a)"));
    QStringList others = QDir(dir.path()).entryList(QDir::Files);
    others.removeAll(QFileInfo(path).fileName());
    // The -wal and -shm files belong to write-ahead logging and may stand beside the database
    // while it is open. Any other name left in the list means that the path was altered.
    others.removeAll(QFileInfo(path).fileName() + QStringLiteral("-wal"));
    others.removeAll(QFileInfo(path).fileName() + QStringLiteral("-shm"));
    EXPECT_TRUE(others.isEmpty()) << others.join(u',').toStdString();
}

TEST(Connection, OpensInWalModeAndStateFollowsOpenAndClose)
{
    DbTestFile file;
    Connection cn;
    EXPECT_EQ(cn.State(), Db::adStateClosed);
    cn.SetConnectionString(file.connectString());
    cn.Open();
    EXPECT_EQ(cn.State(), Db::adStateOpen);
    RecordsetPtr rs = cn.Execute(QStringLiteral("pragma journal_mode"));
    EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("wal"));
    // Open on an open connection and Close on a closed one are errors, not silent no-ops, so
    // callers have to keep the two in pairs.
    EXPECT_FALSE(errorOf([&] { cn.Open(); }).isEmpty()) << "open twice";
    cn.Close();
    EXPECT_EQ(cn.State(), Db::adStateClosed);
    EXPECT_FALSE(errorOf([&] { cn.Close(); }).isEmpty()) << "close twice";
    // The connection string outlives Close, so the same object can be opened again without setting
    // it anew.
    cn.Open();
    EXPECT_EQ(cn.State(), Db::adStateOpen);
}

TEST(Connection, ExecuteBindsValuesInOrderAndCountsChangedRows)
{
    DbTestFile file;
    auto cn = file.open();
    cn->Execute(QStringLiteral("create table t(id integer primary key, name text, price real, pic blob, n)"));
    qint32 affected = 0;
    // The length is given because the first byte is zero; without it the array would end there and
    // be empty.
    const QByteArray pic("\x00\x01\xff", 3);
    // Values fill the placeholders from left to right, and an empty QVariant is stored as NULL.
    // The quote in a'b needs no escaping, since it never enters the statement text.
    cn->Execute(QStringLiteral("insert into t(name, price, pic, n) values (?,?,?,?)"),
                {QStringLiteral("a'b"), 2.5, pic, QVariant()}, &affected);
    EXPECT_EQ(affected, 1);
    cn->Execute(QStringLiteral("insert into t(name) values (?),(?)"), {QStringLiteral("x"), QStringLiteral("y")},
                &affected);
    EXPECT_EQ(affected, 2);
    cn->Execute(QStringLiteral("update t set n=? where name<>?"), {true, QStringLiteral("a'b")}, &affected);
    EXPECT_EQ(affected, 2);
    // SQLite keeps its change counter from the last insert, update or delete, here the 2 from the
    // update above. The count must be cleared for other statements, or this would report 2.
    cn->Execute(QStringLiteral("create index ix_t on t(name)"), {}, &affected);
    EXPECT_EQ(affected, 0) << "a schema change changes no rows";
    cn->Execute(QStringLiteral("create table audit(what)"));
    cn->Execute(QStringLiteral("create trigger t_audit after update on t begin"
                               " insert into audit values ('u'); insert into audit values ('v'); end"));
    // One row of t changes and the trigger adds two rows to audit. A count that took in the
    // trigger's work would be 3.
    cn->Execute(QStringLiteral("update t set n=? where name=?"), {2, QStringLiteral("x")}, &affected);
    EXPECT_EQ(affected, 1) << "rows a trigger writes are not the statement's own";

    RecordsetPtr rs = cn->Execute(QStringLiteral("select * from t where name=?"), {QStringLiteral("a'b")}, &affected);
    // A query reports -1, which sets it apart from a command that changed 0 rows.
    EXPECT_EQ(affected, -1);
    ASSERT_EQ(rs->RecordCount(), 1);
    // The column was created as id and is asked for as ID: field names are matched without regard
    // to case.
    EXPECT_EQ(rs->Fields(QStringLiteral("ID")).toLongLong(), 1);
    EXPECT_EQ(rs->Fields(QStringLiteral("price")).toDouble(), 2.5);
    EXPECT_EQ(rs->Fields(QStringLiteral("PIC")).toByteArray(), pic);
    EXPECT_FALSE(rs->Fields(QStringLiteral("n")).isValid()) << "null is an empty QVariant";
}

TEST(Connection, ACommandGivesAClosedRecordset)
{
    DbTestFile file;
    auto cn = file.open();
    RecordsetPtr rs = cn->Execute(QStringLiteral("create table t(a)"));
    // A command still returns an object and not a null pointer, so callers may ask for its state.
    // Reading from it raises an error, because there are no rows behind it.
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->State(), Db::adStateClosed);
    EXPECT_FALSE(errorOf([&] { rs->Eof(); }).isEmpty());
}

struct StatementErrorCase {
    const char *name;
    friend void PrintTo(const StatementErrorCase &c, std::ostream *os) { *os << c.name; }
    QString sql;
    QVariantList params;
    // Part of the expected text. Some cases expect SQLite's own words, others a message about the
    // number of values or statements.
    const char *expectedText;
};

class StatementError : public ::testing::TestWithParam<StatementErrorCase> {};

TEST_P(StatementError, CarriesTheDriversText)
{
    DbTestFile file;
    auto cn = file.open();
    cn->Execute(QStringLiteral("create table t(a text not null unique)"));
    // The one row serves two ends: it makes a second 'x' break the unique rule, and it gives the
    // count that must still be 1 after each failure.
    cn->Execute(QStringLiteral("insert into t values ('x')"));
    const StatementErrorCase &c = GetParam();
    const QString err = errorOf([&] { cn->Execute(c.sql, c.params); });
    EXPECT_TRUE(err.contains(QString::fromUtf8(c.expectedText))) << err.toStdString();
    // For the two-statement cases the count tells what ran: 2 if the insert alone had gone
    // through, 0 if the delete had followed, 1 if the text was refused as a whole.
    EXPECT_EQ(cn->Execute(QStringLiteral("select count(*) from t"))->Fields(0).toInt(), 1) << "nothing half-written";
}

// The number of values must match the number of placeholders in both directions. SQLite alone
// would treat an unbound placeholder as NULL, so a forgotten value could be stored unnoticed.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatementError,
    ::testing::Values(
        StatementErrorCase{"NoSuchTable", QStringLiteral("select * from nowhere"), {}, "no such table: nowhere"},
        StatementErrorCase{"Syntax", QStringLiteral("selec 1"), {}, "syntax error"},
        StatementErrorCase{"Constraint", QStringLiteral("insert into t values (?)"), {QStringLiteral("x")},
                           "UNIQUE constraint failed"},
        StatementErrorCase{"TooFewValues", QStringLiteral("insert into t values (?)"), {},
                           "1 placeholders but 0 values"},
        StatementErrorCase{"TooManyValues", QStringLiteral("select * from t"), {1}, "0 placeholders but 1 values"},
        StatementErrorCase{"TwoStatements", QStringLiteral("insert into t values ('y'); delete from t"), {},
                           "Only one statement"},
        StatementErrorCase{"SecondStatementAfterAComment",
                           QStringLiteral("insert into t values ('y'); -- note\n delete from t"), {}, "Only one statement"},
        StatementErrorCase{"Empty", QStringLiteral("  "), {}, "no statement"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Connection, CommentsAndSemicolonsAfterTheStatementAreNoSecondStatement)
{
    DbTestFile file;
    auto cn = file.open();
    cn->Execute(QStringLiteral("create table t(a)"));
    // The search for a second statement must skip blanks, comments and lone semicolons. A check
    // that refused any text after the first semicolon would fail on all three.
    for (const char *text : {"insert into t values (?);", "insert into t values (?); -- the last one",
                             "insert into t values (?) /* one */ ; ; /* two */ \n -- three"}) {
        qint32 affected = 0;
        EXPECT_NO_THROW(cn->Execute(QString::fromLatin1(text), {1}, &affected)) << text;
        EXPECT_EQ(affected, 1) << text;
    }
    EXPECT_EQ(cn->Execute(QStringLiteral("select count(*) from t -- all"))->Fields(0).toInt(), 3);
}

TEST(Connection, ValuesNeverBecomeStatementText)
{
    DbTestFile file;
    auto cn = file.open();
    cn->Execute(QStringLiteral("create table t(a text)"));
    const QStringList nasty{QStringLiteral("'; drop table t; --"), QStringLiteral("%"), QStringLiteral("_"),
                            QStringLiteral("\"quoted\""), QStringLiteral("?")};
    // One insert per value keeps the row ids in list order, which the query below sorts by.
    for (const QString &v : nasty)
        cn->Execute(QStringLiteral("insert into t values (?)"), {v});
    // The bound % works as a pattern for LIKE and matches each stored text, whereas the stored "%"
    // and "_" are plain data. Getting the whole list back also shows that the table was not
    // dropped.
    RecordsetPtr rs = cn->Execute(QStringLiteral("select a from t where a like ? order by rowid"), {QStringLiteral("%")});
    QStringList back;
    for (; !rs->Eof(); rs->MoveNext())
        back << rs->Fields(QStringLiteral("a")).toString();
    EXPECT_EQ(back, nasty);
}

TEST(Connection, DroppedLineIsAnErrorUntilReopened)
{
    DbTestFile file;
    auto cn = file.open();
    cn->Execute(QStringLiteral("create table t(a)"));
    // Database() gives access to the Qt connection underneath, so it can be closed without
    // Connection learning of it.
    cn->Database().close(); // behind the object's back
    EXPECT_EQ(errorOf([&] { cn->Execute(QStringLiteral("select * from t")); }),
              QStringLiteral("The connection to the database was lost."));
    EXPECT_EQ(cn->State(), Db::adStateOpen) << "open from our side until Close";
    // Close must come first even though the line is gone: the state is still open, and Open would
    // raise an error on it.
    cn->Close();
    cn->Open();
    EXPECT_EQ(cn->Execute(QStringLiteral("select count(*) from t"))->Fields(0).toInt(), 0);
}

TEST(Connection, LockedDatabaseSaysSoInPlainWords)
{
    DbTestFile file;
    auto cn = file.open();
    cn->Execute(QStringLiteral("create table t(a)"));
    // A short wait keeps the test quick. It is set before the second connection opens, which is
    // the one that will run into the lock.
    Connection::SetBusyTimeoutOverride(50);
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(file.path().toUtf8().constData(), &other), SQLITE_OK);
    // The lock is held through the plain SQLite interface, outside Connection. In write-ahead mode
    // it blocks other writers but not readers, so the second connection can open and fails only at
    // its insert.
    ASSERT_EQ(sqlite3_exec(other, "begin exclusive; insert into t values (1);", nullptr, nullptr, nullptr), SQLITE_OK);
    auto second = std::make_unique<Connection>();
    second->SetConnectionString(file.connectString());
    second->Open();
    EXPECT_EQ(errorOf([&] { second->Execute(QStringLiteral("insert into t values (2)")); }),
              QStringLiteral("公司数据库正被其他程序使用，请稍后再试！"));
    sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The override is static and would otherwise carry over into later tests.
    Connection::SetBusyTimeoutOverride(0);
    second->Execute(QStringLiteral("insert into t values (3)"));
    // Of the three inserts, the 1 was rolled back and the 2 was refused, so only the 3 is left.
    EXPECT_EQ(cn->Execute(QStringLiteral("select count(*) from t"))->Fields(0).toInt(), 1);
}

TEST(Connection, RefusedWritesSayWhyInPlainWords)
{
    struct Case {
        const char *name;
        // Brings the database into a state in which the next write fails. The connection is passed
        // by reference to its pointer, because the read-only case replaces it with a new one.
        std::function<void(DbTestFile &, std::unique_ptr<Connection> &)> refuse;
        QString text;
    } cases[] = {
        {"read-only file",
         [](DbTestFile &file, std::unique_ptr<Connection> &cn) {
             // A header asking for a newer writer opens read-only for every user, the superuser too.
             cn->Close();
             // Closed first, so that the header is not changed under an open connection.
             QFile f(file.path());
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // Byte 18 of the SQLite header holds the write version, and 3 is above the 2 used for
             // write-ahead logging. The read version in the next byte stays as it was, so the rows
             // can still be counted.
             ASSERT_TRUE(f.seek(18));
             ASSERT_EQ(f.write("\x03", 1), 1);
             f.close();
             // SQLite judges the header when it opens the file, so the change takes effect on a
             // new connection.
             cn = file.open();
         },
         QStringLiteral("公司数据库是只读的，修改没有保存！")},
        {"no room left",
         [](DbTestFile &, std::unique_ptr<Connection> &cn) {
             cn->Execute(QStringLiteral("pragma max_page_count=") +
                         cn->Execute(QStringLiteral("pragma page_count"))->Fields(0).toString());
         },
         QStringLiteral("磁盘空间不足，修改没有保存！")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DbTestFile file;
        auto cn = file.open();
        // The table and its row must be in place before refuse runs, since nothing can be written
        // afterwards.
        cn->Execute(QStringLiteral("create table t(a)"));
        cn->Execute(QStringLiteral("insert into t values (1)"));
        c.refuse(file, cn);
        // The value is far too large for free space in existing pages: at 4096 bytes a page,
        // 200000 bytes need about 49 more.
        EXPECT_EQ(errorOf([&] { cn->Execute(QStringLiteral("insert into t values (?)"), {QByteArray(200000, 'x')}); }),
                  c.text);
        EXPECT_EQ(cn->Execute(QStringLiteral("select count(*) from t"))->Fields(0).toInt(), 1) << "nothing half-written";
    }
}

TEST(Connection, SchemaPrefixDboReachesTheSameFile)
{
    DbTestFile file;
    auto cn = file.open();
    cn->Execute(QStringLiteral("create table t_UserMainIsShow(FUserID integer, FSubFNCString text)"));
    // SQLite reads the part before the dot as the name of a database. The row is written through
    // dbo and read without it, so both names must lead to the same table.
    cn->Execute(QStringLiteral("insert into dbo.t_UserMainIsShow values (?, ?)"), {7, QStringLiteral("(1,2)")});
    RecordsetPtr rs = cn->Execute(QStringLiteral("select FSubFNCString from t_UserMainIsShow where FUserID=?"), {7});
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("(1,2)"));
}

TEST(Connection, EachConnectionHasItsOwnQtConnectionName)
{
    DbTestFile file;
    auto a = file.open();
    auto b = file.open();
    // Qt replaces an existing connection when another is added under the same name, so a shared
    // name would cut off the first object.
    EXPECT_NE(a->Database().connectionName(), b->Database().connectionName());
    // Copied before the reset, as the object can no longer be asked afterwards.
    const QString name = a->Database().connectionName();
    a.reset();
    EXPECT_FALSE(QSqlDatabase::contains(name)) << "released with the object";
}

} // namespace
