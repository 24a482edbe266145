#pragma once

#include <QString>

namespace records {

// The condition on `id` that holds for plan `planId` and every plan below it,
// at any depth: one recursive query rather than a term per plan, which the
// engine would refuse past its expression limit, and ending at a plan
// already reached should the parents form a loop.
QString CollectSubPlanIds(const QString& planId);

} // namespace records
