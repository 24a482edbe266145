#pragma once

namespace records {

// The longest text a record field takes. The data file's text columns are
// nvarchar(128), nvarchar(255) or a memo (longtext, which Jet held to 65,535
// characters typed in); where an editor allows a field less or more, its
// edit's length is the field's. The editors and the sheet import both hold
// texts to these.
constexpr int kShortTextLength = 128;
constexpr int kTextLength = 255;
constexpr int kMemoLength = 65535;
constexpr int kPlanPersonLength = 32;

} // namespace records
