/*
 * Checks the statement-building layer beneath the filter bar without any window. filterCondition
 * turns one FilterChoice (column, form, operator, typed text, date text) into a quoted condition,
 * or into nullopt when the value cannot form one. filterSearch wraps conditions in the statement
 * of a view kind, within the role's limits, and gives an empty sql for kinds without a search. One
 * sample database serves the whole suite, and count runs a built statement on it with a fixed date
 * and returns its row count.
 */
#include "core/node_kind.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "records/filter_condition.h"
#include "records/filter_fields.h"
#include "records/filter_search.h"
#include "support/sample_data.h"

#include <gtest/gtest.h>

using namespace records;

namespace {

class FilterSearchTest : public ::testing::Test {
protected:
    // Built once for the suite and deleted in TearDownTestSuite; the tests only read from it.
    static void SetUpTestSuite() {
        sample = new SampleDataFile;
        c = &sample->connection;
    }
    static void TearDownTestSuite() { delete sample; }

    // The rows `conditions` find for `user` of `role` in a view of `kind`.
    static int count(int kind, const QString& role, const QString& conditions,
                     bool documents = false) {
        // The user is fixed; only the kind, the role and the documents flag vary.
        const FilterSearch search = filterSearch({kind, "李四", role, documents}, conditions);
        platform::db::Query rows(*c);
        rows.setSql(search.sql);
        // A fixed date makes views relative to the current day, week or month pick the same rows
        // on every run.
        rows.setDateParameter(QDateTime(QDate(2024, 5, 15), QTime(0, 0)));
        rows.open();
        // Every field the search gives a format for must be a column of its result.
        for (const auto& [field, format] : search.formats)
            EXPECT_TRUE(rows.hasField(field)) << field.toStdString();
        return rows.recordCount();
    }

    static SampleDataFile* sample;
    static platform::db::Connection* c;
};

SampleDataFile* FilterSearchTest::sample = nullptr;
platform::db::Connection* FilterSearchTest::c = nullptr;

// Every column a label stands for is one the search of its kind can test,
// whichever role searches and whichever operator is chosen.
TEST_F(FilterSearchTest, EveryLabelOfEveryKindMakesAStatementTheEngineTakes) {
    int searched = 0;
    // Walks every integer kind from the plan calendar to the support item.
    for (int kind = core::nkPlanCalendar; kind <= core::nkSupportItem; ++kind) {
        for (int index = 0;; ++index) {
            const QString column = filterColumnOf(kind, index);
            // An empty column marks the end of a kind's labels.
            if (column.isEmpty())
                break;
            for (const char* role : {"A", "B"}) {
                for (FilterOperator op : {FilterOperator::Equal, FilterOperator::Greater,
                                          FilterOperator::Less, FilterOperator::Like}) {
                    const std::optional<QString> condition =
                        filterCondition({column, FilterForm::Text, op, "' or '1'='1", {}});
                    ASSERT_TRUE(condition);
                    // Kinds that build no statement are skipped rather than run.
                    if (filterSearch({kind, "李四", role, false}, *condition).sql.isEmpty())
                        continue;
                    EXPECT_NO_THROW(count(kind, role, *condition))
                        << kind << " " << column.toStdString() << " " << role;
                    ++searched;
                }
            }
        }
    }
    // Fails if the loops never reached a kind with a search.
    EXPECT_GT(searched, 0);
}

// Only the plan calendar and the anniversaries, of the kinds with labels,
// search nothing; a kind without labels searches nothing either.
TEST_F(FilterSearchTest, KindsWithoutASearchGiveNoStatement) {
    for (int kind : {core::nkPlanCalendar, core::nkAnniversary, core::nkWorkCalendar,
                     core::nkFinanceCalendar, core::nkMoneyRoot, core::nkDiaryYear}) {
        EXPECT_TRUE(filterSearch({kind, "张三", "A", false}, "1=1").sql.isEmpty()) << kind;
    }
}

TEST_F(FilterSearchTest, TheUsersConditionsStayInsideTheRolesLimits) {
    // "1=1 or 1=1" would undo a limit joined without parentheses.
    EXPECT_EQ(count(core::nkPlanWeek, "B", "1=1 or 1=1"), 2);
    EXPECT_EQ(count(core::nkPlanWeek, "A", "1=1 or 1=1"), 4);
    EXPECT_EQ(count(core::nkWorkMonth, "B", "1=1 or 1=1"), 2);
    EXPECT_EQ(count(core::nkDepartment, "B", "1=1 or 1=1"), 6) << "never the administrator";
    // The documents flag limits files to document files, and this user has none.
    EXPECT_EQ(count(core::nkFile, "A", "1=1 or 1=1", true), 0) << "李四 uploaded no document file";
    EXPECT_EQ(count(core::nkFile, "A", "1=1 or 1=1"), 2);
}

struct ConditionCase {
    FilterChoice choice;
    // nullopt when the value cannot form a condition.
    std::optional<QString> condition;
};

class FilterConditionTest : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(FilterConditionTest, QuotesEveryValue) {
    EXPECT_EQ(filterCondition(GetParam().choice), GetParam().condition);
}

using F = FilterForm;
using O = FilterOperator;

// Text doubles every quote; 相似 wraps the text in % and keeps the user's % and _; Contains ignores
// the operator; numbers are trimmed and 相似 becomes =, while nan, infinities, empty text and
// trailing words are refused; dates use the date text, not the value, written as #yyyy-MM-dd#, and
// an empty date gives #1899-12-30#; Participant selects projects through the contacts' names.
INSTANTIATE_TEST_SUITE_P(
    Forms, FilterConditionTest,
    ::testing::Values(
        ConditionCase{{"Note", F::Text, O::Equal, "it's", {}}, "Note = 'it''s'"},
        ConditionCase{{"Note", F::Text, O::Greater, "' or '1'='1", {}}, "Note > ''' or ''1''=''1'"},
        ConditionCase{{"Note", F::Text, O::Like, "50%_", {}}, "Note like '%50%_%'"},
        ConditionCase{{"a.note", F::Contains, O::Less, "甲'", {}}, "a.note like '%甲''%'"},
        ConditionCase{{"Amount", F::Number, O::Greater, " -1.5 ", {}}, "Amount > -1.5"},
        ConditionCase{{"Amount", F::Number, O::Like, "100", {}}, "Amount = 100"},
        ConditionCase{{"Amount", F::Number, O::Equal, "1 or 1=1", {}}, std::nullopt},
        ConditionCase{{"Amount", F::Number, O::Equal, "nan", {}}, std::nullopt},
        ConditionCase{{"Amount", F::Number, O::Less, " -INF ", {}}, std::nullopt},
        ConditionCase{{"Amount", F::Number, O::Greater, "Inf", {}}, std::nullopt},
        ConditionCase{{"Amount", F::Number, O::Equal, "", {}}, std::nullopt},
        ConditionCase{{"AtDate", F::Date, O::Like, "x", "2024-5-1"}, "AtDate = #2024-05-01#"},
        ConditionCase{{"AtDate", F::Date, O::Less, "", "2024-05-01'"}, std::nullopt},
        ConditionCase{{"AtDate", F::Date, O::Equal, "", ""}, "AtDate = #1899-12-30#"},
        ConditionCase{{"Id", F::Participant, O::Greater, "O'N", {}},
                      "Id in (Select projectid From my_project Where friendid in (Select id "
                      "From my_friend Where name like '%O''N%'))"}));

} // namespace
