// Semantic-version order as the updater decides "newer", and the publication-time check.
#include <gtest/gtest.h>

#include "host/updater/rfc3339.h"
#include "host/updater/semantic_version.h"

namespace host {
namespace {

// Text that does not parse is recorded as a failure and replaced by a default version, so the test
// goes on without reading an empty optional.
SemanticVersion v(std::string_view text) {
  const auto parsed = SemanticVersion::parse(text);
  EXPECT_TRUE(parsed) << text;
  return parsed.value_or(SemanticVersion{});
}

TEST(SemanticVersion, ChainAscendsStrictly) {
  // Pre-release identifiers one by one, numbers numerically and below words, shorter lists lower;
  // then build metadata, none lowest.
  const char* chain[] = {
      "0.9.99",     "1.0.0-0",      "1.0.0-2",       "1.0.0-10",   "1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta",
      "1.0.0-beta", "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1", "1.0.0",       "1.0.0+1",       "1.0.0+2",
      "1.0.0+10",   "1.0.0+a",      "1.0.0+a.1",     "1.0.1",      "1.2.0",       "2.0.0"};
  // Compares each of the 19 neighbouring pairs both ways, so that < and > have to agree.
  for (std::size_t i = 0; i + 1 < std::size(chain); ++i) {
    EXPECT_LT(v(chain[i]), v(chain[i + 1])) << chain[i] << " < " << chain[i + 1];
    EXPECT_GT(v(chain[i + 1]), v(chain[i])) << chain[i + 1] << " > " << chain[i];
  }
  EXPECT_EQ(v("1.0.0-rc.1+x"), v("1.0.0-rc.1+x"));
  // Both identifiers exceed the 64-bit maximum, so they cannot be compared as built-in integers.
  // Plain text order would be wrong too, putting the one that starts with 1 first.
  EXPECT_LT(v("1.0.0-9999999999999999999999"), v("1.0.0-10000000000000000000000"));
}

// 18446744073709551616 is 2^64, one more than 64 bits can hold, and has to be rejected instead of
// wrapping to 0. "v1.2.3" fails as well: parse does not strip the v, so withoutLeadingV has to be
// applied first.
TEST(SemanticVersion, RejectsWhatIsNotAVersion) {
  for (const char* text :
       {"", "1", "1.2", "1.2.3.4", "01.2.3", "1.02.3", "1.2.03", "1.2.3-", "1.2.3+", "1.2.3-01", "1.2.3-a..b",
        "1.2.3-a_b", "v1.2.3", " 1.2.3", "1.2.3 ", "18446744073709551616.0.0", "-1.2.3", "1.2.-3", "1.2.3-beta+"})
    EXPECT_FALSE(SemanticVersion::parse(text)) << '"' << text << '"';
  EXPECT_TRUE(SemanticVersion::parse("1.2.3+007"));  // leading zeros are fine in build metadata
  EXPECT_EQ(v("1.2.3-rc.1+build.5").toString(), "1.2.3-rc.1+build.5");
}

TEST(SemanticVersion, LeadingVCharactersAreDropped) {
  EXPECT_EQ(withoutLeadingV("v0.1.2"), "0.1.2");
  EXPECT_EQ(withoutLeadingV("vv0.1.2"), "0.1.2");
  EXPECT_EQ(withoutLeadingV("0.1.2"), "0.1.2");
}

// Lower-case t and z, a space as separator and second 60 (a leap second) are accepted. Dates are
// checked against the calendar: 1900 divides by 100 but not by 400, so it has no 29 February.
// Trailing characters and an offset of 24 hours are refused.
TEST(Rfc3339, AcceptsDateTimesWithOffset) {
  for (const char* text : {"2026-03-01T12:00:00Z", "2026-03-01t12:00:00z", "2026-03-01 12:00:00+01:00",
                           "2024-02-29T23:59:60.123456-05:30", "2026-12-31T00:00:00.5Z"})
    EXPECT_TRUE(isRfc3339DateTime(text)) << text;
  for (const char* text :
       {"", "2026-03-01", "2026-03-01T12:00:00", "2026-02-29T12:00:00Z", "2026-13-01T12:00:00Z", "2026-03-01T24:00:00Z",
        "2026-03-01T12:60:00Z", "2026-03-01T12:00:00.Z", "2026-03-01T12:00:00+1:00", "2026-03-01T12:00:00+01:00 ",
        "2026-03-01T12:00:00Zx", "2026-3-01T12:00:00Z", "1900-02-29T00:00:00Z", "2026-03-01T12:00:00+24:00"})
    EXPECT_FALSE(isRfc3339DateTime(text)) << text;
}

}  // namespace
}  // namespace host
