#pragma once

#include <gtest/gtest.h>

class QImage;

// `disabled` is a control drawn disabled where it was drawn `enabled`: grey
// through and through, and fainter, its darkest pixel lighter than before.
::testing::AssertionResult looksDisabled(const QImage& disabled, const QImage& enabled);
