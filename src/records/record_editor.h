#pragma once

#include <QList>
#include <QPair>

class QLabel;
class QWidget;

namespace controls {
class TFlatComboCalendar;
}

namespace records {

// The editor of one record family on its sub-panel of the editing strip:
// the loader copies the current row of the record query into the fields,
// the saver checks the fields and writes them back.
class RecordEditor {
public:
    using DateLabel = QPair<QLabel*, controls::TFlatComboCalendar*>;

    virtual ~RecordEditor() = default;

    virtual void Show() = 0;
    virtual void Save() = 0;
    // The fields in which Enter saves the record.
    virtual QList<QWidget*> SavingFields() const = 0;
    // Labels whose click sets the date edit beside them to today.
    virtual QList<DateLabel> DateLabels() const { return {}; }
};

} // namespace records
