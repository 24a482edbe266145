#include "records/contact_names.h"

#include "platform/db/connection.h"

namespace records {

namespace {

const QString kBuiltInAccount = QStringLiteral("tesmora");
const QString kSelectOtherNamed = QStringLiteral("Select id From my_friend Where name=? And id<>?");

} // namespace

bool contactNameTaken(platform::db::Connection& connection, const QString& name,
                      const QString& ownId) {
    return name.compare(kBuiltInAccount, Qt::CaseInsensitive) == 0 ||
           connection.scalar(kSelectOtherNamed, {name, ownId}).isValid();
}

} // namespace records
