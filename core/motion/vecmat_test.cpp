// Vector and matrix routines: each case is a row of inputs and the exact
// result worked out by hand.
#include "core/motion/vecmat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace zem {
namespace {

constexpr double kHalfPi = std::numbers::pi / 2.0;

void expectVec(const Vec3& got, const Vec3& want, double tol, const std::string& what) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tol) << what << " component " << k;
}

// ---------------------------------------------------------------- vectors

struct BinCase {
  const char* name;
  Vec3 a, b;
  Vec3 sum, diff, cross;
  double dot, dist;
};

const BinCase kBin[] = {
    //  name           a            b             a+b          a-b            a x b         a.b   |b-a|
    {"axes x,y", {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, -1, 0}, {0, 0, 1}, 0, std::numbers::sqrt2},
    {"axes y,x", {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0, -1}, 0, std::numbers::sqrt2},
    {"axes y,z", {0, 1, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, -1}, {1, 0, 0}, 0, std::numbers::sqrt2},
    {"general", {1, 2, 3}, {4, 5, 6}, {5, 7, 9}, {-3, -3, -3}, {-3, 6, -3}, 32, std::sqrt(27.0)},
    {"parallel", {2, 0, 0}, {-3, 0, 0}, {-1, 0, 0}, {5, 0, 0}, {0, 0, 0}, -6, 5},
    {"3-4-5", {0, 0, 0}, {3, 0, 4}, {3, 0, 4}, {-3, 0, -4}, {0, 0, 0}, 0, 5},
};

TEST(Vecmat, ComponentRoutines) {
  for (const BinCase& c : kBin) {
    EXPECT_EQ(VADD3(c.a, c.b), c.sum) << c.name;
    EXPECT_EQ(VSUB3(c.a, c.b), c.diff) << c.name;
    EXPECT_EQ(VCROS3(c.a, c.b), c.cross) << c.name;
    EXPECT_EQ(VDOT3(c.a, c.b), c.dot) << c.name;
    EXPECT_EQ(AVDOT(c.a, c.b), c.dot) << c.name;
    EXPECT_DOUBLE_EQ(VDIST3(c.a, c.b), c.dist) << c.name;
  }
}

TEST(Vecmat, SmallRoutines) {
  EXPECT_EQ(VMIDP3({1, 2, 3}, {3, 6, -3}), (Vec3{2, 4, 0}));
  EXPECT_EQ(VMULT3({1, -2, 0.5}, 4.0), (Vec3{4, -8, 2}));
  EXPECT_EQ(VSTOR3({7, 8, 9}), (Vec3{7, 8, 9}));
  // VSUB2 replaces x and y only; z of the third operand stays.
  EXPECT_EQ(VSUB2({5, 7, 100}, {1, 2, 200}, {0, 0, 42}), (Vec3{4, 5, 42}));
  // VNEG3 is 0.0 minus each component: a zero stays a positive zero.
  const Vec3 n = VNEG3({0.0, 2.0, -3.0});
  EXPECT_EQ(n, (Vec3{0.0, -2.0, 3.0}));
  EXPECT_FALSE(std::signbit(n[0]));
}

TEST(Vecmat, CrossProductMayOverwriteItsOperand) {
  Vec3 x{1, 0, 0};
  x = VCROS3(x, Vec3{0, 1, 0});
  EXPECT_EQ(x, (Vec3{0, 0, 1}));
}

struct NormCase {
  const char* name;
  Vec3 v;
  int flag;
  Vec3 u;  // result, starting from (9, 9, 9)
};

constexpr NormCase kNorm[] = {
    {"3-0-4", {3, 0, 4}, 0, {0.6, 0, 0.8}},
    {"negative axis", {0, -2, 0}, 0, {0, -1, 0}},
    {"zero", {0, 0, 0}, 1, {9, 9, 9}},
    {"below 1E-6", {5.0E-7, 0, 5.0E-7}, 1, {9, 9, 9}},
    {"1E-6 itself", {1.0E-6, 0, 0}, 0, {1, 0, 0}},
};

TEST(Vecmat, Normalise) {
  for (const NormCase& c : kNorm) {
    Vec3 u{9, 9, 9};
    EXPECT_EQ(VNORM3(c.v, u), c.flag) << c.name;
    expectVec(u, c.u, 1e-15, c.name);
  }
  // The result may be the operand itself.
  Vec3 v{0, 3, 4};
  EXPECT_EQ(VNORM3(v, v), 0);
  expectVec(v, {0, 0.6, 0.8}, 1e-15, "in place");
}

