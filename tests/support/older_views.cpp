/*
 * Rebuilds stock and plan views of a data file from fixed statements. Each view is dropped and
 * then created again through the connection. The aggregate over request quantities is filled in as
 * either sum or exact_sum.
 */
#include "support/older_views.h"

#include "platform/db/connection.h"

#include <QPair>
#include <QString>

namespace {

// qs_application and qs_library as earlier versions made them, with %1 the
// sum of the requests: plain sums, then exact_sum.
const char* const kApplication =
    "create view qs_application as\n"
    "select b.id,b.c1,b.c2,b.c3,b.mc,b.ph,b.th,b.js,b.jg,b.sl,b.yf,b.zj,b.rqcg,b.wl,b.rqrk,"
    "(b.sl-iif(c.sl is null,0,c.sl)) as sy,a.id as bb,a.bm,a.sl as slsq,a.xm,a.sq,a.rqsq,"
    "a.sh,a.rqsh,a.ck,a.rqck\n"
    "from (my_application as a left outer join my_library as b on a.bb=b.id) left outer "
    "join (select bb,%1(sl) as sl from my_application group by bb) as c on a.bb=c.bb";
// The stock left, sy, is the quantity less the requests summed per item, or the whole quantity
// when there are none: sl 10 with requests of 3 and 4 gives 3.
const char* const kLibrary =
    "create view qs_library as\n"
    "select a.id,a.c1,a.c2,a.c3,a.mc,a.ph,a.th,a.js,a.jg,a.sl,a.yf,a.zj,a.rqcg,a.wl,a.rqrk,"
    "a.dw,a.lx,a.dh,a.nt,(a.sl-iif(b.sl is null,0,b.sl)) as sy\n"
    "from my_library as a left outer join (select bb,%1(sl) as sl from my_application "
    "group by bb) as b on a.id = b.bb";
// Workdays is the sum of the children's persondays, with null counted as 0, or the row's own
// persondays when it has no children. Children with 2 and null give 2.
const char* const kPlan =
    "create view qs_plan as\n"
    "select a.id,a.parentid,a.datebegin,a.dateend,a.project,a.person,a.status,a.persondays,"
    "a.[input],a.[output],\n"
    "iif(b.persondayr is null,a.persondays,b.persondayr) as workdays\n"
    "from my_plan as a left join (select parentid,sum(iif(persondays is null,0,persondays)) "
    "as persondayr\n"
    "from my_plan group by parentid) as b on a.id=b.parentid";

// Each view dropped and made again by its statement.
void replaceViews(platform::db::Connection& c, const QList<QPair<QString, QString>>& views) {
    for (const auto& [name, createSql] : views) {
        // Dropped first, because the name is taken by the current view.
        c.execute(QStringLiteral("drop view %1").arg(name));
        c.execute(createSql);
    }
}

} // namespace

void makeOlderViews(platform::db::Connection& c) {
    const QString sum = QStringLiteral("sum");
    // kPlan has no %1, so it is used as it stands.
    replaceViews(c, {{"qs_application", QString::fromLatin1(kApplication).arg(sum)},
                     {"qs_library", QString::fromLatin1(kLibrary).arg(sum)},
                     {"qs_plan", QString::fromLatin1(kPlan)}});
}

void makeInexactStockViews(platform::db::Connection& c) {
    // Only the two stock views change; qs_plan is left as it is.
    const QString sum = QStringLiteral("exact_sum");
    replaceViews(c, {{"qs_application", QString::fromLatin1(kApplication).arg(sum)},
                     {"qs_library", QString::fromLatin1(kLibrary).arg(sum)}});
}
