/*
 * Moves a cursor over the query's in-memory rows and reorders them. Every move goes through
 * moveTo, which first posts any open edit or insert. It then clamps the index, sets the bof and
 * eof flags, and calls scrolled() only when the row really changes; next and prior stop at the
 * ends without moving. locate scans for a value, and a bookmark finds its record again by serial,
 * then by key, then by position. setSort keeps the current record across a re-sort by bookmarking
 * it before applySort and going back to it afterwards.
 */
#include "platform/db/query.h"

#include "platform/db/error.h"
#include "platform/db/field_format.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace platform::db {

void Query::moveTo(int row) {
    // Posting comes first, so a failing write throws before the cursor moves and the edited row
    // stays current.
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    // With no rows there is no current record (-1) and both flags are set; scrolled() fires here
    // even though nothing moved.
    if (m_rows.isEmpty()) {
        m_current = -1;
        m_bof = m_eof = true;
        scrolled();
        return;
    }
    // The flags follow the requested row, not the clamped one. With 5 rows, moveTo(7) lands on row
    // 4 with eof set, and moveTo(-3) lands on row 0 with bof set; a request of exactly 0 also sets
    // bof.
    const int target = std::clamp(row, 0, int(m_rows.size()) - 1);
    m_bof = row <= 0;
    m_eof = row >= m_rows.size();
    const bool moved = target != m_current;
    m_current = target;
    if (moved)
        scrolled();
}

void Query::first() {
    moveTo(0);
}
void Query::last() {
    moveTo(int(m_rows.size()) - 1);
    // moveTo(size - 1) never sets eof on a non-empty set, so after last() eof is set only when
    // there are no rows.
    m_eof = m_rows.isEmpty();
}
void Query::next() {
    // On the last row, or with no rows (-1 >= -1), the cursor stays where it is, only eof is set
    // and no scrolled() is sent. An open edit is still posted, as moveTo would do.
    if (m_current >= m_rows.size() - 1) {
        if (m_state == State::Edit || m_state == State::Insert)
            post();
        m_eof = true;
        m_bof = m_rows.isEmpty();
        return;
    }
    // moveTo clears eof because current + 1 is below size: stepping onto the last row does not set
    // eof, only a further next() does.
    moveTo(m_current + 1);
}
void Query::prior() {
    // Mirror of next(): at row 0, or with no rows, the cursor stays and only bof is set.
    if (m_current <= 0) {
        if (m_state == State::Edit || m_state == State::Insert)
            post();
        m_bof = true;
        m_eof = m_rows.isEmpty();
        return;
    }
    // Unlike next(), landing on row 0 sets bof at once, since moveTo sets bof for any request <=
    // 0.
    moveTo(m_current - 1);
}

bool Query::locate(const QString& name, const QVariant& wanted, Qt::CaseSensitivity cs,
                   bool partialKey) {
    // An unknown field or a closed query returns false without moving.
    const int column = fieldIndex(name);
    if (column < 0 || !isActive())
        return false;
    const QString text = wanted.toString();
    // Rows are scanned in their current order, so after a sort the first match in sorted order
    // wins.
    for (int row = 0; row < m_rows.size(); ++row) {
        const QVariant v = storedValue(row, column);
        bool match;
        // Tests run in this order. A null stored value matches only a null or invalid wanted
        // value, and with partialKey the stored text is tested as a prefix, even on date or number
        // columns. Dates compare as parsed date-times, stored numbers compare as doubles but never
        // match when wanted's text is empty, and anything else compares as text under cs.
        if (v.isNull() || !v.isValid())
            match = wanted.isNull() || !wanted.isValid();
        else if (partialKey)
            match = v.toString().startsWith(text, cs);
        else if (isDateTimeField(column))
            match = parseStoredDateTime(v) == parseStoredDateTime(wanted);
        else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)
            match = v.toDouble() == wanted.toDouble() && !text.isEmpty();
        else
            match = v.toString().compare(text, cs) == 0;
        if (match) {
            moveTo(row);
            // Both flags are cleared even on row 0, where moveTo would have set bof.
            m_eof = m_bof = false;
            return true;
        }
    }
    return false;
}

Bookmark Query::bookmark() const {
    // No current record gives a default-constructed Bookmark.
    if (m_current < 0 || m_current >= m_rows.size())
        return {};
    Bookmark mark;
    mark.serial = m_rows[m_current].serial;
    mark.row = m_current;
    // The key value lets gotoBookmark find the record again when its serial is no longer among the
    // rows.
    if (const int key = keyColumn(); key >= 0)
        mark.key = storedValue(m_current, key);
    return mark;
}

