/*
 * Checks the naming rules for exchanged entries through the static functions of ExchangeNames,
 * UniqueFileNames and the id builders of record_ids. Parameterised suites feed date texts to
 * dateOf and file names to noteOf, while plain tests build names with day, note, article and
 * yearSummary and read them back with dayOf, noteOf and articleTitleOf, so each name grammar is
 * tested in both directions. The last tests pin how titles lose path characters, how names are cut
 * to 255 UTF-8 bytes at a whole character, and how a name taken twice gets a number.
 */
#include "core/exchange_names.h"
#include "core/record_ids.h"

#include <gtest/gtest.h>

using core::ExchangeNames;
using core::UniqueFileNames;

namespace {

// One text for dateOf and whether it must give a valid QDate.
struct DateCase {
    const char* text;
    bool valid;
};

class ExchangeDates : public ::testing::TestWithParam<DateCase> {};

// A file name for noteOf. read says whether noteOf returns a value at all; date and title are
// checked only when it does, and an invalid QDate means the name has no date part.
struct NoteCase {
    const char* name;
    bool read;
    QDate date;
    const char* title;
};

class ExchangeNoteNames : public ::testing::TestWithParam<NoteCase> {};

} // namespace

// Only validity is compared here, so this suite pins which texts are accepted; the date that comes
// out is checked in the next test.
TEST_P(ExchangeDates, OnlyYearMonthDayWithDashesIsADate) {
    EXPECT_EQ(ExchangeNames::dateOf(QString::fromUtf8(GetParam().text)).isValid(),
              GetParam().valid);
}

// All four spellings with one- or two-digit month and day reach the same date, and dayOf and
// noteOf read the date part the same way.
TEST(ExchangeDateText, MonthAndDayReadWithOrWithoutTheirLeadingZero) {
    for (const char* text : {"2026-1-5", "2026-01-05", "2026-01-5", "2026-1-05"})
        EXPECT_EQ(ExchangeNames::dateOf(QString::fromUtf8(text)), QDate(2026, 1, 5)) << text;
    EXPECT_EQ(ExchangeNames::dateOf(QStringLiteral("2024-12-31")), QDate(2024, 12, 31));
    EXPECT_EQ(ExchangeNames::dayOf(QStringLiteral("2026-1-5.rtf")), QDate(2026, 1, 5));
    EXPECT_EQ(ExchangeNames::noteOf(QStringLiteral("2026-1-5@旅行.txt"))->date, QDate(2026, 1, 5));
}

// 2024-02-29 passes because 2024 is a leap year, while 2023-02-29, month 13, month 0 and day 0
// fail. Three-digit fields, a two-digit year, slashes, full-width digits, empty fields, leading or
// trailing whitespace or line ends, and any text after the day are each rejected.
INSTANTIATE_TEST_SUITE_P(
    Names, ExchangeDates,
    ::testing::Values(DateCase{"2024-05-03", true}, DateCase{"2024-02-29", true},
                      DateCase{"2023-02-29", false}, DateCase{"2024-13-01", false},
                      DateCase{"2024-5-3", true}, DateCase{"2024-2-29", true},
                      DateCase{"2023-2-29", false}, DateCase{"2024-0-5", false},
                      DateCase{"2024-1-0", false}, DateCase{"2024-001-05", false},
                      DateCase{"2024-01-005", false}, DateCase{"24-1-5", false},
                      DateCase{"2024--5", false}, DateCase{"2024-1-", false},
                      DateCase{"2024-1-5' or '1'='1", false}, DateCase{"2024/05/03", false},
                      DateCase{"2024-05-03 ", false}, DateCase{"2024-05-03x", false},
                      DateCase{"2024-05-03' or '1'='1", false}, DateCase{"#2024-05-03#", false},
                      DateCase{"２０２４-05-03", false}, DateCase{"", false},
                      DateCase{"日记", false}, DateCase{"2024-05-20\n", false},
                      DateCase{"2024-05-20\r\n", false}, DateCase{"\n2024-05-20", false}));

