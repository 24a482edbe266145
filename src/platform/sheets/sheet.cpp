#include "sheet.h"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>

namespace platform::sheets {

namespace {

bool before(const Sheet::Entry& a, const Sheet::Entry& b) {
    return std::tie(a.row, a.column) < std::tie(b.row, b.column);
}

bool samePosition(const Sheet::Entry& a, const Sheet::Entry& b) {
    return a.row == b.row && a.column == b.column;
}

} // namespace

Sheet::Sheet(QString name, std::vector<Entry> entries)
    : m_name(std::move(name)), m_entries(std::move(entries)) {
    // Workbooks list their cells in order, so sorting is seldom needed.
    if (!std::is_sorted(m_entries.begin(), m_entries.end(), before))
        std::stable_sort(m_entries.begin(), m_entries.end(), before);
    // Keep the last of each run of equal positions: unique over the reversed
    // run keeps its first, and leaves the kept entries at the end.
    const auto firstKept = std::unique(m_entries.rbegin(), m_entries.rend(), samePosition).base();
    m_entries.erase(m_entries.begin(), firstKept);
    for (const Entry& e : m_entries)
        m_columnCount = std::max(m_columnCount, e.column);
    m_rowCount = m_entries.empty() ? 0 : m_entries.back().row;
}

Cell Sheet::cell(int row, int column) const {
    const Entry key{row, column, {}};
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key, before);
    return it != m_entries.end() && samePosition(*it, key) ? it->cell : Cell{};
}

} // namespace platform::sheets
