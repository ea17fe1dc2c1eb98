/*
 * Fills a QTableWidget with lobby users, reads the selected user and restores a selection, always
 * identifying a row by the text of its first cell, the user name.
 */
#include "sharedwin/UserGrid.h"

#include <algorithm>

#include "sharedwin/Captions.h"
#include "sharedwin/QtColors.h"

namespace client {

void FillUserGrid(QTableWidget* grid, const std::vector<lobby::UserRow>& rows, const UserGridColumns& columns) {
    grid->clearContents();
    // clearContents empties the cells but keeps the rows; the count is then set to the user count,
    // with a floor of one row.
    grid->setRowCount(std::max(1, static_cast<int>(rows.size())));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const lobby::UserRow& u = rows[r];
        std::vector<std::string> cells{u.Name, u.Country, columns.TranslatedKind ? WindowText(u.Kind) : u.Kind,
                                       u.State.empty() ? std::string() : WindowText(u.State), u.ConnectedSince};
        if (columns.PortColumn) cells.push_back(u.Port);
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) grid->setItem(r, c, new QTableWidgetItem(Q(cells[c])));
    }
}

std::string SelectedUserName(const QTableWidget* grid) {
    const int r = grid->currentRow();
    const QTableWidgetItem* item = r >= 0 ? grid->item(r, 0) : nullptr;
    return item ? S(item->text()) : std::string();
}

void SelectUserRow(QTableWidget* grid, const std::string& name) {
    int row = 0;
    // row starts at 0, so an empty or unlisted name falls back to the first row; the loop keeps
    // going, so a later match overrides an earlier one.
    for (int r = 0; r < grid->rowCount() && !name.empty(); ++r) {
        const QTableWidgetItem* item = grid->item(r, 0);
        if (item && S(item->text()) == name) row = r;
    }
    // A grid with no rows has rowCount 0, so nothing is selected then.
    if (row < grid->rowCount()) grid->selectRow(row);
}

} // namespace client