TEST(ExchangeDayNames, TheNameWithoutItsExtensionIsTheDay) {
    EXPECT_EQ(ExchangeNames::dayOf(QStringLiteral("2024-05-03.rtf")), QDate(2024, 5, 3));
    EXPECT_EQ(ExchangeNames::dayOf(QStringLiteral("2024-05-03.txt")), QDate(2024, 5, 3));
    // Four characters are dropped whatever they are.
    EXPECT_FALSE(ExchangeNames::dayOf(QStringLiteral("2024-05-03.text")).isValid());
    // The stem before the extension is 2024-05-03@旅行, which is not a date, so dayOf refuses a note
    // name.
    EXPECT_FALSE(ExchangeNames::dayOf(QStringLiteral("2024-05-03@旅行.rtf")).isValid());
    // Dropping the four characters leaves an empty stem, which is no date.
    EXPECT_FALSE(ExchangeNames::dayOf(QStringLiteral(".rtf")).isValid());
    // A line end inside the date part keeps it from being read, both as a day and as the date of a
    // note.
    EXPECT_FALSE(ExchangeNames::dayOf(QStringLiteral("2024-05-20\n.txt")).isValid());
    EXPECT_FALSE(ExchangeNames::noteOf(QStringLiteral("2024-05-20\n@旅行.txt")));
    // A name shorter than the four dropped characters yields an empty stem.
    EXPECT_EQ(ExchangeNames::stem(QStringLiteral("ab")), QString());
}

// ASSERT ends the test when presence differs, so the dereferences below run only on a value that
// was read.
TEST_P(ExchangeNoteNames, DateAndTitleAreReadFromTheName) {
    const NoteCase& c = GetParam();
    const auto note = ExchangeNames::noteOf(QString::fromUtf8(c.name));
    ASSERT_EQ(note.has_value(), c.read);
    if (!c.read)
        return;
    EXPECT_EQ(note->date, c.date);
    EXPECT_EQ(note->title, QString::fromUtf8(c.title));
}

// The title ends at the second @, so the batch id after it is not part of the title. An empty
// title between two @ is read as empty. A name with no @ is all title and has no date, quotes
// included. A date part that is no real day, or text before @ that is not a date, makes noteOf
// return nothing.
INSTANTIATE_TEST_SUITE_P(
    Names, ExchangeNoteNames,
    ::testing::Values(NoteCase{"2024-05-03@旅行.rtf", true, QDate(2024, 5, 3), "旅行"},
                      NoteCase{"2024-05-03@Trip@2024-05-03 14-30-05-0001.rtf", true,
                               QDate(2024, 5, 3), "Trip"},
                      NoteCase{"2024-05-03@@.txt", true, QDate(2024, 5, 3), ""},
                      NoteCase{"随笔.txt", true, QDate(), "随笔"},
                      NoteCase{"O'Brien ' or '1'='1.txt", true, QDate(), "O'Brien ' or '1'='1"},
                      NoteCase{"2024-02-30@坏日期.txt", false, QDate(), ""},
                      NoteCase{"备注@旅行.txt", false, QDate(), ""}));

// Unlike a note title, an article title keeps every later @; the number before the first @ is
// dropped, and a name without any @ is title from start to stem.
TEST(ExchangeArticleNames, TheTitleIsEverythingAfterTheFirstAt) {
    EXPECT_EQ(ExchangeNames::articleTitleOf(QStringLiteral("3@Budget@2024.txt")),
              QStringLiteral("Budget@2024"));
    EXPECT_EQ(ExchangeNames::articleTitleOf(QStringLiteral("1@预算.rtf")), QStringLiteral("预算"));
    EXPECT_EQ(ExchangeNames::articleTitleOf(QStringLiteral("会议纪要.rtf")),
              QStringLiteral("会议纪要"));
}

