#include "platform/net/CurlLibrary.h"

#include <gtest/gtest.h>

namespace {

// The engine opens libcurl by its library name at the first request; that name must be the
// libcurl whose headers it is compiled with.
TEST(CurlLibraryTest, OpensTheLibcurlTheEngineIsCompiledAgainst)
{
    auto curl = engine::CurlLibrary::Get();
    ASSERT_TRUE(curl) << curl.Error();
    const curl_version_info_data* version = curl.Value()->version_info(CURLVERSION_NOW);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->version_num >> 16, unsigned(LIBCURL_VERSION_MAJOR));
    EXPECT_GE(version->version_num, unsigned(LIBCURL_VERSION_NUM)) << "at least the headers' version";
    EXPECT_EQ(engine::CurlLibrary::Get().Value(), curl.Value()) << "opened once";
}

} // namespace
