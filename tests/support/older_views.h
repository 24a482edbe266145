#pragma once

namespace platform::db {
class Connection;
}

// Makes qs_application, qs_library and qs_plan again as earlier versions of
// the program created them, with plain sums, which overflow on numbers too
// large for their fields: a data file made the old way.
void makeOlderViews(platform::db::Connection& c);

// Makes qs_application and qs_library again as the version before created
// them: the stock left is the quantity less a sum of the requests, which is
// a floating number where the requests alone pass 64 bits.
void makeInexactStockViews(platform::db::Connection& c);
