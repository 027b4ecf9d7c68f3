// Table columns: each as wide as its widest cell, scaled so that together
// they fill the table's content width exactly.
#include "css/compute/box_edges.hpp"
#include "layout/layout_run.hpp"

#include "document/document_impl.hpp"

#include <algorithm>
#include <cstdint>

namespace orvaneui::detail {

namespace {

using Display = ComputedStyle::Display;

bool display_is(const ComputedStyle& c, Display d) { return c.display == d; }

// Rows of the table: its table-row children and those of its row groups.
std::vector<int> table_rows(const LayoutRun& run, int table) {
    std::vector<int> rows;
    for (int child : run.children[static_cast<std::size_t>(table)]) {
        const ComputedStyle& c = run.styles[static_cast<std::size_t>(child)];
        if (display_is(c, Display::TableRow)) {
            rows.push_back(child);
        } else if (display_is(c, Display::TableRowGroup)) {
            // Only direct children are looked at, here and above, so the rows of a table nested
            // inside a cell are left to that table.
            for (int row : run.children[static_cast<std::size_t>(child)]) {
                if (display_is(run.styles[static_cast<std::size_t>(row)], Display::TableRow)) rows.push_back(row);
            }
        }
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Takes natural widths from doc.positions.local, so an earlier layout must have filled it. Results
// go only into the run's styles and inputs.
void size_one_table(const DocumentImpl& doc, LayoutRun& run, int table) {
    const std::vector<int> rows = table_rows(run, table);
    std::vector<std::vector<int>> cells(rows.size());
    std::vector<long long> columns;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (int child : run.children[static_cast<std::size_t>(rows[r])]) {
            if (!display_is(run.styles[static_cast<std::size_t>(child)], Display::TableCell)) continue;
            // A cell's column is the number of cells before it in its row; children that are not
            // cells take up no column.
            const std::size_t j = cells[r].size();
            cells[r].push_back(child);
            // Rows may differ in length; the longest one sets the number of columns.
            if (columns.size() <= j) columns.resize(j + 1, 0);
            columns[j] = std::max<long long>(columns[j], doc.positions.local[static_cast<std::size_t>(child)].w);
        }
    }
    const ComputedStyle& ts = run.styles[static_cast<std::size_t>(table)];
    const long long available = doc.positions.local[static_cast<std::size_t>(table)].w - horizontal_edges(ts);
    long long sum = 0;
    for (long long w : columns) sum += w;
    // With no room or only zero-width cells the natural widths stay, which also keeps the division
    // below from dividing by zero.
    if (available > 0 && sum > 0) {
        long long given = 0;
        for (std::size_t j = 0; j < columns.size(); ++j) {
            // Division rounds down, so the last column takes what is left. Widths 100, 50, 50 in
            // 301 px become 150, 75 and 76.
            columns[j] = j + 1 == columns.size() ? available - given : columns[j] * available / sum;
            given += columns[j];
        }
    }
    // The column's width replaces a cell's own CSS width, which only fed the
    // column's maximum above: every row gets the same columns.
    for (const std::vector<int>& row : cells) {
        for (std::size_t j = 0; j < row.size(); ++j) {
            ComputedStyle& cs = run.styles.edit(static_cast<std::size_t>(row[j]));
            // A border-box width includes the cell's edges, a content-box one does not: with a 150
            // px column and 12 px of edges they get 150 and 138.
            const long long inner = cs.border_box ? columns[j] : columns[j] - horizontal_edges(cs);
            BlockLayoutInput& in = run.inputs[static_cast<std::size_t>(row[j])];
            in.style = &cs;
            // A column narrower than the cell's edges would give a negative width, hence the floor
            // of 0.
            in.intrinsic_w = static_cast<int>(std::max(0LL, inner));
            cs.width = -1;
            cs.width_percent = -1;
        }
    }
}

} // namespace

// Returns whether at least one table was sized. Positions are not updated between tables, so a
// nested table is scaled to the width it had before its outer table's columns changed.
bool size_table_columns(const DocumentImpl& doc, LayoutRun& run) {
    if (!run.any_table) return false;
    bool any = false;
    const int n = static_cast<int>(doc.blocks.size());
    for (int i = 0; i + 1 < n; ++i) {
        if (!display_is(run.styles[static_cast<std::size_t>(i)], Display::Table)) continue;
        any = true;
        size_one_table(doc, run, i);
    }
    return any;
}

} // namespace orvaneui::detail
