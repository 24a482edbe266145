/*
 * Tests Query, a record set over a Connection with a current row, an edit buffer and the states
 * Browse, Edit and Insert. It covers navigation with bof, eof and recNo, typed field reads and
 * display formats, and locate. It covers edit, insert, post, cancel and remove, and requery and
 * bookmarks keeping the place. It also covers in-memory sort, the afterScroll and rowsReset
 * signals with controls disabled, blob fields to and from files, batch updates, and field names
 * for joins. The fixture fills my_money with three rows and opens q ordered by id, and each change
 * is checked in the file through Connection::scalar.
 */
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "support/data_file.h"
#include "support/refusing_disk.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

class QueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        file.open(c);
        c.execute("create table my_money ([id] nvarchar(128) primary key not null, [projectid] "
                  "nvarchar(128), [atdate] datetime, [amount] float, [note] nvarchar(255), "
                  "[photo] image, [n] integer)");
        const char* rows[][4] = {{"1", "工资", "2024-01-05", "8000.5"},
                                 {"2", "房租", "2024-01-06", "-2500"},
                                 {"3", "O'Brien's 书", "2024-01-07 09:30:00", "-88.125"}};
        // Amounts are converted to double before binding, so the column holds numbers. Row 3 has a
        // time part that the format cases use.
        for (auto& r : rows)
            c.execute("insert into my_money (id,projectid,atdate,amount) values (?,?,?,?)",
                      {r[0], QString::fromUtf8(r[1]), r[2], QString(r[3]).toDouble()});
        q.setSql("select * from my_money order by id");
        q.open();
    }

    // Walks from first until eof, so it leaves q past the last row with eof set.
    QStringList ids() {
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field("id").asString();
        return out;
    }

    DataFile file;
    Connection c;
    Query q{c};
};

} // namespace

TEST_F(QueryTest, WalksRowsWithFirstNextPriorLastAndEof) {
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_EQ(ids(), QStringList({"1", "2", "3"}));
    // After stepping past the last row, eof holds and recNo stays at 3.
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.recNo(), 3);
    q.last();
    // recNo counts from one, so prior from the last record gives 2.
    q.prior();
    EXPECT_EQ(q.recNo(), 2);
    q.first();
    // Prior at the first record sets bof but leaves recNo at 1.
    q.prior();
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(q.recNo(), 1);

    Query empty(c);
    empty.setSql("select * from my_money where id='none'");
    empty.open();
    EXPECT_TRUE(empty.eof());
    // An empty result has recNo 0, and edit on it throws.
    EXPECT_EQ(empty.recNo(), 0);
    EXPECT_THROW(empty.edit(), Error);
}

TEST_F(QueryTest, FieldsReadAsEachTypeAndDisplayFormat) {
    // moveTo counts from zero, so 2 is the third record, id 3.
    q.moveTo(2);
    EXPECT_EQ(q.field("PROJECTID").asString(), QStringLiteral("O'Brien's 书"));
    EXPECT_DOUBLE_EQ(q.field("amount").asFloat(), -88.125);
    EXPECT_DOUBLE_EQ(q.field("amount").asCurrency(), -88.125);
    // asInteger drops the fraction of -88.125, giving -88.
    EXPECT_EQ(q.field("amount").asInteger(), -88);
    EXPECT_EQ(q.field("atdate").asDateTime(), QDateTime(QDate(2024, 1, 7), QTime(9, 30)));
    // The fixture never sets note, so it is null.
    EXPECT_TRUE(q.field("note").isNull());
    EXPECT_THROW(q.field("missing"), Error);

    // With two decimals, -88.125 shows as -88.13. mm is the month and nn the minute. An empty
    // format gives the default text, which keeps the seconds and the full value.
    struct Case {
        const char* field;
        const char* format;
        const char* shown;
    } cases[] = {
        {"amount", "0.00", "-88.13"},           {"amount", "#,##0.00", "-88.13"},
        {"atdate", "yyyy-mm-dd", "2024-01-07"}, {"atdate", "yyyy-mm-dd hh:nn", "2024-01-07 09:30"},
        {"atdate", "", "2024-01-07 09:30:00"},  {"amount", "", "-88.125"}};
    for (const Case& k : cases) {
        q.setDisplayFormat(k.field, k.format);
        EXPECT_EQ(q.field(k.field).displayText(), k.shown) << k.field << " " << k.format;
    }
    q.first();
    // The thousands separator shows 8000.5 as 8,000.50.
    q.setDisplayFormat("amount", "#,##0.00");
    EXPECT_EQ(q.field("amount").displayText(), "8,000.50");
}

