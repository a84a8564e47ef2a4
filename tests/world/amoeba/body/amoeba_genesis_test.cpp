/*
 * Makes one amoeba through the fixture and checks that its sphere and anchor counts agree with its
 * object lists, that one birth event was sent, and that both files exist straight afterwards.
 */
#include <gtest/gtest.h>

#include "body_test_fixture.h"
#include "world/amoeba/body/amoeba_anchor.h"
#include "world/amoeba/body/amoeba_sphere.h"

namespace body_test {
namespace {

TEST_F(BodyTest, ANewAmoebaIsOneSphereWithOneAnchor) {
    AmoebaMaker& maker = MakeAmoeba();
    EXPECT_TRUE(maker.HadGenesis());
    EXPECT_EQ(maker.numberOfSpheres(), 1);
    EXPECT_EQ(maker.numberOfAnchors(), 1);
    EXPECT_EQ(maker.bodySpheres.size(), 1u);
    EXPECT_EQ(maker.anchorSpheres.size(), 1u);
    EXPECT_EQ(CountEvents("AmoebaBirthEvent"), 1);
    EXPECT_TRUE(FileExists(maker.guid, "genetics.dat"));
    EXPECT_TRUE(FileExists(maker.guid, "spherestate.dat"));
}

}  // namespace
}  // namespace body_test
