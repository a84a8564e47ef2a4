#include <gtest/gtest.h>

#include "base/geometry/float2.h"
#include "base/geometry/float3.h"
#include "base/geometry/float4.h"
#include "base/geometry/vector2_extensions.h"

namespace {

TEST(FloatVectors, ConvertBothWaysWithTheEngineTypes) {
    const engine::Vector3 p(1, -2, 3);
    const Float3 f = p;
    EXPECT_EQ(engine::Vector3(f), p);

    // A rotation keeps the quaternion's own x, y, z, w order.
    const engine::Quaternion q = engine::QuaternionAngleAxis(90, engine::Vector3(0, 0, 1));
    const Float4 r = q;
    EXPECT_FLOAT_EQ(r.z, q.z);
    EXPECT_FLOAT_EQ(r.w, q.w);
    const engine::Quaternion back = r;
    EXPECT_EQ(back, q);

    // A colour is r, g, b, a.
    const Float4 c = engine::Color(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_FLOAT_EQ(c.x, 0.1f);
    EXPECT_FLOAT_EQ(c.w, 0.4f);
    EXPECT_EQ(engine::Color(c), engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
}

TEST(FloatVectors, ArithmeticMakesNewValues) {
    const Float2 a(3, 4);
    EXPECT_FLOAT_EQ(a.magnitude(), 5);
    EXPECT_FLOAT_EQ(a.sqrMagnitude(), 25);
    const Float2 sum = a + Float2(1, 1);  // the right one converts to the engine vector
    EXPECT_FLOAT_EQ(sum.x, 4);
    EXPECT_FLOAT_EQ((a - Float2(1, 2)).y, 2);
    EXPECT_FLOAT_EQ((a * 2).x, 6);
    EXPECT_FLOAT_EQ(a.x, 3);

    const Float3 b(1, 2, 2);
    EXPECT_FLOAT_EQ(b.magnitude(), 3);
    EXPECT_FLOAT_EQ((b + engine::Vector3(1, 0, 0) - Float3(0, 2, 0)).x, 2);

    const Float4 c = Float4(0.2f, 0.4f, 0.6f, 1) + engine::Color(0.1f, 0.1f, 0.1f, 0);
    EXPECT_FLOAT_EQ(c.z, 0.7f);
    EXPECT_FLOAT_EQ((c / 2).w, 0.5f);
    EXPECT_FLOAT_EQ((c * 2 - c).y, 0.5f);
}

TEST(FloatVectors, TextForms) {
    EXPECT_EQ(Float2(1, -0.5f).ToString(), "(1, -0.5)");
    EXPECT_EQ(Float3(0.1f, 2, -3).ToString(), "(0.1, 2, -3)");
    EXPECT_EQ(Float4(1, 0, 0.25f, 1).ToString(), "(1, 0, 0.25, 1)");
    EXPECT_EQ(Vector2Extensions::ToStr(engine::Vector2(1.5f, -0.25f)), "1.50, -0.25");
}

// The storage layer walks the fields by name in declaration order.
struct FieldNames {
    std::string names;
    void Field(const char* name, float&) { names += name; }
};

TEST(FloatVectors, RecordFieldsInOrder) {
    FieldNames visitor;
    Float4 f;
    f.VisitFields(visitor);
    EXPECT_EQ(visitor.names, "xyzw");
    EXPECT_EQ(Float3::RecordClassName, "Float3");
    EXPECT_TRUE(Float2::RecordIsValueType);
}

}  // namespace