TEST_F(QueryTest, LocateFindsOrLeavesTheRowAlone) {
    EXPECT_TRUE(q.locate("projectid", QStringLiteral("房租")));
    EXPECT_EQ(q.recNo(), 2);
    // A failed locate leaves the query on the row it was on.
    EXPECT_FALSE(q.locate("projectid", "' or '1'='1"));
    EXPECT_EQ(q.recNo(), 2);
    // With case ignored and the last argument true, o'brien finds O'Brien's 书, though it matches
    // only the beginning.
    EXPECT_TRUE(q.locate("projectid", QStringLiteral("o'brien"), Qt::CaseInsensitive, true));
    EXPECT_EQ(q.recNo(), 3);
    // A double key matches record 1's amount of 8000.5.
    EXPECT_TRUE(q.locate("amount", 8000.5));
    EXPECT_EQ(q.recNo(), 1);
}

TEST_F(QueryTest, EditInsertPostCancelDeleteReachTheFile) {
    q.locate("id", "2");
    q.edit();
    q.field("projectid").setString("' or '1'='1");
    q.field("atdate").setDate(QDate(2024, 3, 1));
    q.post();
    EXPECT_EQ(c.scalar("select projectid from my_money where id='2'").toString(), "' or '1'='1");
    // The posted date is read back from the file as 2024-03-01.
    EXPECT_EQ(c.scalar("select atdate from my_money where id='2'").toString(), "2024-03-01");

    q.edit();
    q.field("projectid").setString("不保存");
    q.cancel();
    EXPECT_EQ(q.field("projectid").asString(), "' or '1'='1");

    q.append();
    q.field("id").setString("4");
    q.field("projectid").setString(QStringLiteral("新收入"));
    // Midnight on 1899-12-30 is stored as null, as the count below checks.
    q.field("atdate").setDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    q.post();
    EXPECT_EQ(q.recordCount(), 4);
    EXPECT_EQ(c.scalar("select count(*) from my_money where id='4' and atdate is null").toInt(), 1);

    q.insert();
    // Cancelling an insert drops the blank row, so the count stays at 4.
    q.cancel();
    EXPECT_EQ(q.recordCount(), 4);

    q.locate("id", "1");
    q.remove();
    EXPECT_EQ(q.recordCount(), 3);
    // Removing record 1 leaves the query on the next record, id 2.
    EXPECT_EQ(q.field("id").asString(), "2");
    EXPECT_EQ(c.scalar("select count(*) from my_money").toInt(), 3);

    // A failed post keeps the user's values in the edit buffer.
    q.append();
    q.field("id").setString("2");
    // Id 2 already exists, so post throws. The query stays in Insert with the typed id kept.
    EXPECT_THROW(q.post(), Error);
    EXPECT_EQ(q.state(), Query::State::Insert);
    EXPECT_EQ(q.field("id").asString(), "2");
    q.cancel();
}

