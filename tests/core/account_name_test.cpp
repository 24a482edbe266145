/*
 * Checks that account names compare the way SQLite's NOCASE collation compares them: only ASCII
 * letters fold case, and every other character must match exactly. Each spelling pair goes through
 * isAccountName in both orders, through the sqlIsAccount fragment on a binary-collated column, and
 * through the engine's own collate nocase, and all three must agree. Further tests cover the
 * administrator check, locateAccountRow positioning a query, and a login that hands back the
 * account name as the list stores it rather than as typed.
 */
#include "core/account_name.h"

#include "core/bootstrap.h"
#include "core/database_settings.h"
#include "core/user_role.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/sql_text.h"
#include "support/data_file.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

struct NameCase {
    const char* name;    // as a row stores it
    const char* account; // as the account list holds it
    bool same;
};

// gtest names a failing case by this output, showing both spellings instead of raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name << " / " << c.account;
}

// Quotes, semicolons and spaces are ordinary characters here; a trailing space, an extra semicolon
// or an empty name each make the names differ.
const NameCase kNames[] = {
    {"ZHAO", "zhao", true},
    {"zhao", "ZHAO", true},
    {"Zhao", "zhao", true},
    {"Tesmora", "tesmora", true},
    {"TESMORA", "tesmora", true},
    {"赵Zhao", "赵zhao", true},
    {"O'Neil 赵", "o'neil 赵", true},
    {"' OR '1'='1", "' or '1'='1", true},
    {"zhao;drop", "ZHAO;DROP", true},
    // Only ASCII letters fold: full-width, accented and other scripts' letters
    // stay apart, as the engine keeps them.
    {"Ａｂ", "ＡＢ", false},
    {"Émile", "émile", false},
    {"Σοφία", "σοφία", false},
    {"STRASSE", "straße", false},
    // The Kelvin sign and the dotted capital I are no ASCII letters.
    {"\u212Aate", "kate", false},
    {"\u0130nci", "inci", false},
    {"zhao", "zhao ", false},
    {"' or '1'='1", "zhao", false},
    {"zhao;", "zhao", false},
    {"", "zhao", false},
};

class AccountNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(AccountNames, MatchInCAndInSqlAsTheEngineMatches) {
    const NameCase& c = GetParam();
    const QString name = QString::fromUtf8(c.name);
    const QString account = QString::fromUtf8(c.account);
    // Comparing in both orders shows the match is symmetric.
    EXPECT_EQ(isAccountName(name, account), c.same);
    EXPECT_EQ(isAccountName(account, name), c.same);

    // The SQL form gives the same answer, and a hostile name stays a text.
    DataFile file;
    // Each case uses its own data file, so rows from other cases never count.
    platform::db::Connection data;
    file.open(data);
    // The column uses binary collation, so any case folding must come from the sqlIsAccount
    // fragment and not from the column.
    data.execute(QStringLiteral("create table t (owner text collate binary)"));
    data.execute(QStringLiteral("insert into t values (?)"), {name});
    // The fragment is appended directly after the column name and must form the whole condition on
    // owner, with the account as text; a count of 1 means the stored row matched.
    EXPECT_EQ(
        data.scalar(QStringLiteral("select count(*) from t where owner") + sqlIsAccount(account))
            .toInt(),
        c.same ? 1 : 0);
    // The engine's own NOCASE agrees.
    EXPECT_EQ(data.scalar(QStringLiteral("select ? = ? collate nocase"), {name, account}).toBool(),
              c.same);
}

INSTANTIATE_TEST_SUITE_P(Spellings, AccountNames, ::testing::ValuesIn(kNames));

// The built-in account matches under any ASCII letter case; full-width letters or extra trailing
// characters do not match.
TEST(AccountNames, TheAdministratorIsTheBuiltInAccountInAnyLetterCase) {
    EXPECT_TRUE(isAdministrator(QStringLiteral("tesmora")));
    EXPECT_TRUE(isAdministrator(QStringLiteral("TESMORA")));
    EXPECT_TRUE(isAdministrator(QStringLiteral("Tesmora")));
    EXPECT_FALSE(isAdministrator(QStringLiteral("ｔｅｓｍｏｒａ")));
    EXPECT_FALSE(isAdministrator(QStringLiteral("tesmora' or '1'='1")));
    EXPECT_FALSE(isAdministrator(QStringLiteral("tesmora;")));
}

