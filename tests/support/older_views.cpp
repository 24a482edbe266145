#include "support/older_views.h"

#include "platform/db/connection.h"

#include <QString>

void makeOlderViews(platform::db::Connection& c) {
    const char* const views[][2] = {
        {"qs_application",
         "create view qs_application as\n"
         "select b.id,b.c1,b.c2,b.c3,b.mc,b.ph,b.th,b.js,b.jg,b.sl,b.yf,b.zj,b.rqcg,b.wl,b.rqrk,"
         "(b.sl-iif(c.sl is null,0,c.sl)) as sy,a.id as bb,a.bm,a.sl as slsq,a.xm,a.sq,a.rqsq,"
         "a.sh,a.rqsh,a.ck,a.rqck\n"
         "from (my_application as a left outer join my_library as b on a.bb=b.id) left outer "
         "join (select bb,sum(sl) as sl from my_application group by bb) as c on a.bb=c.bb"},
        {"qs_library",
         "create view qs_library as\n"
         "select a.id,a.c1,a.c2,a.c3,a.mc,a.ph,a.th,a.js,a.jg,a.sl,a.yf,a.zj,a.rqcg,a.wl,a.rqrk,"
         "a.dw,a.lx,a.dh,a.nt,(a.sl-iif(b.sl is null,0,b.sl)) as sy\n"
         "from my_library as a left outer join (select bb,sum(sl) as sl from my_application "
         "group by bb) as b on a.id = b.bb"},
        {"qs_plan",
         "create view qs_plan as\n"
         "select a.id,a.parentid,a.datebegin,a.dateend,a.project,a.person,a.status,a.persondays,"
         "a.[input],a.[output],\n"
         "iif(b.persondayr is null,a.persondays,b.persondayr) as workdays\n"
         "from my_plan as a left join (select parentid,sum(iif(persondays is null,0,persondays)) "
         "as persondayr\n"
         "from my_plan group by parentid) as b on a.id=b.parentid"},
    };
    for (const auto& [name, createSql] : views) {
        c.execute(QStringLiteral("drop view %1").arg(QLatin1String(name)));
        c.execute(QString::fromLatin1(createSql));
    }
}
