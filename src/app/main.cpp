/*
 * Builds the Qt application and runs it through core::RunApplication with the record-hooks
 * factory.
 */
#include "core/application.h"
#include "records/record_behaviours.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return core::RunApplication(app, &records::CreateRecordHooks);
}
