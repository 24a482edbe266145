#pragma once

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace core {

// The kind of a tree node, which is also its image index. 15, 35 and 36
// belong to no node; 55 is only the overlay of a finished plan.
enum TNodeKind : int {
    nkPlanCalendar = 0,
    nkPlanOverdue = 1,
    nkPlanToday = 2,
    nkPlanWeek = 3,
    nkPlanMonth = 4,
    nkPlanYear = 5,
    nkProjectRoot = 6,
    nkPlan = 7,
    nkWorkCalendar = 8,
    nkWorkToday = 9,
    nkWorkWeek = 10,
    nkWorkMonth = 11,
    nkWorkYear = 12,
    nkMyProject = 13,
    nkBirthdayCalendar = 14,
    nkAnniversary = 16,
    nkDepartment = 17,
    nkFinanceCalendar = 18,
    nkMoneyRoot = 19,
    nkMoneyToday = 20,
    nkMoneyWeek = 21,
    nkMoneyMonth = 22,
    nkMoneyYear = 23,
    nkMoneySubject = 24,
    nkBankRoot = 25,
    nkBankAccount = 26,
    nkPurchaseCalendar = 27,
    nkStock = 28,
    nkIssuedThisMonth = 29,
    nkIssueApproval = 30,
    nkIssueDelivery = 31,
    nkCategory1 = 32,
    nkCategory2 = 33,
    nkCategory3 = 34,
    nkDiaryYear = 37,
    nkDiaryMonth = 38,
    nkDiarySunny = 39,
    nkDiaryCloudy = 40,
    nkDiaryRainy = 41,
    nkDiarySnowy = 42,
    nkDiaryNote = 43,
    nkArticle = 44,
    nkUploadCalendar = 45,
    nkUploadToday = 46,
    nkUploadWeek = 47,
    nkUploadMonth = 48,
    nkUploadYear = 49,
    nkFolderRoot = 50,
    nkFolder = 51,
    nkFile = 52,
    nkSupportRoot = 53,
    nkSupportItem = 54,
    nkFinishedOverlay = 55,
};

// Whether `kind` is one of `kinds`.
template <class Kinds> bool isKindOf(int kind, const Kinds& kinds) {
    return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}
inline bool isKindOf(int kind, std::initializer_list<TNodeKind> kinds) {
    return isKindOf<std::initializer_list<TNodeKind>>(kind, kinds);
}

// The four weathers a diary day carries.
inline bool isDiaryDay(int kind) {
    return isKindOf(kind, {nkDiarySunny, nkDiaryCloudy, nkDiaryRainy, nkDiarySnowy});
}

// The kinds whose view is a rich-text body (or, for a month, its days).
inline bool isContentKind(int kind) {
    return isDiaryDay(kind) || isKindOf(kind, {nkDiaryYear, nkDiaryMonth, nkDiaryNote, nkArticle});
}

// A stored weather code (6 晴 .. 9 雪) to its day kind; anything else, which
// would name no diary day, counts as 晴.
inline int diaryDayKind(int weather) {
    return weather >= 6 && weather <= 9 ? weather + 33 : int(nkDiarySunny);
}
// The stored weather code of a day kind.
inline int diaryWeatherOf(int dayKind) {
    return dayKind - 33;
}

} // namespace core
