#pragma once

#include "core/file_reviews.h"

#include <QDateTime>

// New review ids read `at` as the time while this lives, however long the
// test takes to get to the save.
struct FixedReviewClock {
    explicit FixedReviewClock(const QDateTime& at) {
        core::setReviewClock([at] { return at; });
    }
    ~FixedReviewClock() { core::setReviewClock(nullptr); }
    FixedReviewClock(const FixedReviewClock&) = delete;
    FixedReviewClock& operator=(const FixedReviewClock&) = delete;
};
