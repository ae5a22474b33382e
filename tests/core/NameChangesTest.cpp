// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/NameChanges.h"

#include <gtest/gtest.h>
#include <string>

namespace ostrel {
namespace {

// A name is matched whole, changes once to the last NEW given for it, and two names can swap.
TEST(NameChanges, EachNameChangesOnceToItsLastNew) {
    NameChanges changes;
    changes.add("a", "b");
    changes.add("b", "a");
    changes.add("c", "first");
    changes.add("c", "last");
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {{"a", "b"}, {"b", "a"}, {"c", "last"}, {"a ", "a "}, {"A", "A"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(changes.shown(c.name), c.shown) << c.name;
}

// The models keep their order, their values and their K; only the names changed differ.
TEST(NameChanges, AppliedToASetKeepsItsModels) {
    NameChanges changes;
    changes.add("m2", "Global model");
    for (const bool withK : {false, true}) {
        ModelSet set;
        for (int i = 1; i <= 3; ++i)
            if (withK)
                set.add("m" + std::to_string(i), 100.0 + i, 1.0 + i);
            else
                set.add("m" + std::to_string(i), 100.0 + i);
        const ModelSet renamed = changes.appliedTo(set);
        ASSERT_EQ(renamed.count(), 3u);
        EXPECT_EQ(renamed.hasK(), withK);
        EXPECT_EQ(renamed.name(0), "m1");
        EXPECT_EQ(renamed.name(1), "Global model");
        EXPECT_EQ(renamed.name(2), "m3");
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(renamed.aic(i), set.aic(i));
            EXPECT_EQ(renamed.k(i), set.k(i));
        }
    }
}

} // namespace
} // namespace ostrel