struct DistCase {
  const char* name;
  Vec3 p1, p2;
  Vec3 d;
  double dist;
  int same;
};

constexpr DistCase kDist[] = {
    {"1-2-2", {0, 0, 0}, {1, 2, 2}, {1, 2, 2}, 3.0, 0},
    {"second minus first", {1, 2, 2}, {0, 0, 0}, {-1, -2, -2}, 3.0, 0},
    {"5E-7 apart", {1, 1, 1}, {1, 1, 1.0000005}, {0, 0, 1.0000005 - 1.0}, 1.0000005 - 1.0, 1},
    {"same point", {4, 5, 6}, {4, 5, 6}, {0, 0, 0}, 0.0, 1},
};

TEST(Vecmat, Distance) {
  for (const DistCase& c : kDist) {
    const Dist3 r = AVDIST(c.p1, c.p2);
    EXPECT_EQ(r.d, c.d) << c.name;
    EXPECT_DOUBLE_EQ(r.dist, c.dist) << c.name;
    EXPECT_EQ(r.same, c.same) << c.name;
  }
}

// ---------------------------------------------------------------- transformations

TEST(Vecmat, TransformUsesColumnLayout) {
  // Rows (1 2 3 | 10), (4 5 6 | 20), (7 8 9 | 30), stored by columns.
  const Mat34 m = {1, 4, 7, 2, 5, 8, 3, 6, 9, 10, 20, 30};
  EXPECT_EQ(TRANSF({1, 0, 0}, m), (Vec3{11, 24, 37}));
  EXPECT_EQ(TRANSF({0, 1, 0}, m), (Vec3{12, 25, 38}));
  EXPECT_EQ(TRANSF({1, 1, 1}, m), (Vec3{16, 35, 54}));
  EXPECT_EQ(TRANSF({-2, 3, 0.5}, kIdentity34), (Vec3{-2, 3, 0.5}));
  EXPECT_EQ(TRANSF({1, 2, 3}, TRANSL({10, 20, 0})), (Vec3{11, 22, 3}));
}

struct RotCase {
  const char* name;
  Mat34 (*build)(double);
  Vec3 from, to;  // a quarter turn carries from to to
};

const RotCase kRot[] = {
    {"XYROT", XYROT, {1, 0, 0}, {0, 1, 0}},  {"XYROT y", XYROT, {0, 1, 0}, {-1, 0, 0}},
    {"YZROT", YZROT, {0, 1, 0}, {0, 0, 1}},  {"YZROT z", YZROT, {0, 0, 1}, {0, -1, 0}},
    {"ZXROT", ZXROT, {0, 0, 1}, {1, 0, 0}},  {"ZXROT x", ZXROT, {1, 0, 0}, {0, 0, -1}},
    {"XZROT", XZROT, {0, 0, 1}, {1, 0, 0}},  {"XZROT x", XZROT, {1, 0, 0}, {0, 0, -1}},
};

TEST(Vecmat, QuarterTurns) {
  for (const RotCase& c : kRot) {
    const Mat34 m = c.build(kHalfPi);
    expectVec(TRANSF(c.from, m), c.to, 1e-15, c.name);
    // A rotation builder writes no translation.
    EXPECT_EQ(m[9], 0.0) << c.name;
    EXPECT_EQ(m[10], 0.0) << c.name;
    EXPECT_EQ(m[11], 0.0) << c.name;
  }
  // Zero angle gives the identity exactly.
  EXPECT_EQ(XYROT(0.0), kIdentity34);
  EXPECT_EQ(YZROT(0.0), kIdentity34);
  EXPECT_EQ(ZXROT(0.0), kIdentity34);
  EXPECT_EQ(XZROT(0.3), ZXROT(0.3));
}

TEST(Vecmat, ComposeAppliesSecondOperandFirst) {
  const Mat34 rot = XYROT(kHalfPi);
  const Mat34 shift = TRANSL({1, 0, 0});
  // Translate first, then rotate: the origin goes to (0, 1, 0).
  expectVec(TRANSF({0, 0, 0}, MMATRX(rot, shift)), {0, 1, 0}, 1e-15, "rot after shift");
  // Rotate first, then translate: the origin goes to (1, 0, 0).
  expectVec(TRANSF({0, 0, 0}, MMATRX(shift, rot)), {1, 0, 0}, 1e-15, "shift after rot");
}

