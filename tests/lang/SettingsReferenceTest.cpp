// README.md's settings reference against what the program reads: every key of section
// Config, with the default and range the program uses, and no key the program does
// not read. Lang, read by the language list, is the one key outside the table.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "lang/LanguageIndex.h"
#include "settings/SettingsKeys.h"
#include "support/TempFolder.h"

namespace vx {
namespace {

// What a row of the reference says of its key.
struct Row {
    std::string byDefault;
    std::string range;
};

// The rows of the table under "## Settings reference", by key.
std::map<std::string, Row, std::less<>> ReferenceRows(const std::string& readme) {
    std::map<std::string, Row, std::less<>> rows;
    const size_t start = readme.find("\n## Settings reference\n");
    if (start == std::string::npos) {
        return rows;
    }
    const size_t end = readme.find("\n## ", start + 1);
    std::string_view section(readme.data() + start, std::min(end, readme.size()) - start);
    while (!section.empty()) {
        const size_t lineEnd = std::min(section.find('\n'), section.size());
        std::string_view line = section.substr(0, lineEnd);
        section.remove_prefix(std::min(lineEnd + 1, section.size()));
        if (!line.starts_with("| `")) {
            continue;
        }
        std::vector<std::string> cells;
        for (line.remove_prefix(2); !line.empty();) {
            const size_t bar = std::min(line.find(" | "), line.size());
            cells.emplace_back(line.substr(0, bar));
            line.remove_prefix(std::min(bar + 3, line.size()));
        }
        if (cells.size() >= 3 && cells[0].size() > 2) {
            rows[cells[0].substr(1, cells[0].size() - 2)] = {cells[1], cells[2]};
        }
    }
    return rows;
}

// What the reference must say of a key; an empty range is not checked (free text).
Row Described(const SettingsKey& key) {
    return std::visit(
        [](const auto& setting) -> Row {
            using Setting = std::decay_t<decltype(setting)>;
            if constexpr (std::is_same_v<Setting, IntegerSetting>) {
                if (setting.lowest == std::numeric_limits<int32_t>::min() &&
                    setting.highest == std::numeric_limits<int32_t>::max()) {
                    return {std::to_string(setting.defaultValue), "any whole number"};
                }
                return {std::to_string(setting.defaultValue),
                        std::to_string(setting.lowest) + " to " + std::to_string(setting.highest) +
                            "; outside: " +
                            (setting.outside == OutOfRange::NearestBound ? "the nearest bound"
                                                                         : "the default")};
            } else if constexpr (std::is_same_v<Setting, FlagSetting>) {
                return {setting.defaultValue ? "1" : "0", "0 or 1"};
            } else if constexpr (std::is_same_v<Setting, TextSetting>) {
                return {setting.defaultValue.empty()
                            ? "empty"
                            : "`" + std::string(setting.defaultValue) + "`",
                        ""};
            } else {
                return {"the locale's", ""};
            }
        },
        key.setting);
}

TEST(SettingsReferenceTest, ReadmeDescribesEveryKeyReadWithItsDefaultAndRange) {
    auto rows = ReferenceRows(test::ReadBytes(VX_README));
    ASSERT_FALSE(rows.empty()) << "no table under \"## Settings reference\" in " << VX_README;

    std::map<std::string, Row, std::less<>> read;
    for (const SettingsKey& key : kSettingsKeys) {
        read[std::string(key.key)] = Described(key);
    }
    read[std::string(kLanguageKey)] = {"0", ""};

    for (const auto& [key, expected] : read) {
        const auto row = rows.find(key);
        if (row == rows.end()) {
            ADD_FAILURE() << key << " is read but missing from the README's settings reference";
            continue;
        }
        EXPECT_EQ(row->second.byDefault, expected.byDefault) << key << ": default";
        if (!expected.range.empty()) {
            EXPECT_EQ(row->second.range, expected.range) << key << ": range";
        }
        rows.erase(row);
    }
    for (const auto& [key, row] : rows) {
        ADD_FAILURE() << key << " is in the README's settings reference but never read";
    }
}

}  // namespace
}  // namespace vx