TEST_F(QueryTest, RequeryAndBookmarksKeepThePlace) {
    q.locate("id", "3");
    const Bookmark mark = q.bookmark();
    c.execute("insert into my_money (id) values ('0')");
    // Requery stays on id 3 although the new id '0' sorts ahead of it, and the bookmark still
    // finds it later.
    q.requery();
    EXPECT_EQ(q.recordCount(), 4);
    EXPECT_EQ(q.field("id").asString(), "3");
    q.first();
    EXPECT_TRUE(q.gotoBookmark(mark));
    EXPECT_EQ(q.field("id").asString(), "3");
}

// The record in the place of one that is gone is another record, which the
// listeners see, also where it sits in the same place.
TEST_F(QueryTest, RequeryOntoTheRecordInAGoneOnesPlaceScrolls) {
    q.first();
    QSignalSpy scroll(&q, &Query::afterScroll);
    c.execute("delete from my_money where id='1'");
    // With id 1 gone, the query lands on id 2 at the same position and emits afterScroll once.
    q.requery();
    EXPECT_EQ(q.field("id").asString(), "2");
    EXPECT_EQ(scroll.count(), 1);
}

TEST_F(QueryTest, SortOrdersLoadedRowsAndEmptyRestores) {
    // Amounts -2500, -88.125 and 8000.5 give ids 2, 3 and 1.
    q.setSort("amount ASC");
    EXPECT_EQ(ids(), QStringList({"2", "3", "1"}));
    q.setSort("projectid DESC, id ASC");
    // projectid descending gives 房租, 工资, then O'Brien's 书, which are ids 2, 1 and 3.
    EXPECT_EQ(ids(), QStringList({"2", "1", "3"}));
    q.setSort("");
    EXPECT_EQ(ids(), QStringList({"1", "2", "3"}));
    // Sorting on a field the query lacks throws.
    EXPECT_THROW(q.setSort("nothing ASC"), Error);
}

TEST_F(QueryTest, SignalsAndDisabledControls) {
    QSignalSpy scroll(&q, &Query::afterScroll);
    QSignalSpy reset(&q, &Query::rowsReset);
    q.next();
    q.next();
    EXPECT_EQ(scroll.count(), 2);
    // While controls are disabled, requery and sort send no rowsReset. enableControls sends a
    // single one for both.
    q.disableControls();
    q.requery();
    q.setSort("id DESC");
    EXPECT_EQ(reset.count(), 0);
    q.enableControls();
    EXPECT_EQ(reset.count(), 1);
    // Reopening emits afterScroll at least once more.
    q.open();
    EXPECT_GE(scroll.count(), 3);
}

TEST_F(QueryTest, BlobsToAndFromBytesAndFiles) {
    TempFolder folder;
    QByteArray bytes(300000, '\0');
    // 300000 bytes of a varying pattern, so a cut or shifted copy would not compare equal.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    QFile source(folder.file("照片.jpg"));
    source.open(QIODevice::WriteOnly);
    source.write(bytes);
    source.close();

    q.first();
    q.edit();
    q.field("photo").loadFromFile(source.fileName());
    q.post();
    // The bytes are read after requery, so they come back from the file rather than from the edit
    // buffer.
    q.requery();
    EXPECT_EQ(q.field("photo").asBytes(), bytes);
    q.field("photo").saveToFile(folder.file("导出.jpg"));
    QFile out(folder.file("导出.jpg"));
    out.open(QIODevice::ReadOnly);
    EXPECT_EQ(out.readAll(), bytes);
    // Saving into a folder that does not exist throws, and so does loading a missing file.
    EXPECT_THROW(q.field("photo").saveToFile(folder.file("没有/文件夹/x.jpg")), Error);
    q.edit();
    EXPECT_THROW(q.field("photo").loadFromFile(folder.file("没有.jpg")), Error);
}