bool Query::gotoBookmark(const Bookmark& mark) {
    if (!mark.isValid() || m_rows.isEmpty())
        return false;
    int found = -1;
    // The serial is tried first: it follows the record through sorting and through post(), which
    // stores a new slot but keeps the serial.
    for (int i = 0; i < m_rows.size() && found < 0; ++i)
        if (m_rows[i].serial == mark.serial)
            found = i;
    const int key = keyColumn();
    // Next comes the key column, compared inside the arena without building each row's value.
    if (found < 0 && key >= 0 && mark.key.isValid())
        for (int i = 0; i < m_rows.size() && found < 0; ++i)
            if (m_arena.equals(m_rows[i].slot, key, mark.key))
                found = i;
    // The marked record gone, the cursor takes its place, on another record
    // even where that is the row it stood on.
    const bool gone = found < 0;
    if (gone)
        found = std::min(mark.row, int(m_rows.size()) - 1);
    const int before = m_current;
    m_current = found;
    m_eof = m_bof = false;
    if (before != found || gone)
        scrolled();
    // Returns true whenever the mark is valid and rows exist, whether or not the record was found.
    return true;
}

void Query::setSort(const QString& sort) {
    // The trimmed text is stored even when the query is inactive; an unknown field name throws
    // only once a sort is applied.
    m_sort = sort.trimmed();
    if (!isActive())
        return;
    const Bookmark mark = bookmark();
    applySort();
    notifyReset();
    if (mark.isValid()) {
        // Forcing -1 makes gotoBookmark see a change and send scrolled() even if the record keeps
        // its index.
        m_current = -1;
        gotoBookmark(mark);
    }
}

void Query::applySort() {
    // Rows of the statement's own order, edits and deletes since then kept;
    // rows added since come last.
    QVector<Row> rows;
    rows.reserve(m_rows.size());
    QHash<qint64, int> present;
    present.reserve(m_rows.size());
    // This maps each serial to its position in m_rows. A serial still here after the next loop
    // belongs to a row missing from m_statementOrder, such as one inserted since.
    for (int i = 0; i < m_rows.size(); ++i)
        present.insert(m_rows[i].serial, i);
    for (const qint64 serial : std::as_const(m_statementOrder)) {
        const auto it = present.find(serial);
        if (it != present.end()) {
            rows.append(m_rows[it.value()]);
            present.erase(it);
        }
    }
    // Leftover rows go last, in their current relative order.
    for (const Row& r : std::as_const(m_rows))
        if (present.contains(r.serial))
            rows.append(r);

    struct Key {
        int column;
        bool descending;
    };
    QVector<Key> keys;
    // Each comma-separated part is a field name and an optional word, as in "Price desc, Name".
    // Only DESC, in any case, sorts descending; an unknown name throws before m_rows is touched,
    // and an empty text leaves the rows in statement order.
    for (const QString& part : m_sort.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(QLatin1Char(' '));
        const int column = fieldIndex(words.value(0));
        if (column < 0)
            throw Error(QStringLiteral("找不到排序字段“%1”。").arg(words.value(0)));
        keys.append(
            {column, words.value(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0});
    }
    if (!keys.isEmpty()) {
        // Each key made once, not once per comparison.
        QVector<QVariant> sortValues;
        // The values are stored row-major: the value of key k for row r sits at r * keys.size() +
        // k.
        sortValues.reserve(rows.size() * keys.size());
        for (const Row& r : std::as_const(rows))
            for (const Key& k : std::as_const(keys))
                sortValues.append(m_arena.value(r.slot, k.column));
        auto compare = [](const QVariant& a, const QVariant& b) {
            const bool an = a.isNull() || !a.isValid(), bn = b.isNull() || !b.isValid();
            // Nulls sort before everything: a null against a value gives 0 - 1 = -1, and two nulls
            // give 0.
            if (an || bn)
                return int(bn) - int(an);
            const bool anum = a.typeId() == QMetaType::Double || a.typeId() == QMetaType::LongLong;
            const bool bnum = b.typeId() == QMetaType::Double || b.typeId() == QMetaType::LongLong;
            // Values compare as numbers only when both sides are numeric; a number against text
            // compares as text, case-insensitively.
            if (anum && bnum) {
                const double x = a.toDouble(), y = b.toDouble();
                return x < y ? -1 : (x > y ? 1 : 0);
            }
            return a.toString().compare(b.toString(), Qt::CaseInsensitive);
        };
        QVector<int> order(rows.size());
        std::iota(order.begin(), order.end(), 0);
        // stable_sort on indexes keeps ties in the base order. Descending flips only the
        // comparison, so nulls, which come first ascending, come last: 3, null, 5 sorted DESC
        // gives 5, 3, null.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            for (int k = 0; k < keys.size(); ++k) {
                const int c =
                    compare(sortValues[a * keys.size() + k], sortValues[b * keys.size() + k]);
                if (c != 0)
                    return keys[k].descending ? c > 0 : c < 0;
            }
            return false;
        });
        QVector<Row> sorted;
        sorted.reserve(rows.size());
        for (const int i : std::as_const(order))
            sorted.append(rows[i]);
        rows = std::move(sorted);
    }
    m_rows = std::move(rows);
}

} // namespace platform::db
