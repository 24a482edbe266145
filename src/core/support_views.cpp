/*
 * Builds the grid view of a support node's direct sub-items in bh order, with money, rate and
 * quantity columns shown to four decimals.
 */
#include "core/node_kind.h"
#include "core/record_view_parts.h"
#include "platform/db/sql_text.h"

namespace core::record_views {

namespace {

const QString kSelectSubItems =
    QStringLiteral("Select * From my_Support Where parentid=%1 Order by bh");

} // namespace

RecordView supportView(const ViewContext& c) {
    RecordView v = gridView(kSelectSubItems.arg(platform::db::sqlText(c.key)), RecordGrid::Support);
    addFormats(v,
               {"price_rmb", "amount_rmb", "price_dollar", "amount_dollar", "exchange", "quantity"},
               QStringLiteral("0.0000"));
    // The area root is read-only; only item nodes allow selecting several rows.
    v.readOnly = c.kind == nkSupportRoot;
    v.multiSelect = c.kind == nkSupportItem;
    return v;
}

} // namespace core::record_views