// A file that the disk refuses is not left behind cut short in place of
// the one that was there.
TEST_F(QueryTest, ABlobTheDiskRefusesKeepsTheOldFileAndSaysWhy) {
    TempFolder folder;
    const QString path = folder.file("下载的照片.jpg");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old picture");
    old.close();
    q.first();
    q.edit();
    q.field("photo").setBytes(QByteArray(2000, 'p'));
    q.post();
    try {
        // While limit exists, the 2000-byte save is refused with the 文件过大 message naming the path.
        const FileSizeLimit limit(100);
        q.field("photo").saveToFile(path);
        ADD_FAILURE() << "written past the limit";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("无法写入文件“%1”：文件过大").arg(QDir::toNativeSeparators(path)));
    }
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old picture");
    // The folder holds only the original file, so nothing partial is left beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"下载的照片.jpg"});
}

TEST_F(QueryTest, BatchUpdatesAreAppliedTogetherOrForgotten) {
    // Under batch updates, post and remove stay pending, and the file keeps 3 rows and a null
    // note.
    q.setBatchUpdates(true);
    q.first();
    q.edit();
    q.field("note").setString(QStringLiteral("批量"));
    q.post();
    q.next();
    q.remove();
    EXPECT_TRUE(q.hasPendingUpdates());
    EXPECT_EQ(c.scalar("select count(*) from my_money").toInt(), 3);
    // cancelUpdates restores the removed row and drops the note.
    q.cancelUpdates();
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_TRUE(c.scalar("select note from my_money where id='1'").isNull());

    q.first();
    q.edit();
    q.field("note").setString(QStringLiteral("批量"));
    q.post();
    q.last();
    q.remove();
    // Applying writes the note and the delete together, leaving 2 rows.
    q.applyUpdates();
    EXPECT_FALSE(q.hasPendingUpdates());
    EXPECT_EQ(c.scalar("select note from my_money where id='1'").toString(),
              QStringLiteral("批量"));
    EXPECT_EQ(c.scalar("select count(*) from my_money").toInt(), 2);
}

TEST_F(QueryTest, ComputedResultsCannotBePosted) {
    Query sums(c);
    sums.setSql("select sum(amount) as total from my_money");
    sums.open();
    sums.edit();
    sums.field("total").setFloat(1);
    // Edit and setFloat succeed on the sum, but post throws.
    EXPECT_THROW(sums.post(), Error);
}

TEST_F(QueryTest, ColumnsOfASubSelectAreNamedByTheirColumn) {
    const QString joined =
        QStringLiteral(" from my_money as a join (select id,amount,projectid from my_money where "
                       "projectid<>'O''Brien''s 书') as b on a.id=b.id order by a.id");
    struct Case {
        const char* columns;
        QStringList names;
    };
    // A qualified column is named by its bare column name unless two share it, in which case the
    // qualified names stay. An alias wins, and an expression keeps its text.
    const Case cases[] = {
        {"a.id,b.amount,b.[projectid]", {"id", "amount", "projectid"}},
        {"a.id,b.id", {"a.id", "b.id"}},
        {"b.amount as 金额,count(b.id)", {"金额", "count(b.id)"}},
    };
    for (const Case& t : cases) {
        Query sub(c);
        sub.setSql(QStringLiteral("select ") + t.columns + joined);
        sub.open();
        QStringList names;
        for (int i = 0; i < sub.fieldCount(); ++i)
            names << sub.fieldName(i);
        EXPECT_EQ(names, t.names) << t.columns;
    }

    Query sub(c);
    sub.setSql(QStringLiteral("select a.id,b.amount,b.projectid") + joined);
    sub.open();
    EXPECT_DOUBLE_EQ(sub.field("amount").asFloat(), 8000.5);
    EXPECT_EQ(sub.field("projectid").asString(), QStringLiteral("工资"));
    EXPECT_EQ(sub.recordCount(), 2) << "the sub-select leaves out O'Brien's row";
}

