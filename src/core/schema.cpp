/*
 * Holds the SQL that defines the shared database and each user's diary tables. sharedObjects names
 * every shared table and view with its create statement; for the two stock views it also gives the
 * definitions of earlier versions. lookupIndexes adds the indexes the views and lookups lean on,
 * each guarded by "if not exists". The views call exact_sum and query_param_date, which are not
 * standard SQL functions, so the connection must provide them. The names of the per-user diary
 * tables are made from the user name and passed through sqlName.
 */
#include "core/schema.h"

#include "core/record_ids.h"
#include "platform/db/sql_text.h"

namespace core::schema {

using platform::db::sqlName;
using platform::db::sqlText;

namespace {

// A material request: bb holds the my_library id of the material and sl the quantity requested.
// Both stock views join on bb and subtract sl.
const char* const kApplication =
    "create table my_application ([id] nvarchar(128) primary key not null, [bb] nvarchar(128), "
    "[bm] nvarchar(128), [sl] integer, [xm] nvarchar(128), [sq] nvarchar(128), [rqsq] datetime, "
    "[sh] nvarchar(128), [rqsh] datetime, [ck] nvarchar(128), [rqck] datetime)";
// A document's title defaults to "新文档" when none is given; the content is stored as an image
// column.
const char* const kArticle =
    "create table my_article ([id] nvarchar(128) primary key not null, [parentid] nvarchar(128) "
    "not null, [title] nvarchar(128) not null default \"新文档\", [username] nvarchar(128) not "
    "null, [content] image)";
const char* const kBank =
    "create table my_bank ([id] nvarchar(128) primary key not null, [account] nvarchar(128), "
    "[type] nvarchar(128), [name] nvarchar(128), [dateinput] datetime, [dateexpire] datetime, "
    "[interestrate] float, [interesttaxrate] float, [bankname] nvarchar(128))";
const char* const kDepartment =
    "create table my_department ([id] nvarchar(128) primary key not null, [department] "
    "nvarchar(128))";
// Links a my_friend row to a my_department row by their ids.
const char* const kDepartmentMenber =
    "create table my_department_menber ([id] nvarchar(128) primary key not null, [friendid] "
    "nvarchar(128), [departmentid] nvarchar(128))";
const char* const kDoct =
    "create table my_doct ([id] nvarchar(128) primary key not null, [bb] nvarchar(128), [mc] "
    "nvarchar(255), [rq] datetime, [sz] integer, [ur] nvarchar(128), [note] longtext)";
// filen, fileu and filet default to "---", so a row inserted without them still has a value.
const char* const kDocx =
    "create table my_docx ([id] nvarchar(128) primary key not null, [bb] nvarchar(128), [filen] "
    "nvarchar(255) not null default \"---\", [fileu] nvarchar(128) not null default \"---\", "
    "[filet] nvarchar(128) not null default \"---\", [files] nvarchar(128), [fsize] "
    "nvarchar(128), [filed] image, [suser] nvarchar(128), [sdate] datetime, [edate] datetime, "
    "[note] longtext)";
// sharedObjects fills %1 with the quoted initial password, which becomes the default pswd of every
// new person row.
const char* const kFriend =
    "create table my_friend ([id] nvarchar(128) primary key not null, [name] nvarchar(128), "
    "[birthday] datetime, [mobile] nvarchar(128), [telephone] nvarchar(128), [email] "
    "nvarchar(128), [college] nvarchar(128), [company] nvarchar(128), [department] "
    "nvarchar(128), [post] nvarchar(128), [employeeid] nvarchar(128), [employeedate] datetime, "
    "[class] nvarchar(128), [pswd] nvarchar(128) not null default %1, [note] longtext, [photo] "
    "image)";
// sl is the quantity bought; the stock left is not stored but derived in the views.
const char* const kLibrary =
    "create table my_library ([id] nvarchar(128) primary key not null, [c1] nvarchar(128), [c2] "
    "nvarchar(128), [c3] nvarchar(128), [mc] nvarchar(128), [ph] nvarchar(128), [th] "
    "nvarchar(128), [js] integer, [sl] integer, [jg] float, [yf] float, [zj] float, [rqcg] "
    "datetime, [wl] nvarchar(128), [rqrk] datetime, [dw] nvarchar(128), [lx] nvarchar(128), [dh] "
    "nvarchar(128), [nt] nvarchar(255))";
const char* const kMoney =
    "create table my_money ([id] nvarchar(128) primary key not null, [projectid] nvarchar(128), "
    "[atdate] datetime, [amount] float, [categoryout] nvarchar(128), [categoryin] nvarchar(128), "
    "[note] nvarchar(255), [accountid] nvarchar(128))";
// parentid makes the plans a tree; qs_plan sums the persondays of each parent's direct children.
const char* const kPlan =
    "create table my_plan ([id] nvarchar(128) primary key not null, [parentid] nvarchar(128), "
    "[datebegin] datetime, [dateend] datetime, [project] nvarchar(128), [person] nvarchar(128), "
    "[status] nvarchar(128), [persondays] integer, [input] longtext, [output] longtext)";
// One row for each person taking part in a plan: projectid is the plan's id and friendid the
// person's. plansWithParticipant and qs_project read it.
const char* const kProject =
    "create table my_project ([id] nvarchar(128) primary key not null, [projectid] "
    "nvarchar(128), [friendid] nvarchar(128), [departmentid] nvarchar(128))";
// bb is the reviewed file's id, joined to my_docx.id in qs_docxscore.
const char* const kReader =
    "create table my_reader ([id] nvarchar(128) primary key not null, [bb] nvarchar(128), "
    "[reader] nvarchar(128), [remark] longtext, [score] float, [atdate] datetime)";
const char* const kSupplier =
    "create table my_supplier ([id] nvarchar(128) primary key not null, [dw] nvarchar(128), [lx] "
    "nvarchar(128), [dh] nvarchar(128), [nt] nvarchar(255))";
// parentid makes the support items a tree, as in my_plan.
const char* const kSupport =
    "create table my_support ([id] nvarchar(128) primary key not null, [parentid] "
    "nvarchar(128), [bh] nvarchar(128), [mc] nvarchar(128), [ph] nvarchar(128), [supplier] "
    "nvarchar(128), [taitao] nvarchar(128), [quantity] float, [price_rmb] float, [price_dollar] "
    "float, [amount_rmb] float, [amount_dollar] float, [exchange] float, [performance] "
    "longtext, [tender] longtext, [memo] longtext, [priority] nvarchar(128), [responsible] "
    "nvarchar(128))";
const char* const kWork =
    "create table my_work ([id] nvarchar(128) primary key not null, [projectid] nvarchar(128), "
    "[atdate] datetime, [person] nvarchar(128), [note] longtext)";

// The sums of the views are exact_sum's, which cannot overflow: a file
// holding a number too large for the others still opens every view. A
// material's stock left (sy) is its quantity less its requests, summed as
// one: exact also where the requests alone are too large for 64 bits.
const char* const kStockLeft =
    "(select id,exact_sum(sl) as sy from (select id,sl from my_library union all select "
    "bb,-sl from my_application) group by id)";
// One row for each request, with its material's columns beside it. sy is null where the material
// row is missing or has no quantity, rather than a figure made from the requests alone. A material
// bought 10 with requests of 3 and 4 shows sy 3 on both request rows.
const char* const kViewApplication =
    "create view qs_application as\n"
    "select b.id,b.c1,b.c2,b.c3,b.mc,b.ph,b.th,b.js,b.jg,b.sl,b.yf,b.zj,b.rqcg,b.wl,b.rqrk,"
    "iif(b.sl is null,null,c.sy) as sy,a.id as bb,a.bm,a.sl as slsq,a.xm,a.sq,a.rqsq,a.sh,"
    "a.rqsh,a.ck,a.rqck\n"
    "from (my_application as a left outer join my_library as b on a.bb=b.id) left outer join "
    "%1 as c on a.bb=c.id";
// One row for each material. One bought 10 with no requests sums only its own row and shows sy 10.
const char* const kViewLibrary =
    "create view qs_library as\n"
    "select a.id,a.c1,a.c2,a.c3,a.mc,a.ph,a.th,a.js,a.jg,a.sl,a.yf,a.zj,a.rqcg,a.wl,a.rqrk,a.dw,"
    "a.lx,a.dh,a.nt,iif(a.sl is null,null,b.sy) as sy\n"
    "from my_library as a left outer join %1 as b on a.id = b.id";
// As the program defined the two before the stock left was exact, with
// exact_sum and, earlier still, with plain sums.
const char* const kFormerApplication =
    "create view qs_application as\n"
    "select b.id,b.c1,b.c2,b.c3,b.mc,b.ph,b.th,b.js,b.jg,b.sl,b.yf,b.zj,b.rqcg,b.wl,b.rqrk,(b.sl-"
    "iif(c.sl is null,0,c.sl)) as sy,a.id as bb,a.bm,a.sl as slsq,a.xm,a.sq,a.rqsq,a.sh,a.rqsh,"
    "a.ck,a.rqck\n"
    "from (my_application as a left outer join my_library as b on a.bb=b.id) left outer join "
    "(select bb,%1(sl) as sl from my_application group by bb) as c on a.bb=c.bb";
// %1 is the sum function, filled in by formerDefinitions with exact_sum and with sum. There the
// stock left is the quantity less the summed requests, and no requests count as 0.
const char* const kFormerLibrary =
    "create view qs_library as\n"
    "select a.id,a.c1,a.c2,a.c3,a.mc,a.ph,a.th,a.js,a.jg,a.sl,a.yf,a.zj,a.rqcg,a.wl,a.rqrk,a.dw,"
    "a.lx,a.dh,a.nt,(a.sl-iif(b.sl is null,0,b.sl)) as sy\n"
    "from my_library as a left outer join (select bb,%1(sl) as sl from my_application "
    "group by bb) as b on a.id = b.bb";
// workdays is the sum of the direct sub-plans' persondays, with null days counting 0; a plan
// without sub-plans shows its own persondays. Sub-plans of 5, null and 3 days give 8.
const char* const kViewPlan =
    "create view qs_plan as\n"
    "select a.id,a.parentid,a.datebegin,a.dateend,a.project,a.person,a.status,a.persondays,"
    "a.[input],a.[output],\n"
    "iif(b.persondayr is null,a.persondays,b.persondayr) as workdays\n"
    "from my_plan as a left join (select parentid,exact_sum(iif(persondays is null,0,persondays)) "
    "as persondayr\n"
    "from my_plan group by parentid) as b on a.id=b.parentid";
// One row for each participation: the plan's dates, name and status, the participant's name, and
// averdays, the plan's persondays shared equally among its participants. A 12-day plan with 3 rows
// in my_project gives averdays 4.0, and the *1.0 keeps the division from truncating to an integer.
const char* const kViewProject =
    "create view qs_project as \n"
    "select a.id,a.projectid,a.friendid,a.departmentid,d.dateend,d.datebegin,d.project,d.status,"
    "d.averdays,e.name as person\n"
    "from (my_project as a left join (select b.id,b.parentid,b.datebegin,b.dateend,b.project,\n"
    "b.person,b.status,b.persondays,iif(c.persons is null,0,b.persondays*1.0/c.persons) as "
    "averdays\n"
    "from my_plan as b left join (select projectid,count(id) as persons\n"
    "from my_project group by projectid) as c on b.id=c.projectid) as d on a.projectid=d.id)\n"
    "left join my_friend as e on a.friendid=e.id";
// For each file, the number of its reviews and the sum of their scores; a file with no reviews
// gets null for both.
const char* const kViewDocxScore =
    "create view qs_docxscore as\n"
    "select a.id,a.bb,a.filen,a.fileu,a.files,a.filet,a.fsize,a.suser,a.sdate,a.edate,a.note,"
    "b.sumreader,b.sumscore\n"
    "from my_docx as a left outer join\n"
    "(select bb,count(id) as sumreader,sum(score) as sumscore\n"
    "from my_reader\n"
    "group by bb) as b on a.id=b.bb";

// Balance and interest of each account up to the query's date parameter D:
// Amount sums the account's money rows booked up to D; TotalRate accrues
// simple yearly interest on each row from the later of its booking and the
// opening date until D (or the expiry date when that is later than the
// opening and earlier than D), less the tax on interest. Rates are percent.
const char* const kViewBank =
    "create view qs_bank as\n"
    "select b.id,b.account,b.type,b.name,b.dateinput,b.dateexpire,b.interestrate,"
    "b.interesttaxrate,b.bankname,\n"
    "(select total(m.amount) from my_money as m where m.accountid=b.id and "
    "substr(m.atdate,1,10)<=query_param_date()) as Amount,\n"
    "(select total(m.amount*max(0,julianday(iif(b.dateexpire>b.dateinput and "
    "substr(b.dateexpire,1,10)<query_param_date(),substr(b.dateexpire,1,10),query_param_date()))"
    "-julianday(max(substr(m.atdate,1,10),ifnull(substr(b.dateinput,1,10),''))))) "
    "from my_money as m where m.accountid=b.id and substr(m.atdate,1,10)<=query_param_date())"
    "*ifnull(b.interestrate,0)/100.0/365.0*(1-ifnull(b.interesttaxrate,0)/100.0) as TotalRate\n"
    "from my_bank as b";

// A definition of earlier versions, with exact_sum and with plain sums.
QStringList formerDefinitions(const char* sql) {
    // Each former statement has one %1, filled once for each sum function: the exact_sum form
    // comes first and the plain-sum form second.
    const QString former = QString::fromUtf8(sql);
    return {former.arg(QLatin1String("exact_sum")), former.arg(QLatin1String("sum"))};
}

} // namespace

// Tables first, then the views listed after the tables they read. Each entry pairs a name with its
// current statement, and only the two stock views also carry their former statements. The initial
// password is quoted with sqlText before it becomes the pswd column's default.
QVector<Object> sharedObjects(const QString& initialPassword) {
    return {
        {QStringLiteral("my_application"), QString::fromUtf8(kApplication)},
        {QStringLiteral("my_article"), QString::fromUtf8(kArticle)},
        {QStringLiteral("my_bank"), QString::fromUtf8(kBank)},
        {QStringLiteral("my_department"), QString::fromUtf8(kDepartment)},
        {QStringLiteral("my_department_menber"), QString::fromUtf8(kDepartmentMenber)},
        {QStringLiteral("my_doct"), QString::fromUtf8(kDoct)},
        {QStringLiteral("my_docx"), QString::fromUtf8(kDocx)},
        {QStringLiteral("my_friend"), QString::fromUtf8(kFriend).arg(sqlText(initialPassword))},
        {QStringLiteral("my_library"), QString::fromUtf8(kLibrary)},
        {QStringLiteral("my_money"), QString::fromUtf8(kMoney)},
        {QStringLiteral("my_plan"), QString::fromUtf8(kPlan)},
        {QStringLiteral("my_project"), QString::fromUtf8(kProject)},
        {QStringLiteral("my_reader"), QString::fromUtf8(kReader)},
        {QStringLiteral("my_supplier"), QString::fromUtf8(kSupplier)},
        {QStringLiteral("my_support"), QString::fromUtf8(kSupport)},
        {QStringLiteral("my_work"), QString::fromUtf8(kWork)},
        {QStringLiteral("qs_application"),
         QString::fromUtf8(kViewApplication).arg(QLatin1String(kStockLeft)),
         formerDefinitions(kFormerApplication)},
        {QStringLiteral("qs_library"),
         QString::fromUtf8(kViewLibrary).arg(QLatin1String(kStockLeft)),
         formerDefinitions(kFormerLibrary)},
        {QStringLiteral("qs_plan"), QString::fromUtf8(kViewPlan)},
        {QStringLiteral("qs_project"), QString::fromUtf8(kViewProject)},
        {QStringLiteral("qs_docxscore"), QString::fromUtf8(kViewDocxScore)},
        {QStringLiteral("qs_bank"), QString::fromUtf8(kViewBank)},
    };
}

// Every statement carries "if not exists", so running them on a file that already has the indexes
// changes nothing.
QVector<Object> lookupIndexes() {
    return {
        {QStringLiteral("my_article_parentid"),
         QStringLiteral(
             "create index if not exists my_article_parentid on my_article ([parentid])")},
        {QStringLiteral("my_docx_bb"),
         QStringLiteral("create index if not exists my_docx_bb on my_docx ([bb])")},
        // Covers the balances per account of qs_bank, and an account's rows.
        {QStringLiteral("my_money_accountid"),
         QStringLiteral("create index if not exists my_money_accountid on my_money ([accountid], "
                        "[atdate], [amount])")},
        // The subjects in order without a sort, and a subject's rows.
        {QStringLiteral("my_money_projectid"),
         QStringLiteral("create index if not exists my_money_projectid on my_money ([projectid], "
                        "[atdate])")},
        // With the days, it also covers the sums per parent in qs_plan.
        {QStringLiteral("my_plan_parentid"),
         QStringLiteral("create index if not exists my_plan_parentid on my_plan ([parentid], "
                        "[persondays])")},
    };
}

// A fresh GUID each time, so running the insert again adds another row. class 'A' is the same
// letter hasManagerRole tests; the birthday uses the #...# date literal form.
QString builtInAdministratorInsert() {
    return QStringLiteral("insert into my_friend (id,name,birthday,mobile,email,class) values (") +
           sqlText(newRecordId()) +
           QStringLiteral(",'tesmora',#2008-08-08#,'13800000000','tesmora@localhost','A')");
}

// The user name is appended as it is; the create statements pass the whole name through sqlName.
QString diaryTable(const QString& user) {
    return QStringLiteral("my_diary_") + user;
}
QString diaryNoteTable(const QString& user) {
    return QStringLiteral("my_diarynote_") + user;
}
QString diarySummaryTable(const QString& user) {
    return QStringLiteral("my_diarysummary_") + user;
}

// inputdate is the key and defaults to date(), so a diary table holds at most one row for each
// inputdate value; weather defaults to 6.
QString createDiaryTable(const QString& user) {
    return QStringLiteral("create table %1 ([inputdate] datetime primary key not null default "
                          "date(), [weather] varchar(02) not null default 6, [username] "
                          "varchar(128) not null, [content] image)")
        .arg(sqlName(diaryTable(user)));
}

// parentid has the type of the diary table's inputdate key, and title defaults to "日记备注".
QString createDiaryNoteTable(const QString& user) {
    return QStringLiteral("create table %1 ([id] varchar(128) primary key not null, [parentid] "
                          "datetime not null, [title] varchar(128) not null default \"日记备注\", "
                          "[username] varchar(128) not null, [content] image)")
        .arg(sqlName(diaryNoteTable(user)));
}

// Keyed by a text id, with the user name and the content beside it.
QString createDiarySummaryTable(const QString& user) {
    return QStringLiteral("create table %1 ([id] varchar(128) primary key not null, [username] "
                          "varchar(128) not null, [content] image)")
        .arg(sqlName(diarySummaryTable(user)));
}

} // namespace core::schema
