/*
 * Declares the Chinese calendar's byte tables, indexed by year from 1901 through 2050.
 */
#pragma once

#include <array>
#include <cstdint>

namespace controls::CnDate {

inline constexpr int kFirstTableYear = 1901;
inline constexpr int kLastTableYear = 2050;
// 2050 - 1901 + 1 = 150 years.
inline constexpr int kTableYears = kLastTableYear - kFirstTableYear + 1;

extern const std::array<std::uint8_t, 4 * kTableYears> LunarYearTable;
extern const std::array<std::uint8_t, 12 * kTableYears> SolarTermTable;

} // namespace controls::CnDate