TEST_F(QueryTest, ManyRowsSurviveSortEditInsertDeleteBookmarksAndRequery) {
    c.execute("create table my_work ([id] nvarchar(20) primary key not null, [person] "
              "nvarchar(50), [days] integer)");
    auto personOf = [](int i) {
        // Every i divisible by 3 (0, 3, 6 and so on) gets the quoted text, and the others get 张三.
        return i % 3 ? QStringLiteral("张三") : QStringLiteral("' or '1'='1");
    };
    {
        // The 5000 inserts run in one transaction, committed at the end.
        Transaction t(c);
        for (int i = 0; i < 5000; ++i)
            c.execute("insert into my_work values (?,?,?)",
                      {QStringLiteral("w%1").arg(i, 4, 10, QLatin1Char('0')), personOf(i), i});
        t.commit();
    }
    Query w(c);
    w.setSql("select * from my_work order by id");
    w.open();
    ASSERT_EQ(w.recordCount(), 5000);

    // After the sort the query stays on w0000, now the last of 5000 records.
    w.setSort("days DESC");
    EXPECT_EQ(w.field("id").asString(), "w0000");
    EXPECT_EQ(w.recNo(), 5000);
    w.first();
    EXPECT_EQ(w.field("id").asString(), "w4999");

    ASSERT_TRUE(w.locate("id", "w2500"));
    w.edit();
    w.field("person").setString(QStringLiteral("李四 O'Brien"));
    w.post();
    EXPECT_EQ(c.scalar("select person from my_work where id='w2500'").toString(),
              QStringLiteral("李四 O'Brien"));

    w.append();
    w.field("id").setString("w9999");
    w.field("days").setInteger(99999);
    w.post();
    // w9999, with 99999 days, sorts first after sorting again.
    w.setSort("days DESC");
    w.first();
    EXPECT_EQ(w.field("id").asString(), "w9999");

    ASSERT_TRUE(w.locate("id", "w4999"));
    w.remove();
    // One record appended and one removed keep the count at 5000.
    EXPECT_EQ(w.recordCount(), 5000);
    EXPECT_EQ(c.scalar("select count(*) from my_work").toInt(), 5000);

    ASSERT_TRUE(w.locate("id", "w1234"));
    const Bookmark mark = w.bookmark();
    w.requery();
    EXPECT_EQ(w.field("id").asString(), "w1234");
    // An empty sort restores the statement's id order, and the bookmark still finds w1234.
    w.setSort("");
    w.first();
    EXPECT_TRUE(w.gotoBookmark(mark));
    EXPECT_EQ(w.field("id").asString(), "w1234");

    QStringList ids;
    for (int row = 0; row < w.recordCount(); ++row) {
        // value reads by row and column index without moving the current row.
        const QString id = w.value(row, 0).toString();
        const int i = id.mid(1).toInt();
        ids << id;
        // w2500 expects the edited text. w9999 expects empty text, since it was appended without a
        // person. Every other id expects personOf of its number.
        const QString person = id == "w2500"   ? QStringLiteral("李四 O'Brien")
                               : id == "w9999" ? QString()
                                               : personOf(i);
        ASSERT_EQ(w.value(row, 1).toString(), person) << id.toStdString();
    }
    QStringList sorted = ids;
    sorted.sort();
    // After the empty sort the rows follow id text order, with w9999 last.
    EXPECT_EQ(ids, sorted);
    EXPECT_EQ(ids.last(), "w9999");
}

TEST_F(QueryTest, FieldsAreFoundByNameWithoutRegardToCase) {
    Query n(c);
    n.setSql("select amount as 金额, projectid as ProjectID, note from my_money");
    n.open();
    // Lookup accepts a char pointer, a QString, a UTF-16 literal and a Latin-1 view, and ignores
    // case. The prefix not matches nothing.
    EXPECT_EQ(n.fieldIndex("金额"), 0);
    EXPECT_EQ(n.fieldIndex(QStringLiteral("金额")), 0);
    EXPECT_EQ(n.fieldIndex(u"金额"), 0);
    EXPECT_EQ(n.fieldIndex("projectid"), 1);
    EXPECT_EQ(n.fieldIndex(QStringLiteral("PROJECTID")), 1);
    EXPECT_EQ(n.fieldIndex(QLatin1StringView("Note")), 2);
    EXPECT_EQ(n.fieldIndex("not"), -1);
    EXPECT_EQ(n.fieldIndex("' or '1'='1"), -1);
    EXPECT_FALSE(n.hasField("没有"));
    EXPECT_THROW(n.field("没有"), Error);
}

