#pragma once

#include "platform/richtext/list_style.h"

// Answers the bullets-and-numbering dialog that the command about to run
// opens, as a person would: a click on the kind, the level typed into its
// box (from 1), then Enter.
void answerListDialog(platform::richtext::ListKind kind, int level = 0);
// Picks `kind` in the dialog the command about to run opens, then leaves it
// with Escape.
void escapeListDialog(platform::richtext::ListKind kind);
// Accepts the dialog the command about to run opens with Enter, as it
// showed itself; `shown` and `level` take what it showed.
void acceptListDialog(platform::richtext::ListKind* shown, int* level);
