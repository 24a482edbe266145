/*
 * Fills a database with sample rows from a fixed list of inserts, and builds a data file that
 * tests can start from. Each Insert names a table, its columns as one comma-separated string, and
 * the values in that order. fillSampleData turns each one into an insert with placeholders.
 * SampleDataFile logs in first, and the bootstrap of that login gives the fresh file its tables,
 * so the inserts find them.
 */
#include "support/sample_data.h"

#include "core/bootstrap.h"
#include "platform/db/connection.h"

#include <QBuffer>
#include <QImage>

namespace {

// One row to add: the table, the columns it sets as one comma-separated string, and one value per
// column in the same order; the insert leaves the other columns unset.
struct Insert {
    const char* table;
    const char* columns;
    QVariantList values;
};

} // namespace

void fillSampleData(platform::db::Connection& c) {
    // Kept in a variable because three money rows (M2, M3, M4) use it as their account.
    const QString cash = QStringLiteral("现金账户");
    // The rows refer to one another by id: members, projects and work name friends, plans and
    // departments. P3, S2, FD2 and AR2 have a parent row in their own table; the other parent ids
    // name no row of it. Dates fall before, on and after 2024-05-15, for example P2 ends in March,
    // W1 is on that day and P4 is in 2025. Friends F3 to F6 leave the date columns out. The three
    // my_application rows set six, seven and nine columns, so the later columns stay empty in the
    // first rows.
    const QVector<Insert> rows = {
        {"my_friend",
         "id,name,class,birthday,employeedate",
         {"F1", "张三", "A", "1990-05-03", "2020-05-15"}},
        {"my_friend",
         "id,name,class,birthday,employeedate",
         {"F2", "李四", "B", "1985-06-10", "2019-03-01"}},
        {"my_friend", "id,name,class,birthday", {"F3", "王五", "C", "1992-04-28"}},
        {"my_friend", "id,name,class", {"F4", "O'Neil 赵", "F"}},
        {"my_friend", "id,name,class", {"F5", "钱六", "E"}},
        {"my_friend", "id,name,class", {"F6", "孙七", "D"}},
        {"my_department", "id,department", {"D1", "研发部"}},
        {"my_department", "id,department", {"D2", "财务部"}},
        {"my_department_menber", "id,friendid,departmentid", {"DM1", "F1", "D1"}},
        {"my_department_menber", "id,friendid,departmentid", {"DM2", "F2", "D1"}},
        {"my_department_menber", "id,friendid,departmentid", {"DM3", "F3", "D2"}},
        {"my_plan",
         "id,parentid,project,datebegin,dateend,status,persondays,person",
         {"P1", "01", "岚舟项目", "2024-05-01", "2024-05-31", "F", 20, "张三"}},
        {"my_plan",
         "id,parentid,project,datebegin,dateend,status,persondays,person",
         {"P2", "01", "旧项目", "2024-01-01", "2024-03-31", "F", 5, "李四"}},
        {"my_plan",
         "id,parentid,project,datebegin,dateend,status,persondays,person",
         {"P3", "P1", "子计划甲", "2024-05-13", "2024-05-14", "T", 3, "张三"}},
        {"my_plan",
         "id,parentid,project,datebegin,dateend,status,persondays,person",
         {"P4", "01", "明年项目", "2025-01-01", "2025-02-01", "F", 8, "张三"}},
        {"my_project", "id,projectid,friendid,departmentid", {"J1", "P1", "F2", "D1"}},
        {"my_project", "id,projectid,friendid,departmentid", {"J2", "P2", "F4", "D1"}},
        {"my_project", "id,projectid,friendid,departmentid", {"J3", "P3", "F2", "D1"}},
        {"my_work",
         "id,projectid,atdate,person,note",
         {"W1", "P1", "2024-05-15", "张三", "写代码"}},
        {"my_work", "id,projectid,atdate,person,note", {"W2", "P1", "2024-05-12", "李四", "测试"}},
        {"my_work",
         "id,projectid,atdate,person,note",
         {"W3", "P2", "2024-04-01", "李四", "旧工作"}},
        {"my_money",
         "id,projectid,atdate,amount,categoryout,categoryin,note,accountid",
         {"M1", "工资", "2024-05-15", 8000.0, "", "工资", "五月", "B1"}},
        {"my_money",
         "id,projectid,atdate,amount,categoryout,categoryin,note,accountid",
         {"M2", "房租", "2024-05-18", -2500.0, "住房", "", "", cash}},
        {"my_money",
         "id,projectid,atdate,amount,categoryout,categoryin,note,accountid",
         {"M3", "房租", "2024-04-18", -2500.0, "住房", "", "", cash}},
        {"my_money",
         "id,projectid,atdate,amount,categoryout,categoryin,note,accountid",
         {"M4", "O'Neil's 书", "2023-12-01", -88.5, "图书", "", "", cash}},
        {"my_bank",
         "id,account,type,name,dateinput,dateexpire,interestrate,interesttaxrate",
         {"B1", "6222 工资卡", "活期", "张三", "2024-01-01", "2024-01-01", 0.35, 0.0}},
        {"my_library",
         "id,c1,c2,c3,mc,sl,jg,rqcg",
         {"L1", "机械", "紧固件", "螺栓", "M8螺栓", 100, 1.5, "2024-05-10"}},
        {"my_library",
         "id,c1,c2,c3,mc,sl,jg,rqcg",
         {"L2", "电子", "芯片", "MCU", "STM32", 5, 20.0, "2024-04-01"}},
        {"my_application",
         "id,bb,sl,sq,rqsq,xm",
         {"A1", "L1", 30, "李四", "2024-05-14", "岚舟项目"}},
        {"my_application",
         "id,bb,sl,sq,rqsq,sh,rqsh",
         {"A2", "L1", 10, "张三", "2024-05-13", "张三", "2024-05-15"}},
        {"my_application",
         "id,bb,sl,sq,rqsq,sh,rqsh,ck,rqck",
         {"A3", "L2", 5, "张三", "2024-05-01", "张三", "2024-05-02", "孙七", "2024-05-16"}},
        {"my_doct", "id,bb,mc,ur", {"FD1", "06", "设计文档", "张三"}},
        {"my_doct", "id,bb,mc,ur", {"FD2", "FD1", "草图", "李四"}},
        {"my_docx",
         "id,bb,filen,fileu,filet,sdate",
         {"X1", "FD1", "需求.doc", "张三", "TreeCorvel", "2024-05-15"}},
        {"my_docx",
         "id,bb,filen,fileu,filet,sdate",
         {"X2", "P1", "计划.xls", "李四", "TreeCorvel", "2024-05-02"}},
        {"my_docx",
         "id,bb,filen,fileu,filet,sdate",
         {"X3", "AR1", "附件.png", "张三", "TreeArticle", "2024-05-15"}},
        {"my_reader",
         "id,bb,reader,score,remark,atdate",
         {"R1", "X1", "李四", 4.0, "不错", "2024-05-15"}},
        {"my_reader",
         "id,bb,reader,score,remark,atdate",
         {"R2", "X1", "张三", 5.0, "很好", "2024-05-16"}},
        {"my_support",
         "id,parentid,bh,mc,quantity,price_rmb",
         {"S1", "07", "1", "服务器", 2.0, 30000.0}},
        {"my_support",
         "id,parentid,bh,mc,quantity,price_rmb",
         {"S2", "S1", "1.1", "硬盘", 8.0, 900.0}},
        {"my_supplier", "id,dw,lx,dh", {"SP1", "岚舟供应", "周八", "010-1234"}},
        {"my_article", "id,parentid,title,username", {"AR1", "0", "周报", "张三"}},
        {"my_article", "id,parentid,title,username", {"AR2", "AR1", "附录", "李四"}},
        {"my_article", "id,parentid,title,username", {"AR3", "0", "李四的笔记", "李四"}},
    };
    for (const Insert& row : rows) {
        // The column count is the number of commas plus one: "id,department" has one comma, so 2
        // columns and "(?,?)". Each values list must hold exactly that many values.
        const int count = int(QString::fromLatin1(row.columns).count(QLatin1Char(',')) + 1);
        // The values travel as a separate list for the ? placeholders and are never written into
        // the SQL text, so "O'Neil 赵" and "O'Neil's 书" go in as they are.
        c.execute(QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(QString::fromLatin1(row.table), QString::fromLatin1(row.columns),
                           QStringList(count, QStringLiteral("?")).join(QLatin1Char(','))),
                  row.values);
    }
}

SampleDataFile::SampleDataFile() {
    QString role;
    // The login has to come before open and the inserts, because its bootstrap creates the tables;
    // the role it reports is not used here.
    core::OpenDatabaseAndLogin(file.connectionString(), "tesmora", "581427", role);
    file.open(connection);
    fillSampleData(connection);
}

QByteArray redPng() {
    // A 40×30 image filled solid red and encoded into a buffer in memory, so no file is written;
    // the returned bytes are the PNG file itself.
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    return png;
}
