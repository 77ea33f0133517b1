#include "dialogs/credits_list.h"

#include "base/text_and_files.h"

#include <algorithm>

namespace quorl {
namespace {

// Line ends are split off before: only spaces, tabs and a CR of a CR LF end remain.
std::string_view TrimRow(std::string_view s) {
    return Trim(s, " \t\r");
}

// The cells of a "| a | b |" table row, trimmed.
std::vector<std::string> Cells(std::string_view row) {
    std::vector<std::string> cells;
    row = TrimRow(row);
    if (row.starts_with('|')) row.remove_prefix(1);
    if (row.ends_with('|')) row.remove_suffix(1);
    while (true) {
        const auto bar = row.find('|');
        cells.emplace_back(TrimRow(row.substr(0, bar)));
        if (bar == std::string_view::npos) break;
        row.remove_prefix(bar + 1);
    }
    return cells;
}

// Matches the line under a table header, such as "---" or ":--:" in each cell; one empty cell is
// enough to make it an ordinary row.
bool IsRuleRow(const std::vector<std::string>& cells) {
    return std::all_of(cells.begin(), cells.end(), [](const std::string& c) {
        return !c.empty() && c.find_first_not_of("-: ") == std::string::npos;
    });
}

} // namespace

std::vector<std::string> CreditsListOf(std::string_view markdown) {
    std::vector<std::string> out;
    std::vector<std::string> names; // of the current section
    std::string heading;
    int authorColumn = -1; // in the current table; -1 outside a table or without the column
    bool inTable = false;

    auto closeSection = [&]() {
        if (!names.empty()) {
            out.push_back(heading);
            out.insert(out.end(), names.begin(), names.end());
            out.emplace_back();
        }
        names.clear();
    };

    while (!markdown.empty()) {
        const auto nl = markdown.find('\n');
        const std::string_view line = TrimRow(markdown.substr(0, nl));
        markdown.remove_prefix(nl == std::string_view::npos ? markdown.size() : nl + 1);

        if (line.starts_with("## ")) {
            closeSection();
            heading = std::string(TrimRow(line.substr(3)));
            // "Jigsaw pictures (data/photos)": the folder note is for developers.
            if (heading.ends_with(')') && heading.find(" (") != std::string::npos)
                heading.erase(heading.rfind(" ("));
            inTable = false;
            continue;
        }
        if (!line.starts_with('|')) {
            inTable = false;
            continue;
        }
        const std::vector<std::string> cells = Cells(line);
        if (!inTable) { // the header row
            inTable = true;
            authorColumn = -1;
            for (size_t i = 0; i < cells.size(); ++i)
                if (cells[i] == "Author") authorColumn = static_cast<int>(i);
            continue;
        }
        if (IsRuleRow(cells) || authorColumn < 0 || authorColumn >= static_cast<int>(cells.size()))
            continue;
        const std::string& name = cells[static_cast<size_t>(authorColumn)];
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    closeSection();
    if (!out.empty()) out.pop_back(); // no empty line at the end
    return out;
}

} // namespace quorl
