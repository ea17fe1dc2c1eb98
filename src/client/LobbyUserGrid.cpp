// The lobby window's user grid: its cells (row 0 the titles, rows from 1 the users), the
// list rebuilt from a reply, and the search by nickname.
#include "client/VueConnexionsc.h"

#include "client/Forms.h"
#include "client/UiText.h"
#include "client/Vuesc.h"
#include "platform/MessageBox.h"
#include "lobby/UserRows.h"
#include "sharedwin/QtColors.h"
#include "sharedwin/UserGrid.h"

namespace client {

int TForm14::ReturnIndexIP(const std::string& ip, int port) const {
    return lobby::ReturnIndexIP(LobbyUsers, ip, port);
}

std::string TForm14::Cell(int row, int col) const {
    if (row < 1) {
        const QTableWidgetItem* h = GridUsers->horizontalHeaderItem(col);
        return h ? S(h->text()) : std::string();
    }
    const QTableWidgetItem* item = GridUsers->item(row - 1, col);
    return item ? S(item->text()) : std::string();
}

void TForm14::setCell(int row, int col, const std::string& text) {
    if (row < 1) return;
    GridUsers->setItem(row - 1, col, new QTableWidgetItem(Q(text)));
}

void TForm14::selectRow(int row) {
    if (row >= 1 && row - 1 < GridUsers->rowCount()) GridUsers->selectRow(row - 1);
}

int TForm14::selectedRow() const {
    const int r = GridUsers->currentRow();
    return r < 0 ? 1 : r + 1;
}

void TForm14::firstCell(const char* key) {
    firstCellKey_ = key;
    setCell(1, 0, Ui(key));
}

void TForm14::rebuildUserList(const std::string& reply) {
    LobbyUsers = lobby::ReadUserList(reply).Records;
    firstCellKey_ = nullptr;
    // The kind column reads "Server" or "Client" in every language; the port shows on hosts.
    FillUserGrid(GridUsers, lobby::UserRows(LobbyUsers, CompetitionSuffix() == " (C)"),
                 {.TranslatedKind = false, .PortColumn = true});
}

void TForm14::BitBtn4Click() {
    const std::string wanted = S(EditSearch->text());
    for (int r = 1; r < RowCount(); ++r) {
        if (Cell(r, 0) == wanted) {
            selectRow(r);
            return;
        }
    }
    platform::ShowMessage(Ui("Nickname not found"), platform::SiteCaption);
    EditSearch->clear();
}

} // namespace client
