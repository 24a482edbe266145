#pragma once

#include "platform/widgets/image_list.h"

namespace controls {

// The pictures of the node kinds shared by the three navigation trees:
// picture k shows kind k; 55 is the finished mark drawn over a plan's picture;
// 15, 35 and 36 belong to no kind and are empty.
inline constexpr int kNodeImageCount = 56;

platform::widgets::SharedImageList nodeImages();

} // namespace controls