// Each kind of entry has its own pattern: the year text is followed by 度总结, a day is its date
// alone, a note is date@title@id, and an article is number@title, all ending in .rtf.
TEST(ExchangeExportNames, EachEntryIsNamedByItsGrammar) {
    EXPECT_EQ(ExchangeNames::yearSummary(QStringLiteral("2024年")),
              QStringLiteral("2024年度总结.rtf"));
    EXPECT_EQ(ExchangeNames::day(QStringLiteral("2024-05-03")), QStringLiteral("2024-05-03.rtf"));
    EXPECT_EQ(ExchangeNames::note(QStringLiteral("2024-05-03"), QStringLiteral("旅行"),
                                  QStringLiteral("tesmora-2024-05-03 14-30-05")),
              QStringLiteral("2024-05-03@旅行@tesmora-2024-05-03 14-30-05.rtf"));
    EXPECT_EQ(ExchangeNames::article(0, QStringLiteral("项目资料")),
              QStringLiteral("0@项目资料.rtf"));
}

// Names built for export read back to the same date, title and day, including an article title
// that itself holds an @.
TEST(ExchangeExportNames, ExportedNamesImportBackToTheSameEntries) {
    const QString note = ExchangeNames::note(QStringLiteral("2024-05-03"), QStringLiteral("旅行"),
                                             QStringLiteral("2024-05-03 14-30-05-0000"));
    const auto read = ExchangeNames::noteOf(note);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->date, QDate(2024, 5, 3));
    EXPECT_EQ(read->title, QStringLiteral("旅行"));
    EXPECT_EQ(
        ExchangeNames::articleTitleOf(ExchangeNames::article(2, QStringLiteral("Budget@2024"))),
        QStringLiteral("Budget@2024"));
    EXPECT_EQ(ExchangeNames::dayOf(ExchangeNames::day(QStringLiteral("2024-05-03"))),
              QDate(2024, 5, 3));
}

// Slashes, backslashes, .. and line breaks must not survive into the article name, and .rtf stays
// at the end whatever the title.
TEST(ExchangeExportNames, TitlesCannotLeaveTheFolder) {
    for (const QString& title :
         {QStringLiteral("../../逃逸"), QStringLiteral("a/b\\c"), QStringLiteral(".."),
          QStringLiteral("/etc/passwd"), QStringLiteral("换行\n\t标题"),
          QStringLiteral("..\\..\\windows")}) {
        const QString name = ExchangeNames::article(1, title);
        EXPECT_FALSE(name.contains(QLatin1Char('/'))) << name.toStdString();
        EXPECT_FALSE(name.contains(QLatin1Char('\\'))) << name.toStdString();
        EXPECT_FALSE(name.contains(QStringLiteral(".."))) << name.toStdString();
        EXPECT_FALSE(name.contains(QLatin1Char('\n'))) << name.toStdString();
        EXPECT_TRUE(name.endsWith(QStringLiteral(".rtf"))) << name.toStdString();
    }
    // A slash is removed rather than replaced, and quote characters are kept as written.
    EXPECT_EQ(ExchangeNames::article(1, QStringLiteral("a/b")), QStringLiteral("1@ab.rtf"));
    EXPECT_EQ(ExchangeNames::article(1, QStringLiteral("O'Brien ' or '1'='1")),
              QStringLiteral("1@O'Brien ' or '1'='1.rtf"));
}

TEST(ExchangeUniqueNames, ASecondEntryOfTheSameNameGetsANumber) {
    UniqueFileNames names;
    EXPECT_EQ(names.take(QStringLiteral("1@预算.rtf")), QStringLiteral("1@预算.rtf"));
    EXPECT_EQ(names.take(QStringLiteral("1@预算.rtf")), QStringLiteral("1@预算 (2).rtf"));
    EXPECT_EQ(names.take(QStringLiteral("1@预算.rtf")), QStringLiteral("1@预算 (3).rtf"));
    EXPECT_EQ(names.take(QStringLiteral("1@Budget.rtf")), QStringLiteral("1@Budget.rtf"));
    EXPECT_EQ(names.take(QStringLiteral("1@BUDGET.rtf")), QStringLiteral("1@BUDGET (2).rtf"));
    // A title that carries an argument marker is copied as it is.
    EXPECT_EQ(names.take(QStringLiteral("1@%1%2.rtf")), QStringLiteral("1@%1%2.rtf"));
    EXPECT_EQ(names.take(QStringLiteral("1@%1%2.rtf")), QStringLiteral("1@%1%2 (2).rtf"));
}