TEST(Vecmat, ComposeMatchesTwoTransforms) {
  // Rows of a: (0 -1 0 | 5), (1 0 0 | 6), (0 0 1 | 7); rows of b: (1 0 0 | 1), (0 0 -1 | 2), (0 1 0 | 3).
  const Mat34 a = {0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 6, 7};
  const Mat34 b = {1, 0, 0, 0, 0, 1, 0, -1, 0, 1, 2, 3};
  const Mat34 c = MMATRX(a, b);
  // Rotation of c = Ra Rb: rows (0 0 1), (1 0 0), (0 1 0); translation = Ra (1,2,3) + (5,6,7) = (3, 7, 10).
  EXPECT_EQ(c, (Mat34{0, 1, 0, 0, 0, 1, 1, 0, 0, 3, 7, 10}));
  const Vec3 pts[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5, 8}};
  for (const Vec3& p : pts) EXPECT_EQ(TRANSF(p, c), TRANSF(TRANSF(p, b), a));
  EXPECT_EQ(MMATRX(kIdentity34, a), a);
  EXPECT_EQ(MMATRX(a, kIdentity34), a);
}

// The table turns built in one go are MMATRX(ZXROT(b), XYROT(c)) to the bit,
// zero signs included: angles of zero either sign, quarter turns, the tiny,
// the huge, what has no sine, and many at random. A NaN is a NaN whatever
// its sign bit: the optimizer may take a sine and a cosine together, and
// which NaN an angle without a sine gives is the library's.
TEST(Vecmat, TableTurnsInOneGoEqualTheComposedTurns) {
  std::vector<double> angles = {0.0, -0.0, kHalfPi, -kHalfPi, 2 * kHalfPi, -2 * kHalfPi, 3 * kHalfPi, 4 * kHalfPi,
                                1e-300, -1e-300, 5e-324, 1e-9, 1e300, -1e300, HUGE_VAL, -HUGE_VAL, std::nan("")};
  std::mt19937_64 rng(50);
  std::uniform_real_distribution<double> turn(-8.0, 8.0);
  for (int i = 0; i < 300; ++i) angles.push_back(turn(rng));
  for (int i = 0; i < 100; ++i) angles.push_back(std::round(turn(rng) * 1000.0) / 1000.0 / 57.29577951308232);
  for (double b : angles)
    for (double c : angles) {
      const Mat34 want = MMATRX(ZXROT(b), XYROT(c)), got = ZXXYROT(b, c);
      for (std::size_t i = 0; i < want.size(); ++i) {
        if (std::isnan(want[i]) && std::isnan(got[i])) continue;
        EXPECT_EQ(std::memcmp(&got[i], &want[i], sizeof want[i]), 0) << "b " << b << " c " << c << " element " << i;
      }
    }
}

// The remainder after whole turns is std::fmod's to the bit, within a turn
// (where it takes no library call), at and past it, for both signs, zeros,
// the smallest and largest numbers, infinities and no number.
TEST(Vecmat, TurnRemainderIsTheLibraryRemainder) {
  constexpr double kTurns[] = {360.0, 2 * 3.14159274101257324, 1.0};
  std::vector<double> values = {0.0, -0.0, 5e-324, -5e-324, 1e-300, 179.999, 180.0, -180.0, 359.9999999999999,
                                360.0, -360.0, 360.00000000000006, 720.0, -1080.5, 6.283185307179586,
                                6.2831854820251465, -6.2831854820251465, 6.28318548202514, 1e300, -1e300,
                                HUGE_VAL, -HUGE_VAL, std::nan("")};
  std::mt19937_64 rng(50);
  std::uniform_real_distribution<double> wide(-5000.0, 5000.0), narrow(-7.0, 7.0);
  for (int i = 0; i < 20000; ++i) values.push_back(wide(rng));
  for (int i = 0; i < 20000; ++i) values.push_back(narrow(rng));
  for (int i = 0; i < 2000; ++i) values.push_back(std::round(wide(rng) * 1000.0) / 1000.0);
  for (double turn : kTurns)
    for (double a : values) {
      const double want = std::fmod(a, turn), got = turnRemainder(a, turn);
      if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << a << " by " << turn;
        continue;
      }
      EXPECT_EQ(std::memcmp(&got, &want, sizeof want), 0) << a << " by " << turn;
    }
}

}  // namespace
}  // namespace zem
