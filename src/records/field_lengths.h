#pragma once

namespace records {

// The longest text a record editor takes into a field. The data file's text
// columns are nvarchar(128), nvarchar(255) or a memo (longtext); where an
// editor allows a field less or more, its edit's length is the field's. The
// sheet import holds each cell to its column's declared length instead.
constexpr int kShortTextLength = 128;
constexpr int kTextLength = 255;
constexpr int kPlanPersonLength = 32;

} // namespace records