// A name past the file system's 255 bytes loses the end of its title, never
// half a character, and keeps what stands around the title.
TEST(ExchangeExportNames, LongTitlesAreCutAtACharacterToFit) {
    // Each 文 takes 3 UTF-8 bytes and 1@ plus .rtf take 6, so (255 − 6) / 3 = 83 characters fit,
    // which is why the result is exactly 255 bytes; 20 characters fit uncut.
    const QString chinese(100, QChar(0x6587));
    EXPECT_EQ(ExchangeNames::article(1, chinese), "1@" + chinese.left(83) + ".rtf");
    EXPECT_EQ(ExchangeNames::article(1, chinese).toUtf8().size(), 255);
    EXPECT_EQ(ExchangeNames::article(1, chinese.left(20)), "1@" + chinese.left(20) + ".rtf");

    // Each emoji is 4 UTF-8 bytes and two UTF-16 units. With 1@a and .rtf taking 7 bytes, 248 / 4
    // = 62 emoji fit, so the cut falls between whole surrogate pairs.
    const QString faces = "a" + QStringLiteral("😀").repeated(100);
    const QString cut = ExchangeNames::article(1, faces);
    EXPECT_EQ(cut, "1@a" + QStringLiteral("😀").repeated(62) + ".rtf");

    // In a note only the title shrinks: the date, both @ and the batch id stay whole around it.
    const QString note =
        ExchangeNames::note("2024-05-03", chinese, QStringLiteral("2024-05-03 10-11-12-0000"));
    EXPECT_TRUE(note.startsWith("2024-05-03@文文"));
    EXPECT_TRUE(note.endsWith("文@2024-05-03 10-11-12-0000.rtf"));
    EXPECT_LE(note.toUtf8().size(), 255);
    // The title read back from the cut note is no longer than 83 characters, so left(83) returns
    // it unchanged.
    EXPECT_EQ(ExchangeNames::noteOf(note)->title, ExchangeNames::noteOf(note)->title.left(83));

    UniqueFileNames names;
    const QString first = names.take(ExchangeNames::article(1, chinese));
    // Once cut to 83 characters the longer title ends up the same name as the first, so take has
    // to number it.
    const QString second = names.take(ExchangeNames::article(1, chinese + "二"));
    EXPECT_EQ(first, "1@" + chinese.left(83) + ".rtf");
    // " (2)" adds 4 bytes to a name already at 255, so two characters (6 bytes) leave the title:
    // 83 − 2 = 81, giving 253 bytes.
    EXPECT_EQ(second, "1@" + chinese.left(81) + " (2).rtf");
    EXPECT_LE(second.toUtf8().size(), 255);
}

// Ids are the time with dashes for colons plus a four-digit zero-padded place in the batch, so
// place 12 becomes 0012. An article id starts with the user and a dash, and userTimeId has no
// place part.
TEST(ExchangeIds, ImportedIdsCarryTheirPlaceInTheBatch) {
    const QDateTime when(QDate(2024, 5, 15), QTime(14, 30, 5));
    EXPECT_EQ(core::importedNoteId(when, 0), QStringLiteral("2024-05-15 14-30-05-0000"));
    EXPECT_EQ(core::importedNoteId(when, 12), QStringLiteral("2024-05-15 14-30-05-0012"));
    EXPECT_EQ(core::importedArticleId(QStringLiteral("张三"), when, 3),
              QStringLiteral("张三-2024-05-15 14-30-05-0003"));
    EXPECT_EQ(core::userTimeId(QStringLiteral("zhang"), when),
              QStringLiteral("zhang-2024-05-15 14-30-05"));
}
