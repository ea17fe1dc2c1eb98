#pragma once
#include <QTableWidget>
#include <string>
#include <vector>

#include "lobby/UserRows.h"

// The lobby's user list in a grid: a row a user, words translated through WindowText.
namespace client {

// Where the programs' grids differ: whether the kind column ("Server", "Client") is
// translated, and whether a sixth column shows a host's game port.
struct UserGridColumns {
    bool TranslatedKind = false;
    bool PortColumn = false;
};

// Refills the grid: name, country, kind, state, connected since (and the port). With no
// user it keeps one row, empty.
void FillUserGrid(QTableWidget* grid, const std::vector<lobby::UserRow>& rows, const UserGridColumns& columns);
// The first cell of the selected row; empty when no row is selected.
std::string SelectedUserName(const QTableWidget* grid);
// Selects the last row whose first cell reads the name, or the first row when the name is
// empty or no longer listed.
void SelectUserRow(QTableWidget* grid, const std::string& name);

} // namespace client
