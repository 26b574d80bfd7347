// MulDiv of the platform layer against a Python reference on decimal: the
// ties of both signs, a zero divisor, results beyond 32 bits and random
// operands over the whole range.
#include "platform/arithmetique/muldiv.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/tests/reference_python.h"

namespace tq {
namespace {

struct TOperandesMulDiv {
  int32_t a, b, c;
};

TEST(MulDiv, AgainstTheDecimalReference) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
  // 46341 squared is 2147488281, just above the largest 32-bit value, 2147483647. kMin over -1
  // overflows by one, whereas kMax over -1 fits.
  std::vector<TOperandesMulDiv> cas = {
      {5, 1, 2},   {-5, 1, 2},  {5, -1, 2},     {-5, -1, -2},   {7, 1, 2},      {3, 1, 2},    {1, 1, 3},
      {2, 1, 3},   {-2, 1, 3},  {10, 10, 0},    {0, 0, 0},      {kMax, kMax, 1}, {kMax, 2, 2}, {kMax, 1, -1},
      {kMin, 1, 1}, {kMin, 1, -1}, {kMin, -1, 1}, {kMin, kMin, kMin}, {kMax, kMax, kMax}, {kMin, 2, 4},
      {kMax, 3, 6}, {kMin, 3, 6}, {46341, 46341, 1}, {-46341, 46341, 1}, {3600, 1800, 36000},
  };
  // A fixed seed, so a failing operand set comes back on the next run.
  std::mt19937 aleatoire(46);
  std::uniform_int_distribution<int32_t> tout(kMin, kMax), petit(-1000, 1000);
  for (int i = 0; i < 300; ++i) cas.push_back({tout(aleatoire), tout(aleatoire), tout(aleatoire)});
  // The divisor lies between -32767 and 32768 and may be 0. Being smaller than the first operand's
  // range, it yields results both within and beyond 32 bits.
  for (int i = 0; i < 300; ++i) cas.push_back({tout(aleatoire), petit(aleatoire), tout(aleatoire) / 65536 + 1});
  for (int i = 0; i < 300; ++i) cas.push_back({petit(aleatoire), petit(aleatoire), petit(aleatoire)});
  std::string entree;
  for (const TOperandesMulDiv& o : cas)
    entree += std::to_string(o.a) + " " + std::to_string(o.b) + " " + std::to_string(o.c) + "\n";
  const std::vector<std::string> lignes = LignesPython("muldiv.py", "", entree, "platform/tests/tools");
  // Answers are matched to cases by position, so a missing line must stop the test before the loop
  // indexes them.
  ASSERT_EQ(lignes.size(), cas.size());
  for (size_t i = 0; i < cas.size(); ++i)
    EXPECT_EQ(std::to_string(MulDiv(cas[i].a, cas[i].b, cas[i].c)), lignes[i])
        << cas[i].a << " x " << cas[i].b << " / " << cas[i].c;
}

TEST(MulDiv, HalvesGoAwayFromZero) {
  struct Cas {
    // A zero divisor and an overflow both give -1, which can also be a true quotient. 65536 x
    // 32768 is 2147483648, one too many, while its negative is exactly the smallest int32_t and is
    // returned. For ties, 5 / 2 = 2.5 gives 3 and -2.5 gives -3.
    int32_t a, b, c, attendu;
  } cas[] = {{5, 1, 2, 3}, {-5, 1, 2, -3}, {5, 1, -2, -3}, {-5, -1, 2, 3}, {3, 1, 2, 2}, {1, 1, 3, 0}, {2, 1, 3, 1},
             {7, 0, 0, -1}, {65536, 65536, 1, -1}, {65536, 32768, 1, -1}, {-65536, 32768, 1, std::numeric_limits<int32_t>::min()}};
  for (const Cas& c : cas) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.attendu) << c.a << " x " << c.b << " / " << c.c;
}

}  // namespace
}  // namespace tq
