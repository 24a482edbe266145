#pragma once

#include <QDate>

#include <optional>

namespace records {

// The dates a plan's bar shows in the Gantt chart, which a drag may have
// changed; read by the plan editor when it saves in chart mode.
class PlanBars {
public:
    struct Dates {
        QDate begin;
        QDate end;
    };

    virtual ~PlanBars() = default;
    // The bar of the record query's row `recordNumber` (1 for the first).
    virtual std::optional<Dates> barOf(int recordNumber) const = 0;
};

} // namespace records
