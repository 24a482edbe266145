#include "records/plan_subtree.h"

#include "platform/db/sql_text.h"

namespace records {

namespace {

// "union" (not "union all") keeps each plan once, which ends a loop.
const QString kSubPlanIds = QStringLiteral(
    "id in (with recursive subplans(id) as (select %1 union select p.id from my_plan as p "
    "join subplans as s on p.parentid=s.id) select id from subplans)");

} // namespace

QString CollectSubPlanIds(const QString& planId) {
    return kSubPlanIds.arg(platform::db::sqlText(planId));
}

} // namespace records