// Rows in id order are 1: ＡＢ, 2: ZHAO, 3: Ａｂ.
TEST(AccountNames, LocateFindsTheAccountsRowUnderAnySpellingOnly) {
    DataFile file;
    platform::db::Connection data;
    file.open(data);
    data.execute(QStringLiteral("create table t (id text, reader text)"));
    data.execute(QStringLiteral("insert into t values ('1','ＡＢ'),('2','ZHAO'),('3','Ａｂ')"));
    platform::db::Query rows(data);
    rows.setSql(QStringLiteral("select * from t order by id"));
    rows.open();
    // zhao finds row 2 by ASCII folding; Ａｂ skips row 1 because full-width letters do not fold.
    EXPECT_TRUE(locateAccountRow(rows, QStringLiteral("reader"), QStringLiteral("zhao")));
    EXPECT_EQ(rows.field(QStringLiteral("id")).asString(), QStringLiteral("2"));
    EXPECT_TRUE(locateAccountRow(rows, QStringLiteral("reader"), QStringLiteral("Ａｂ")));
    EXPECT_EQ(rows.field(QStringLiteral("id")).asString(), QStringLiteral("3"));
    // No row matches ａｂ, and the cursor stays on row 3, where the last successful search left it.
    EXPECT_FALSE(locateAccountRow(rows, QStringLiteral("reader"), QStringLiteral("ａｂ")));
    EXPECT_EQ(rows.field(QStringLiteral("id")).asString(), QStringLiteral("3"));
}

struct LoginCase {
    const char* typed;
    // account is the name the login should hand back.
    const char* account; // empty: no account matches
};

void PrintTo(const LoginCase& c, std::ostream* os) {
    *os << c.typed;
}

class LoginSpellings : public ::testing::TestWithParam<LoginCase> {};

// The login gives the account's name as the list holds it, so whoever logs
// in to an account is that account: its diary tables are made once, under
// that name.
TEST_P(LoginSpellings, GiveTheAccountsNameAsTheListHoldsIt) {
    // Logs in as the administrator before the my_friend rows below are inserted; those rows are
    // the account list the second login matches against.
    const LoginCase& c = GetParam();
    DataFile file;
    QString role;
    ASSERT_TRUE(OpenDatabaseAndLogin(file.connectionString(), QStringLiteral("tesmora"),
                                     initialAccountPassword(), role));
    {
        platform::db::Connection data;
        file.open(data);
        // The SQL doubles the quotes, so the third stored name is O'Neil' or '1'='1; with single
        // quotes.
        data.execute("insert into my_friend (id,name,class) values ('F1','zhao','F'),"
                     "('F2','Ａｂ','C'),('F3','O''Neil'' or ''1''=''1;','E')");
    }
    // The out parameter starts as a marker, so a failed login is seen to leave it untouched.
    QString account = QStringLiteral("untouched");
    const bool matched = OpenDatabaseAndLogin(file.connectionString(), QString::fromUtf8(c.typed),
                                              initialAccountPassword(), role, &account);
    const QString expected = QString::fromUtf8(c.account);
    EXPECT_EQ(matched, !expected.isEmpty());
    EXPECT_EQ(account, matched ? expected : QStringLiteral("untouched"));
    if (!matched)
        return;
    platform::db::Connection data;
    file.open(data);
    // Lists every diary table by name; the backslash escape makes the underscore in the LIKE
    // pattern literal.
    const QStringList diaries =
        data.scalar("select group_concat(name,'|') from (select name from sqlite_master where "
                    "name like 'my_diary\\_%' escape '\\' order by name)")
            .toString()
            .split(QLatin1Char('|'));
    EXPECT_TRUE(diaries.contains(QStringLiteral("my_diary_") + expected))
        << diaries.join(' ').toStdString();
    // When the typed spelling differs from the account name, no diary table exists under the typed
    // spelling.
    EXPECT_FALSE(diaries.contains(QStringLiteral("my_diary_") + QString::fromUtf8(c.typed)) &&
                 QString::fromUtf8(c.typed) != expected);
}

// ZHAO and Zhao log in as zhao. Ａｂ matches only itself, while ＡＢ matches nothing, since full-width
// letters do not fold. The quoted name folds only its ASCII letters and matches the stored
// spelling.
INSTANTIATE_TEST_SUITE_P(Typed, LoginSpellings,
                         ::testing::Values(LoginCase{"ZHAO", "zhao"}, LoginCase{"Zhao", "zhao"},
                                           LoginCase{"zhao", "zhao"},
                                           LoginCase{"TESMORA", "tesmora"},
                                           LoginCase{"Ａｂ", "Ａｂ"}, LoginCase{"ＡＢ", ""},
                                           LoginCase{"o'neil' OR '1'='1;", "O'Neil' or '1'='1;"},
                                           LoginCase{"' or '1'='1", ""}));

} // namespace
