#include "host/http/outils_http.h"

#include <gtest/gtest.h>

#include "base/core/exception.h"

namespace tq {
namespace {

TEST(OutilsHttp, Placeholder) { EXPECT_EQ(EncoderBase64("a"), "YQ=="); }

}  // namespace
}  // namespace tq
