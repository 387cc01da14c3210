#pragma once
// A track layout as the game ships it, from the content's data folder; a test fails when the
// file does not read.
#include <gtest/gtest.h>

#include <string>

#include "content/tracks/TrackLayout.h"

namespace content_testing {

inline content::TrackLayout ShippedLayout(const std::string& file) {
    std::string error;
    content::TrackLayout t = content::TrackLayout::FromFile(std::string(GM_CONTENT_DIR) + "/" + file, error);
    EXPECT_EQ(error, "") << file;
    return t;
}

}  // namespace content_testing
