// Where the player's data lives.
#include <gtest/gtest.h>

#include <map>

#include "host/data_folder.h"

TEST(DataFolder, FollowsTheSystemsDataHome) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    Env env;
    std::optional<std::string> expected;
  };
  // An empty or relative XDG_DATA_HOME is treated as unset and falls back to HOME. With neither
  // variable there is no folder at all.
  const Case cases[] = {
      {{{"XDG_DATA_HOME", "/data/me"}, {"HOME", "/home/me"}}, "/data/me/com.lumora.skidlark"},
      {{{"HOME", "/home/me"}}, "/home/me/.local/share/com.lumora.skidlark"},
      {{{"XDG_DATA_HOME", "relative/dir"}, {"HOME", "/home/me"}}, "/home/me/.local/share/com.lumora.skidlark"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/me"}}, "/home/me/.local/share/com.lumora.skidlark"},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    // The environment is passed in as a function, so the cases leave the process's real variables
    // alone. Nullopt means unset, which differs from set but empty.
    const auto got = host::dataFolder([&](const char* name) -> std::optional<std::string> {
      auto it = c.env.find(name);
      if (it == c.env.end()) return std::nullopt;
      return it->second;
    });
    if (c.expected) {
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(got->string(), *c.expected);
    } else {
      EXPECT_FALSE(got.has_value());
    }
  }
}