TEST_F(QueryTest, StoredFilesStreamInAndOutInPieces) {
    TempFolder folder;
    auto writeFile = [](const QString& path, int size, char seed) {
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = char(i * 7 + seed);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return bytes;
    };
    const QString path = folder.file("大文件.bin");
    // Over three pieces, and not a whole number of them.
    const QByteArray bytes = writeFile(path, 3 * 1024 * 1024 + 123, 1);
    const int photo = q.fieldIndex("photo");

    q.append();
    q.field("id").setString("5");
    q.field("photo").loadFromFile(path);
    // holdsBytes is true for the loaded cell before and after post, and the display text is (BLOB)
    // rather than the content.
    EXPECT_TRUE(q.holdsBytes(q.currentRow(), photo));
    EXPECT_EQ(q.field("photo").displayText(), "(BLOB)");
    q.post();
    EXPECT_EQ(c.scalar("select photo from my_money where id='5'").toByteArray(), bytes);
    EXPECT_EQ(q.field("photo").asBytes(), bytes);
    EXPECT_TRUE(q.holdsBytes(q.currentRow(), photo));
    q.field("photo").saveToFile(folder.file("导出.bin"));
    QFile saved(folder.file("导出.bin"));
    saved.open(QIODevice::ReadOnly);
    EXPECT_EQ(saved.readAll(), bytes);

    // Into a row that exists, also as one of a batch of updates.
    const QByteArray other = writeFile(folder.file("另一个.bin"), 200000, 2);
    q.locate("id", "1");
    q.edit();
    q.field("photo").loadFromFile(folder.file("另一个.bin"));
    q.post();
    EXPECT_EQ(c.scalar("select photo from my_money where id='1'").toByteArray(), other);
    q.setBatchUpdates(true);
    q.locate("id", "2");
    q.edit();
    q.field("photo").loadFromFile(path);
    q.post();
    // Under batch updates, the posted photo stays out of the file until applyUpdates.
    EXPECT_TRUE(c.scalar("select photo from my_money where id='2'").isNull());
    q.applyUpdates();
    EXPECT_EQ(c.scalar("select photo from my_money where id='2'").toByteArray(), bytes);
    q.setBatchUpdates(false);

    // A file changed after it was chosen is refused, and nothing of the row
    // is written.
    q.append();
    q.field("id").setString("6");
    q.field("photo").loadFromFile(folder.file("另一个.bin"));
    // The source is overwritten with 100 bytes after loading. post then throws, stays in Insert
    // and writes no row.
    writeFile(folder.file("另一个.bin"), 100, 3);
    EXPECT_THROW(q.post(), Error);
    EXPECT_EQ(q.state(), Query::State::Insert);
    EXPECT_EQ(c.scalar("select count(*) from my_money where id='6'").toInt(), 0);
    q.cancel();
    q.locate("id", "1");
    q.edit();
    q.field("photo").loadFromFile(folder.file("另一个.bin"));
    q.field("note").setString(QStringLiteral("不应写入"));
    // The note changed too, yet the failed post writes neither the note nor the photo. Record 1
    // keeps its earlier photo.
    writeFile(folder.file("另一个.bin"), 300, 4);
    EXPECT_THROW(q.post(), Error);
    EXPECT_TRUE(c.scalar("select note from my_money where id='1'").isNull());
    EXPECT_EQ(c.scalar("select photo from my_money where id='1'").toByteArray(), other);
    q.cancel();
}
